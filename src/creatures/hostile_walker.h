#pragma once
// A hostile walker: a man-sized body that climbs out of the ground, chases the
// nearest player along the surface within 64 m, strikes in reach at most every
// 1.4 s, keeps out of water and out of the protected spawn zone, and sinks
// back into the ground at dawn. Online it is a shared mob: one client
// simulates it, the others follow its rows, and the server keeps its hit
// points. It thinks in the physics step; what it needs of the world comes
// through ZombieHost. The night zombie is this walk as it stands; the crash
// guards and the alien kinds bring their own steps and share its body, its
// mob contract and its one rule for taking a blow.
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "creatures/creature_tag.h"
#include "creatures/mob_body.h"
#include "creatures/net_mob.h"
#include "creatures/zombie_host.h"
#include "world/item_ids.h"
#include "world/object_net.h"

class HostileWalker : public NetMob, public CreatureTag {
public:
    static constexpr double SPEED = 2.2;
    static constexpr double SIGHT = 64.0;
    static constexpr double ATTACK_RANGE = 1.6;
    static constexpr double ATTACK_DAMAGE = 8.0;
    static constexpr double ATTACK_DELAY = 1.4;
    static constexpr double ATTACK_CLIP = 0.83;
    static constexpr int MAX_HEALTH = 4;
    static constexpr double STEP_UP_IMPULSE = 8.2;
    static constexpr double HURT_KNOCK = 4.5;
    static constexpr double HURT_TIME = 0.22;
    static constexpr double RISE_RATE = 1.6;
    static constexpr double RISE_DEPTH = 1.8;
    static constexpr double SINK_RATE = 1.2;
    static constexpr double SINK_DEPTH = 2.0;
    static constexpr double TURN_RATE = 3.0;
    enum Act : int { ACT_IDLE = 0, ACT_WALK = 1, ACT_ATTACK = 2 };

    HostileWalker(ZombieHost& host, std::unique_ptr<MobBody> body);

    // A saber rings on it and bare hands do nothing.
    bool tool_only = true;
    int health = MAX_HEALTH;
    double gravity = 22.0;
    glm::dvec3 velocity{0.0};
    // Extra loot dropped with the kill and then cleared.
    std::unordered_map<ItemId, int> carried;

    // Turns it upright on the local up, facing the world's y axis (x near the poles).
    void init_facing();
    virtual void physics_step(double delta);
    // Sinks into the ground once and then frees itself; puppets go with the owner's release.
    virtual void burrow();
    // The one rule for a blow, for every walker kind: online the server keeps the
    // hit points and names the killer, so the hit is only reported; offline it
    // costs health here and a kill drops the loot.
    void take_damage(int amount = 1, const glm::dvec3& from = glm::dvec3(0.0));
    void net_release();

    // NetMob.
    virtual bool is_robot() const { return false; }  // optional: only the robot kin says yes
    glm::dvec3 mob_position() const override { return position(); }
    glm::dvec3 mob_forward() const override { return _fwd; }
    glm::dvec3 mob_up() const override { return _up(); }
    double hit_radius() const override { return 0.32; }
    double hit_height() const override { return 1.7; }
    const MobBody* mob_body() const override { return _body.get(); }
    std::optional<double> strength() const override { return double(MAX_HEALTH); }
    int net_act() const override;
    void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) override;
    void net_drop_loot() override;
    void die_and_free() override;
    void hurt_feedback(const glm::dvec3& from) override;
    bool mob_removed() const override { return _removed; }
    bool mob_dead() const override { return _removed; }
    void take_damage(double amount, const glm::dvec3& from) override {
        take_damage(std::max(1, int(amount + 0.5)), from);
    }
    bool take_shot(double amount, const glm::dvec3& from) override;
    bool needs_tool() const override { return tool_only; }
    // CreatureTag.
    bool creature_dead() const override { return _removed || health <= 0; }
    glm::dvec3 creature_position() const override { return position(); }

    glm::dvec3 position() const { return _body->position(); }
    void set_position(const glm::dvec3& p) { _body->set_position(p); }
    MobBody& body() { return *_body; }
    glm::dvec3 facing() const { return _fwd; }
    bool sinking() const { return _sinking; }
    double rise() const { return _rise; }
    // How far below its feet the figure stands now (rising or sinking).
    double sunk_depth() const { return _rise > 0.0 ? RISE_DEPTH * _rise : _sink; }
    double anim_lock() const { return _anim_lock; }
    // The clip the figure shows: "Idle", "Walk", "Attack" or "Attack2".
    const char* clip() const { return _clip; }
    double walk_speed() const { return _walk_speed; }
    bool removed() const { return _removed; }
    void mark_removed() { _removed = true; }

protected:
    // Nothing there for a blow to land on (sunk, gone, dead, dug in).
    virtual bool _out_of_reach() const { return _sinking || _removed; }
    // What of a blow passes the kind's guard.
    virtual int _passed(int amount) const { return amount; }
    glm::dvec3 _up() const;
    void _turn_toward(const glm::dvec3& dir, double delta) { _turn_at(dir, delta, TURN_RATE); }
    // Turns the facing toward dir in the tangent plane, at most rate rad/s.
    void _turn_at(const glm::dvec3& dir, double delta, double rate);
    virtual bool _blocked_ahead(const glm::dvec3& dir, const glm::dvec3& up) const { return _blocked_at(dir, up, 0.6); }
    // A block (not air or water) reach metres ahead, knee high.
    bool _blocked_at(const glm::dvec3& dir, const glm::dvec3& up, double reach) const;
    glm::dvec3 _avoid_water(const glm::dvec3& dir, const glm::dvec3& up) const;
    glm::dvec3 _avoid_safe_spawn(const glm::dvec3& dir, const glm::dvec3& up) const;
    // The end of every walker's step: the blow's knock (held back where it
    // would push into the safe zone when knock_spares_zone), the hop up a
    // ledge ahead, the slide, and the walk speed it made.
    void _knock_and_slide(const glm::dvec3& dir, const glm::dvec3& up, double delta, bool knock_spares_zone);
    void _net_follow(double delta);
    std::optional<ObjectNet::PlayerBody> _target() const;
    virtual void _drop_loot();
    // Drops one stack beside the body, as every kill's loot lands.
    void _drop_near(ItemId item, int count);

    ZombieHost& _host;
    std::unique_ptr<MobBody> _body;
    glm::dvec3 _fwd{0.0, 1.0, 0.0};
    double _rise = 1.0;
    bool _sinking = false;
    double _sink = 0.0;
    double _attack_timer = 0.0;
    double _anim_lock = 0.0;
    glm::dvec3 _hurt_knock{0.0};
    double _hurt_left = 0.0;
    double _step_up_timer = 0.0;
    glm::dvec3 _net_want{0.0};
    glm::dvec3 _net_fwd{0.0, 0.0, -1.0};
    glm::dvec3 _net_up{0.0, 1.0, 0.0};
    int _net_act = 0;
    const char* _clip = "Idle";
    double _walk_speed = 0.0;
    bool _removed = false;
};
