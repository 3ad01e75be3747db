/*
 * Declares a bird that owns its body and model and reaches the world through a ChickenHost
 * reference, which must outlive it. The owner calls setup() once the body is placed, then
 * physics_step() regularly, and calls forget() on the others when a bird goes away. The public
 * settings and state are plain fields, while timers and plans that must stay consistent with the
 * state are private. The same object serves as a locally run bird or as a network puppet,
 * depending on net_puppet.
 */
#pragma once
// A chicken: hen, rooster or chick. It forages, wanders after its flock's
// leader, flees the hero, plays chasing games, dust-bathes, hops, drinks,
// roosts on leaves at night, lays an egg a day, and the rooster crows at dawn
// and defends its hens. Everything runs in its physics step (60 a second);
// what it needs of the world comes through ChickenHost, how it moves through
// MobBody, and its looks are the box model of chicken_model.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "creatures/chicken_host.h"
#include "creatures/chicken_model.h"
#include "creatures/creature_tag.h"
#include "creatures/mob_body.h"
#include "creatures/mob_spawn_row.h"
#include "creatures/net_mob.h"

class Chicken final : public NetMob, public CreatureTag {
public:
    // The numbers leave the object through net_act() and come back through net_aim(), and they
    // index the clip table, so reordering them changes both. STATE_COUNT must stay last.
    enum State : int {
        IDLE, WALK, RUN, PECK, FLAP, HURT, DEAD, DRINK, SLEEP, CROW, DUST, SCRATCH, FLY, CHASE, EAT_WORM, ATTACK, LAY,
        STATE_COUNT
    };
    static std::string_view clip_of(int state);

    // In seconds, counted by the bird's own step, so a chick does not age while it is not stepped.
    static constexpr double GROW_TIME = 1800.0;
    static constexpr double LOD_DIST = 24.0;
    static constexpr double LOD_STEP = 0.066;
    static constexpr double STEP_UP_IMPULSE = 5.6;
    static constexpr double DODGE_DIST = 2.2;
    static constexpr double DODGE_TIME = 0.55;
    static constexpr double DODGE_COOLDOWN = 1.4;
    static constexpr double HURT_TIME = 0.22;
    static constexpr double FEED_TIME = 20.0;
    static constexpr double PANIC_TIME = 5.0;
    static constexpr double KNOCK_FORCE = 6.5;
    // Distance from the planet's centre, not a depth: a bird nearer to the centre than this has
    // fallen through and is removed.
    static constexpr double FALL_OUT_RADIUS = 2940.0;
    static constexpr double FREE_AFTER_DEATH = 2.0;

    Chicken(ChickenHost& host, std::unique_ptr<MobBody> body);

    // Movement and behaviour settings.
    double walk_speed = 0.7;
    double run_speed = 2.6;
    double turn_speed = 7.0;
    double hop_impulse = 2.6;
    // _follow_flock() overwrites this for birds with a leader, 1.5 for chicks and 4 for hens.
    double wander_radius = 6.0;
    double flee_radius = 5.0;
    int max_health = 3;
    double gravity = 9.8;

    // Identity.
    bool rooster = false;
    bool chick = false;
    // Set it when rooster and coat are given from outside; otherwise setup() derives them from
    // mob_seed.
    bool variant_set = false;
    bool hatched = false;
    int coat = 0;
    // Zero counts as unset and is replaced by net_id if there is one.
    int64_t mob_seed = 0;
    double age = 0.0;
    // The spawn row of a chunk-bound chicken; none for hatched ones.
    std::optional<MobSpawnRow> life;

    State state = IDLE;
    int health = 3;
    // Zero means not set; _random_point() then uses the bird's own position.
    glm::dvec3 home{0.0};
    glm::dvec3 target{0.0};
    double state_timer = 0.0;
    glm::dvec3 velocity{0.0};
    glm::dvec3 feed_at{0.0};

    // The deferred set-up: variant, model, capsule, IDLE.
    void setup();
    bool is_set_up() const { return _model.built(); }
    void physics_step(double delta);

