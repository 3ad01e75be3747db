#pragma once
// A wolf of the forests: wanders about its home, sits and idles by day,
// hunts the chickens around it when hungry, sleeps and howls at night and
// may be answered by its pack, growls at a player who comes within 4 m while
// backing away, and turns angry for 25 s when hurt. It thinks in the physics
// step; what it needs of the world comes through WolfHost.
#include <cstdint>
#include <memory>
#include <algorithm>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/creature_tag.h"
#include "creatures/mob_body.h"
#include "creatures/mob_spawn_row.h"
#include "creatures/net_mob.h"
#include "world/item_ids.h"
#include "world/object_net.h"

class Chicken;
class Wolf;

enum WolfVoice : int { WOLF_HOWL, WOLF_GROWL, WOLF_HURT };

class WolfHost {
public:
    virtual ~WolfHost() = default;
    virtual int block_at(const glm::dvec3& pos) const = 0;
    virtual std::optional<glm::dvec3> hero_position() const = 0;
    virtual bool is_night(const glm::dvec3& up) const = 0;
    virtual glm::dvec3 sun_dir() const = 0;
    virtual double planet_g() const = 0;
    virtual double uniform() = 0;
    // Chickens a wolf may hunt, chunk chickens first.
    virtual const std::vector<Chicken*>& prey() const = 0;
    virtual const std::vector<Wolf*>& wolves() const = 0;
    virtual bool hold_wolf(Wolf& w) = 0;
    virtual bool in_safe_spawn(const glm::dvec3& pos) const = 0;
    virtual void hit_hero(int amount, const glm::dvec3& from) = 0;
    virtual void drop(const glm::dvec3& at, ItemId item, int count) = 0;
    virtual void remove_wolf(Wolf& w) = 0;
    // Online: hits go to the server, claims are given up.
    virtual bool online() const = 0;
    virtual void report_hit(const NetMob& m, int amount, bool shot) = 0;
    virtual void release_claim(const NetMob& m) = 0;
    // Online: the nearest player body, the local hero as peer 0; none
    // offline or with nobody about.
    virtual std::optional<ObjectNet::PlayerBody> nearest_body(const glm::dvec3& at) const = 0;
    // A bite on another player (a peer id), for the server to pass on.
    virtual void attack_player(int peer, double damage, const glm::dvec3& from) = 0;
    virtual void voice(const Wolf& w, int what) = 0;
};

class Wolf final : public NetMob, public CreatureTag {
public:
    enum State : int { IDLE, WANDER, SIT, SLEEP, HOWL, STALK, CHASE, EAT, ANGRY, GROWL, DEAD };

    static constexpr double WALK = 1.5;
    static constexpr double RUN = 7.2;
    static constexpr int MAX_HEALTH = 10;
    static constexpr double BITE_DAMAGE = 10.0;
    static constexpr double BITE_RANGE = 1.7;
    static constexpr double BITE_DELAY = 1.1;
    static constexpr double PREY_SIGHT = 22.0;
    static constexpr double PREY_DASH = 7.0;
    static constexpr double GROWL_DIST = 4.0;
    static constexpr double ANGRY_TIME = 25.0;
    static constexpr double HOME_R = 16.0;
    static constexpr double STEP_UP_IMPULSE = 8.2;
    static constexpr double HURT_TIME = 0.25;
    static constexpr double HURT_KNOCK = 5.0;
    static constexpr double FREE_DIST = 170.0;

    Wolf(WolfHost& host, std::unique_ptr<MobBody> body);

    int health = MAX_HEALTH;
    State state = IDLE;
    glm::dvec3 home{0.0};
    double gravity = 22.0;
    glm::dvec3 velocity{0.0};
    // The spawn row of a chunk wolf.
    std::optional<MobSpawnRow> life;

