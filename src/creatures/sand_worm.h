#pragma once
// The sand worm of the desert planet: 120 hit points of body that travels
// burrowed under sand, dirt and grass (no collision, no harm taken, only a
// mound on the surface), spirals in on prey within its 50 m sight, surfaces
// under it within 4.5 m with a physical lunge, strikes for 18 while up,
// digs back in after 3.2 s and stays down at least 2.5 s. It never leaves
// its soil and roams at most 140 m from home. Killed it sinks into the ground
// for 1.8 s. Online it is a shared mob like every other: one owner drives
// it, the others follow its rows, whose act code carries the burrowed bit.
#include <memory>

#include <glm/vec3.hpp>

#include "creatures/sand_worm_body.h"
#include "creatures/zombie.h"

class SandWorm final : public Zombie {
public:
    static constexpr int KIND = 13;
    static constexpr int HP = 120;
    static constexpr double WALK = 3.0;
    static constexpr double RUN = 8.5;
    static constexpr double BLOW = 18.0;
    static constexpr double REACH = 3.4;
    static constexpr double DELAY = 1.6;
    static constexpr double SIGHT = 50.0;
    static constexpr double RADIUS = 0.9;
    static constexpr double HEIGHT = 3.2;
    static constexpr double KNOCK = 0.2;
    static constexpr double SURFACE = 4.5;
    static constexpr double UP_TIME = 3.2;
    static constexpr double ROAM = 140.0;
    static constexpr double UNDER_MIN = 2.5;
    static constexpr double EMERGE_LOCK = 1.0;
    static constexpr double BURROW_LOCK = 0.9;
    static constexpr double ATTACK_LOCK = 0.6;
    static constexpr double LUNGE_TIME = 0.6;
    static constexpr double DIE_TIME = 1.8;
    // The act code's cloak bit: burrowed.
    static constexpr int ACT_BURROWED = 8;
    static constexpr int ACT_RUN = 3, ACT_BURROW = 4, ACT_EMERGE = 5;

    SandWorm(ZombieHost& host, std::unique_ptr<MobBody> body);

    // The anchor of its roaming; its first position when left zero.
    glm::dvec3 home{0.0};

    using Zombie::take_damage;
    void physics_step(double delta) override;
    // Dawn means nothing to it.
    void burrow() override {}
    void take_damage(int amount, const glm::dvec3& from) override;
    bool take_shot(double amount, const glm::dvec3& from) override;
    void hurt_feedback(const glm::dvec3& from) override;
    void die_and_free() override;
    void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) override;
    int net_act() const override;
    int mob_kind() const override { return KIND; }
    double hit_radius() const override { return RADIUS; }
    double hit_height() const override { return HEIGHT; }
    std::optional<double> strength() const override { return double(HP); }
    bool mob_dead() const override { return _dead || removed(); }
    std::string creature_label() const override { return "Песчаный червь"; }
    bool creature_dead() const override { return _dead || removed(); }

    bool burrowed() const { return _cloaked; }
    bool digging() const { return _digging; }
    bool dead() const { return _dead; }
    double under_min() const { return _under_min; }
    double surface_left() const { return _surface_t; }
    // The body's pose for its look: how far out, the lunge, the sinking.
    SandWormBody::Pose pose() const;
    double emerge() const { return _emerge; }
    double lunge() const { return _lunge; }
    // Digging through the sand or half out of it raises dust.
    bool dusty() const;

protected:
    void _drop_loot() override;

private:
    bool _busy() const;
    void _play_once(const char* clip, double lock);
    void _surface_up();
    void _dig_in();
    void _set_cloak(bool on);
    glm::dvec3 _wander(const glm::dvec3& u, double delta);
    glm::dvec3 _home_dir(const glm::dvec3& u) const;
    glm::dvec3 _keep_to_soil(const glm::dvec3& dir, const glm::dvec3& u);
    bool _soil_ahead(const glm::dvec3& d, const glm::dvec3& u) const;
    void _hold_ground(const glm::dvec3& u);
    void _animate(double delta);

    bool _cloaked = true;
    bool _digging = false;
    bool _dead = false;
    double _surface_t = 0.0;
    double _under_min = 0.0;
    double _wander_t = 0.0;
    glm::dvec3 _wander_dir{0.0};
    double _detour_t = 0.0;
    glm::dvec3 _detour_dir{0.0};
    double _stuck_t = 0.0;
    double _emerge = 0.0;
    double _t = 0.0;
    double _lunge = 0.0;
    double _die_t = -1.0;
    double _ground_speed = 0.0;
    int _prev_net_act = 0;
};