    // Interfaces other objects call.
    void rest(bool on);
    bool resting() const { return _resting; }
    void come_eat(const glm::dvec3& at);
    // Makes this bird chase who. Returns false if it is a chick or a puppet, or is in a state that
    // must not be broken off.
    bool play_chase(Chicken* who);
    void call_to_feed(const glm::dvec3& pos);
    bool defend(const glm::dvec3& from);
    // An int argument picks this overload and a double the other, which rounds and then calls this
    // one. A zero from means an unknown direction and gives no knock.
    void take_damage(int amount = 1, const glm::dvec3& from = glm::dvec3(0.0));
    void hurt_feedback(const glm::dvec3& from, double force);
    void net_release();

    // NetMob.
    int mob_kind() const override { return 0; }
    glm::dvec3 mob_position() const override { return position(); }
    glm::dvec3 mob_forward() const override { return _fwd; }
    glm::dvec3 mob_up() const override { return _up(); }
    double hit_radius() const override { return chick ? 0.2 : 0.32; }
    double hit_height() const override { return chick ? 0.35 : 0.7; }
    const MobBody* mob_body() const override { return _body.get(); }
    std::optional<double> strength() const override { return double(max_health); }
    int net_act() const override { return int(state); }
    void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) override;
    void net_drop_loot() override {
        // Cleared first, because a puppet would go on following the network and its step never
        // reaches the dead branch.
        net_puppet = false;
        _enter(DEAD);
    }
    // Dies where it stands and leaves no meat.
    void die_and_free() override;
    void hurt_feedback(const glm::dvec3& from) override { hurt_feedback(from, KNOCK_FORCE); }
    bool mob_removed() const override { return _removed; }
    bool mob_dead() const override { return state == DEAD; }
    void take_damage(double amount, const glm::dvec3& from) override;
    bool take_shot(double amount, const glm::dvec3& from) override {
        // Raised only around this call, so that report_hit() can be told whether the blow was a
        // shot.
        _shot = true;
        take_damage(amount, from);
        _shot = false;
        return true;
    }
    // CreatureTag: a chick first (a future rooster is still a chick).
    std::string creature_label() const override { return chick ? "Цыплёнок" : rooster ? "Петух" : "Курица"; }
    // Broader than dead(): a bird with no health left or already removed counts as well.
    bool creature_dead() const override { return state == DEAD || health <= 0 || _removed; }
    glm::dvec3 creature_position() const override { return position(); }
    // Another chicken is gone: forget every reference to it.
    void forget(const Chicken* other);

    glm::dvec3 position() const { return _body->position(); }
    void set_position(const glm::dvec3& p) { _body->set_position(p); }
    MobBody& body() { return *_body; }
    const MobBody& body() const { return *_body; }
    const ChickenModel& model() const { return _model; }
    const std::string_view anim() const { return _anim; }
    glm::dvec3 facing() const { return _fwd; }
    double speed_now() const { return _speed_now; }
    double panic_left() const { return _panic; }
    double feed_left() const { return _feed_left; }
    bool roosting() const { return _roosting; }
    bool dead() const { return state == DEAD; }
    bool removed() const { return _removed; }
    // Only raises the flag, after which physics_step() returns at once; the object itself stays
    // alive.
    void mark_removed() { _removed = true; }
    double clock() const { return _t; }
    int crows_left() const { return _crows_left; }
    int64_t last_egg_day() const { return _last_egg_day; }
    double thirst() const { return _thirst; }
    void set_thirst(double s) { _thirst = s; }
    bool is_kind_rooster() const { return rooster && !chick; }
    bool is_hen() const { return !rooster && !chick; }
    // A rooster defending its flock pecks the hero: its owner runs the attack
    // at the hero itself, a puppet plays the attack its owner sends.
    bool pecks_hero() const {
        if (!is_kind_rooster()) return false;
        return net_puppet ? _net_act == ATTACK : state == ATTACK && _foe_hero;
    }
    ChickenKind kind() const { return chick ? ChickenKind::CHICK : rooster ? ChickenKind::ROOSTER : ChickenKind::HEN; }

    // stand is where the bird takes off from the ground, land the point on top of the leaves.
    struct Plan {
        glm::dvec3 stand{0.0};
        glm::dvec3 land{0.0};
    };
    // stand is a point on the bank, dir the flat unit direction from there to the water.
    struct Water {
        glm::dvec3 stand{0.0};
        glm::dvec3 dir{0.0};
    };
    std::optional<Plan> find_roost(int r) const;
    std::optional<Water> find_water(int r) const;

