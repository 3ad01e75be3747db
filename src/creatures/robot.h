#pragma once
// The guard of a crashed shuttle: a humanoid machine that wakes beside the
// wreck, defends a circle of 38 m around its post with its fists (a brawler)
// or with bursts of blaster bolts (a gunner), staggers when hit, limps after
// its third hit, burns when the wreck burns down and topples when it dies.
// It walks as a zombie does and shares the zombie's mob contract; its act
// code carries its state and a shot counter, from which the other clients
// replay its bolts on their copies.
#include "creatures/hostile_walker.h"

class Robot final : public HostileWalker {
public:
    static constexpr int ROBOT_HEALTH = 12;
    static constexpr int GUNNER_HEALTH = 10;
    static constexpr double BLASTER_CHANCE = 0.45;
    static constexpr double GUARD_R = 38.0;
    static constexpr double WALK = 1.25;
    static constexpr double STRAFE_SPEED = 1.7;
    static constexpr double BACK_OFF_SPEED = 2.6;
    static constexpr double CHARGE_SPEED = 5.8;
    static constexpr double RETURN_SPEED = 1.6;
    static constexpr double SHOOT_MIN = 4.5;
    static constexpr double SHOOT_MAX = 20.0;
    static constexpr double KEEP_NEAR = 7.0;
    static constexpr double KEEP_FAR = 15.0;
    static constexpr int BURST = 3;
    static constexpr double BURST_GAP = 0.17;
    static constexpr double AIM_TIME = 0.55;
    static constexpr double WINDUP_RANGE = 7.0;
    static constexpr double WINDUP_TIME = 0.75;
    static constexpr double CHARGE_TIME = 1.2;
    static constexpr double PUNCH_RANGE = 1.8;
    static constexpr double PUNCH_REACH = 2.2;
    static constexpr double PUNCH_DAMAGE = 16.0;
    static constexpr double PUNCH_GAP = 0.38;
    static constexpr double RECOVER_TIME = 1.0;
    static constexpr double STAGGER_TIME = 0.35;
    static constexpr double WAKE_TIME = 3.2;
    static constexpr double SCAN_TIME = 1.3;
    static constexpr double BURN_TIME = 3.5;
    static constexpr double DEAD_TIME = 6.0;
    static constexpr double NO_MELEE_TIME = 2.0;
    static constexpr double POST_NEAR = 2.5;
    static constexpr int LIMP_HITS = 3;
    static constexpr double LIMP = 0.7;
    static constexpr int KIND_ROBOT = 15;
    static constexpr int KIND_GUNNER = 16;

    // The order is sent over the network.
    enum R : int { WAKE, SCAN, ADVANCE, AIM, STRAFE, WINDUP, CHARGE, STRIKE, RECOVER, STAGGER, RETURN, BURN, DEAD };

    // A gunner carries a blaster; set before the first step.
    Robot(ZombieHost& host, std::unique_ptr<MobBody> body, bool gunner);

    glm::dvec3 guard_at{0.0};  // the post; zero: every target counts as guarded
    int64_t crash_id = -1;
    R state = WAKE;

    bool has_blaster() const { return _gunner; }
    // The wreck burned down: it burns 3.5 s and then lies dead, dropping nothing.
    void burn_up();
    // Gets up from where a body lay on its back: facing away from its head.
    void lie_like(const glm::dvec3& torso, const glm::dvec3& head);
    // Starts already standing (a robot first seen from the network).
    void stand_up();
    // Where bolts leave: the blaster's tip, or chest-high ahead without one.
    glm::dvec3 muzzle_point() const;

    void physics_step(double delta) override;
    void burrow() override {}
    void hurt_feedback(const glm::dvec3& from) override;
    int net_act() const override;
    void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) override;
    void die_and_free() override;
    bool mob_dead() const override { return state == DEAD || mob_removed(); }
    int mob_kind() const override { return _gunner ? KIND_GUNNER : KIND_ROBOT; }
    bool is_robot() const override { return true; }
    double hit_radius() const override { return 0.4; }
    double hit_height() const override { return 1.9; }
    std::optional<double> strength() const override { return double(_gunner ? GUNNER_HEALTH : ROBOT_HEALTH); }
    // A saber rings on its plates.
    bool saber_clashes() const override { return true; }
    std::string creature_label() const override { return "Робот-охранник"; }
    bool creature_dead() const override { return state == DEAD || mob_removed(); }

    // What the pose reads.
    double aim() const { return _aim; }
    double strike_pose() const { return _strike; }
    double stagger_pose() const { return _stagger; }
    double dead_time() const { return _dead_t; }
    double burn_time() const { return _burn_t; }
    double state_left() const { return _st_t; }
    int hits_taken() const { return _hits_taken; }
    int shots() const { return _shot_seq; }
    int bolts_left() const { return _burst_left; }
    double no_melee() const { return _no_melee; }
    double clock() const { return _t; }
    double puppet_speed() const { return _puppet_speed; }

protected:
    bool _out_of_reach() const override { return state == DEAD || _removed; }
    void _drop_loot() override;

private:
    void _enter(R s);
    // A burning robot staggers to its end, wherever it is stepped from.
    void _burn_down(double delta);
    bool _guarded(const std::optional<ObjectNet::PlayerBody>& target) const;
    bool _sees(const std::optional<ObjectNet::PlayerBody>& target) const;
    bool _muzzle_clear(const std::optional<ObjectNet::PlayerBody>& target) const;
    glm::dvec3 _chest(const glm::dvec3& body) const;
    void _fire(const ObjectNet::PlayerBody& target);
    void _punch(const std::optional<ObjectNet::PlayerBody>& target);
    glm::dvec3 _unstick(const glm::dvec3& dir, double speed, double delta);
    void _puppet_step(double delta);

    bool _gunner = false;
    double _t = 0.0;
    double _st_t = 0.0;
    double _aim = 0.0;
    double _strafe_dir = 1.0;
    int _burst_left = 0;
    double _burst_t = 0.0;
    int _punches = 0;
    double _punch_t = 0.0;
    double _strike = 0.0;
    double _stagger = 0.0;
    int _hits_taken = 0;
    double _no_melee = 0.0;
    R _after_stagger = ADVANCE;
    double _dead_t = 0.0;
    double _burn_t = 0.0;
    int _shot_seq = 0;
    int _seen_seq = -1;
    double _puppet_speed = 0.0;
    glm::dvec3 _puppet_last{0.0};
    double _stuck = 0.0;
    double _detour_left = 0.0;
    glm::dvec3 _detour_side{0.0};
};
