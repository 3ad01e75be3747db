#pragma once
// The hostile creature of the alien planets: one body and one physics step
// for every kind of the alien table, each kind plugging its own way of
// hunting into the step (alien_ways.cpp). It walks on the zombie's mob
// contract: online one client drives it and the others follow its rows; the
// act code carries its clip state and its cloak.
#include <string_view>
#include <vector>

#include "creatures/alien_host.h"
#include "creatures/alien_kinds.h"
#include "creatures/hostile_walker.h"

class Alien : public HostileWalker {
public:
    Alien(AlienHost& host, std::unique_ptr<MobBody> body, int kind);

    // What one step works with: the up, the prey, the wanted way and pace.
    struct Step {
        glm::dvec3 u{0.0};
        bool prey = false;
        glm::dvec3 prey_pos{0.0};
        int peer = 0;
        glm::dvec3 to{0.0}, flat{0.0};
        double dist = 0.0;
        bool prey_safe = false;
        glm::dvec3 dir{0.0};
        double speed = 0.0;
        const char* move_clip = "Walk";
        double delta = 0.0;
    };

    AlienKind kind = AlienKind::CRAWLER;
    const AlienSpec* spec = &ALIEN_SPECS[0];
    glm::dvec3 home{0.0};
    glm::dvec3 village{0.0};
    // Timers the horns and screams set from outside.
    double flee = 0.0, rage = 0.0, alert = 0.0;

    int max_hp() const { return spec->hp; }
    void physics_step(double delta) override;
    // What passes the chief's raised shield.
    int shielded(int amount) const;
    void hurt_feedback(const glm::dvec3& from) override;
    void die_and_free() override;
    void net_drop_loot() override;
    void burrow() override {}
    int net_act() const override;
    void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) override;
    // Kids of the kind beside it, up to the limit, at most two at once.
    int release_kids(AlienKind kid, int limit);

    // NetMob and the creature tag.
    int mob_kind() const override { return int(kind); }
    double hit_radius() const override { return spec->radius; }
    double hit_height() const override { return std::max(spec->height, 2.0 * spec->radius + 0.05); }
    std::optional<double> strength() const override { return double(spec->hp); }
    bool mob_removed() const override { return removed(); }
    bool mob_dead() const override { return _dead || removed(); }
    std::string creature_label() const override { return std::string(spec->name); }
    bool creature_dead() const override { return _dead || removed(); }

    bool dead() const { return _dead; }
    bool cloaked() const { return _cloaked; }
    bool awake() const { return _awake; }
    bool blocking() const { return _blocking; }
    bool burrowed() const { return is_burrower(kind) && _cloaked; }
    bool digging() const { return _digging; }
    double revealed() const { return _revealed; }
    double frenzy() const { return _frenzy; }
    double death_left() const { return _free_left; }
    const std::vector<Alien*>& kids() const { return _kids; }
    // A busy alien neither walks nor strikes nor starts another action.
    bool busy() const;
    void play(const char* clip, double lock = 0.0);

    // The brood's kid timer, the chief's raised shield and a burrower's least
    // time under: kept by the kinds' ways; these put an alien in that state.
    void set_spawn_cooldown(double left) { _spawn_cd = left; }
    void set_blocking(bool on) { _blocking = on; }
    void set_under_min(double left) { _under_min = left; }

protected:
    double _spawn_cd = 4.0;
    bool _blocking = false;
    double _under_min = 0.0;

    // The kind's rules (alien_ways.cpp).
    virtual void _in_sight(Step& s);
    virtual void _out_of_sight(Step& s);
    virtual void _sleep_rule(Step& s, bool& ended);
    void _calm_rule(const Step& s);
    void _go_home(Step& s);
    glm::dvec3 _wander(const glm::dvec3& u, double delta);
    bool _hears(const Step& s);
    void _surface_up();
    void _dig_in();
    void _scream();
    virtual glm::dvec3 _soil_rule(const glm::dvec3& dir, const glm::dvec3& u);

    void _turn(const glm::dvec3& dir, double delta, double rate);
    void _set_cloak(bool on);
    void _blow(Step& s);
    glm::dvec3 _filter_dir(glm::dvec3 dir, const glm::dvec3& u, double delta);
    void _hold_ground(const glm::dvec3& u);
    void _follow(double delta);
    void _drop_loot() override;
    bool _out_of_reach() const override { return _dead || removed() || burrowed(); }
    int _passed(int amount) const override { return shielded(amount); }
    bool _blocked_ahead(const glm::dvec3& dir, const glm::dvec3& up) const override;

    AlienHost& _ah;
    bool _dead = false;
    double _free_left = -1.0;
    bool _cloaked = false;
    double _revealed = 0.0;
    std::vector<Alien*> _kids;
    bool _awake = false;
    double _calm = 0.0;
    double _frenzy = 0.0;
    double _leap_cd = 0.0, _throw_cd = 2.0, _block_cd = 4.0;
    bool _digging = false;
    double _surface_t = 0.0;
    double _strafe = 1.0;
    int _prev_act = 0;
    double _stuck_t = 0.0, _detour_t = 0.0;
    glm::dvec3 _detour_dir{0.0};
    double _wander_t = 0.0;
    glm::dvec3 _wander_dir{0.0};
    bool _wander_pause = true;
    bool _has_last_prey = false;
    glm::dvec3 _last_prey{0.0};
    double _prey_speed = 0.0;
};