private:
    double _rand() { return _host.uniform(); }
    double _range(double lo, double hi) { return lo + (hi - lo) * _rand(); }
    // Both ends are included. _int_range(1, 3) with 0.5 gives 1 + int(1.5) = 2, and the min keeps
    // a draw of exactly 1.0 from giving 4.
    int _int_range(int lo, int hi) { return lo + std::min(int(_rand() * (hi - lo + 1)), hi - lo); }
    glm::dvec3 _up() const;
    glm::dvec3 _initial_facing(const glm::dvec3& up) const;
    void _variant();
    void _rebuild_body();
    void _enter(State s);
    void _play(std::string_view clip) { _anim = clip; }
    void _animate(double delta);
    void _cluck();
    void _crow();

    std::optional<glm::dvec3> _hero() const { return _host.hero_position(); }
    glm::dvec3 _flat(const glm::dvec3& to) const;
    double _flat_dist(const glm::dvec3& to) const;
    glm::dvec3 _flat_dir(const glm::dvec3& to) const;
    glm::dvec3 _random_point(const glm::dvec3& centre, double r0, double r1);
    void _turn_towards(const glm::dvec3& dir, double delta);
    glm::dvec3 _avoid_water(const glm::dvec3& d) const;
    bool _way_clear(const glm::dvec3& dir) const;
    glm::dvec3 _escape_target(const glm::dvec3& from, double delta);
    void _choose();
    void _walk_then(const glm::dvec3& goal, int then, double limit);
    void _arrive();
    void _follow_flock();
    Chicken* _nearest_other(double radius, bool hens_only) const;
    void _after_forage();
    void _daily(double delta);
    void _go_to_bed();
    void _fly_up();
    void _fly_down();
    void _flight(double delta, glm::dvec3& d, double& s);
    void _attack(double delta, glm::dvec3& d, double& s);
    void _lay_egg();
    void _grow_up();
    void _die();
    void _call_rooster(const glm::dvec3& from);
    void _puppet_step(double delta);

    ChickenHost& _host;
    std::unique_ptr<MobBody> _body;
    ChickenModel _model;
    // A view, not a copy, so _play() must be given text that lives on, such as the literals in
    // clip_of().
    std::string_view _anim = "Idle";
    bool _resting = false;
    bool _removed = false;

    double _panic = 0.0;
    glm::dvec3 _fwd{0.0, 1.0, 0.0};
    double _t = 0.0;
    double _speed_now = 0.0;
    // Time saved up for a distant bird until it reaches LOD_STEP.
    double _lod_sum = 0.0;
    double _thirst = 0.0;
    glm::dvec3 _drink_dir{0.0};
    // Not owned; cleared when the chase ends or through forget().
    Chicken* _mate = nullptr;
    int _hops_left = 0;
    double _puff_left = 0.0;
    int _crows_left = 0;
    double _cluck_left = 10.0;
    bool _was_night = false;
    // No egg laid yet. It also takes a day on which the hen was ready but found too many eggs
    // around.
    int64_t _last_egg_day = -1;
    bool _roosting = false;
    double _wake_delay = 0.0;
    // The state to try after the current walk, or -1 for none.
    int _then_after_walk = -1;
    double _sit_left = 0.0;
    bool _eat_after_walk = false;
    std::optional<Plan> _fly_plan;
    // 0 climb, 1 cross, 2 sink onto the perch, 3 glide off, 4 descend.
    int _fly_phase = 0;
    glm::dvec3 _fly_to{0.0};
    bool _foe_hero = false;
    double _peck_cd = 0.0;
    // Time left before another step-up hop is allowed.
    double _step_up_left = 0.0;
    double _zig = 0.0;
    double _dodge_left = 0.0;
    double _dodge_cd = 0.0;
    glm::dvec3 _dodge_dir{0.0};
    double _feed_left = 0.0;
    glm::dvec3 _hurt_knock{0.0};
    double _hurt_left = 0.0;
    double _free_left = -1.0;
    bool _no_loot = false;
    bool _shot = false;
    // Puppet follow values.
    glm::dvec3 _net_want{0.0};
    glm::dvec3 _net_fwd{0.0};
    glm::dvec3 _net_up{0.0};
    int _net_act = 0;
    // No act has this number, so the first one received counts as a change and can be heard.
    int _net_last_act = -1;
};
