#pragma once
// The hero on fire: fire sources light it, water and rain under open sky put
// it out, and while it burns it is hurt every 0.8 s (armour applies, no
// knockback). The third step of the vitals tick.
#include <string_view>

class HeroDamage;
class HeroStats;
class SurvivalHost;

class Burning {
public:
    static constexpr double BURN_AFTER = 3.5;
    static constexpr double BURN_TICK = 0.8;
    static constexpr double BURN_DAMAGE = 3.2;
    static constexpr double FIRST_HURT = 0.15;
    static constexpr double CHECK_EVERY = 0.25;
    static constexpr double VEIL_RATE = 2.5;

    Burning(SurvivalHost& host, HeroStats& stats, HeroDamage& damage) : _host(host), _stats(stats), _damage(damage) {}

    double burn_left = 0.0;
    // Seconds to the next burn hurt.
    void set_burn_tick(double seconds) { _burn_tick = seconds; }

    bool is_burning() const { return burn_left > 0.0; }
    void ignite(double sec = BURN_AFTER);
    void extinguish(std::string_view why = {});
    void update(double delta);
    void burn_hurt();

private:
    double _burn_tick = 0.0;
    double _fire_check = 0.0;
    double _burn_veil = 0.0;
    SurvivalHost& _host;
    HeroStats& _stats;
    HeroDamage& _damage;
};