    void init_facing();
    void physics_step(double delta);
    void take_damage(int amount = 1, const glm::dvec3& from = glm::dvec3(0.0));
    void answer_howl();
    void net_release();
    // NetMob.
    int mob_kind() const override { return 14; }
    glm::dvec3 mob_position() const override { return position(); }
    glm::dvec3 mob_forward() const override { return _fwd; }
    glm::dvec3 mob_up() const override { return _up(); }
    double hit_radius() const override { return 0.45; }
    double hit_height() const override { return 0.95; }
    const MobBody* mob_body() const override { return _body.get(); }
    // A wolf keeps no maximum: the head rule reads its hit points.
    std::optional<double> strength() const override { return double(health); }
    int net_act() const override { return int(state); }
    void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) override;
    void net_drop_loot() override;
    void die_and_free() override;
    void hurt_feedback(const glm::dvec3& from) override;
    bool mob_removed() const override { return _removed; }
    bool mob_dead() const override { return _dead_left >= 0.0; }
    void take_damage(double amount, const glm::dvec3& from) override {
        take_damage(std::max(1, int(amount + 0.5)), from);
    }
    bool take_shot(double amount, const glm::dvec3& from) override {
        _shot = true;
        take_damage(amount, from);
        _shot = false;
        return true;
    }
    // CreatureTag.
    std::string creature_label() const override { return "Волк"; }
    bool creature_dead() const override { return dying() || health <= 0 || _removed; }
    glm::dvec3 creature_position() const override { return position(); }
    double speed_now() const { return _speed_now; }
    double jaw() const { return _jaw_t; }

    glm::dvec3 position() const { return _body->position(); }
    void set_position(const glm::dvec3& p) { _body->set_position(p); }
    MobBody& body() { return *_body; }
    glm::dvec3 facing() const { return _fwd; }
    double hunger() const { return _hunger; }
    void set_hunger(double s) { _hunger = s; }
    double howl_left() const { return _howl_left; }
    double angry_left() const { return _angry; }
    const Chicken* prey_target() const { return _prey; }
    bool dying() const { return _dead_left >= 0.0; }
    bool removed() const { return _removed; }
    void mark_removed() { _removed = true; }
    void forget(const Chicken* c) {
        if (_prey == c) _prey = nullptr;
    }
    void enter(State s);

private:
    double _range(double lo, double hi) { return lo + (hi - lo) * _host.uniform(); }
    glm::dvec3 _up() const;
    glm::dvec3 _flat_dir(const glm::dvec3& to) const;
    double _flat_dist(const glm::dvec3& to) const;
    void _face(const glm::dvec3& dir, double delta);
    void _next_calm();
    void _calm(double delta, glm::dvec3& dir, double& speed);
    Chicken* _find_prey() const;
    // Whom an angry wolf goes for: offline the local hero; online the
    // nearest player body, else the local hero.
    std::optional<ObjectNet::PlayerBody> _player_target() const;
    void _call_pack();
    void _drop_loot();

    WolfHost& _host;
    std::unique_ptr<MobBody> _body;
    bool _removed = false;
    glm::dvec3 _fwd{0.0, 1.0, 0.0};
    double _left = 0.0;
    glm::dvec3 _goal{0.0};
    Chicken* _prey = nullptr;
    double _hunger = 0.0;
    double _angry = 0.0;
    double _bite_left = 0.0;
    double _scan_left = 0.0;
    double _howl_left = 0.0;
    double _step_up_timer = 0.0;
    glm::dvec3 _hurt_knock{0.0};
    double _hurt_left = 0.0;
    double _dead_left = -1.0;
    double _far_left = 2.0;
    double _speed_now = 0.0;
    double _jaw_t = 0.0;
    glm::dvec3 _net_want{0.0};
    glm::dvec3 _net_fwd{0.0, 0.0, -1.0};
    glm::dvec3 _net_up{0.0, 1.0, 0.0};
    int _net_act = 0;
    bool _shot = false;
    void _puppet_step(double delta);
};
