#pragma once
// The hero's survival state, health, satiety, well-fed time, food poisoning
// and mushroom toxin, with the steps of the per-frame vitals tick that act on
// it: the suit rule, radiation, toxic air, poisoning, toxin stages, satiety,
// healing and starving. The suit's own state (worn, seconds left) lives on
// the inventory with the armour slot. HeroSurvival runs the steps in order.
#include <string>

#include "engine/files/json_file.h"

class HeroInventory;
class HeroStats;
class SurvivalHost;

class Vitals {
public:
    static constexpr double MAX = 20.0;
    static constexpr double KCAL_IDLE = 1600.0;
    static constexpr double KCAL_WALK = 2700.0;
    static constexpr double KCAL_RUN = 4300.0;
    static constexpr double KCAL_SWIM = 3800.0;
    static constexpr double KCAL_WORK = 1100.0;
    static constexpr double KCAL_COLD = 700.0;
    static constexpr double KCAL_HEAL = 1300.0;
    static constexpr double KCAL_SLEEP = 1000.0;
    static constexpr double TOXIN_ABSORB = 4.0;
    static constexpr double TOXIN_DECAY = 0.25;
    static constexpr double TOXIN_NAUSEA = 40.0;
    static constexpr double TOXIN_HURT = 70.0;
    static constexpr double TOXIN_DEATH = 100.0;
    static constexpr double TOXIN_DAMAGE = 0.35;
    static constexpr double SLEEP_HEAL = 0.5;
    static constexpr double HEAL_FROM = 16.0;    // satiety from which the hero heals
    static constexpr double HEAL_RATE = 0.5;
    static constexpr double STARVE_RATE = 0.25;
    static constexpr double POISON_RATE = 0.3;
    static constexpr double POISON_FLOOR = 2.0;  // food poisoning never takes health below this
    static constexpr double NO_SKY_DAY = 1800.0;
    static constexpr double WELL_FED_MAX = 1800.0;  // the online kit's bound

    Vitals(SurvivalHost& host, HeroInventory& inv, HeroStats& stats) : _host(host), _inv(inv), _stats(stats) {}

    double health = MAX;
    double hunger = MAX;
    // The toxin's stage of sway (0: none); breathing poisoned air; the
    // last tick healed.
    int toxin_stage() const { return _toxin_stage; }
    void set_toxin_stage(int stage) { _toxin_stage = stage; }
    bool breath_toxic() const { return _breath_tox; }
    bool healing() const { return _healing; }
    void set_healing(bool on) { _healing = on; }
    double well_fed = 0.0;
    double poison_left = 0.0;
    double toxin = 0.0;
    double toxin_in = 0.0;

    // Steps of the tick, in the order HeroSurvival runs them. Those that can
    // kill answer true when health reached 0.
    void sync_suit();
    bool radiation(double delta);
    bool toxic_air(double delta);
    void food_poisoning(double delta);
    bool toxin_tick(double delta);
    void satiety(double delta);
    void heal_or_starve(double delta);
    void bed_heal(double delta);

    double kcal_per_day();
    double kcal_rate();
    double day_length() const;
    std::string game_hours(double sec) const;
    bool cold_here();
    bool poisoned() const { return toxin + toxin_in > 0.5; }

    // A fresh body after a print or an online wake: full health, satiety at
    // least 10, no poisoning and no toxin.
    void revive();

    // The save's record. Poisoning and toxin are never stored. A restore
    // clamps what it reads (health 1..20, satiety 0..20, well-fed
    // 0..1800; the online kit has the same bounds) and leaves a field alone that is missing or not a
    // finite number.
    engine::Json to_json() const;
    void from_json(const engine::Json& doc);

private:
    double _hunger_drain = 0.0;
    int _toxin_stage = 0;
    double _toxin_t = 0.0;
    bool _suit_seen = false;
    int _look_armor = -2;
    double _rad_warn = 0.0;
    bool _breath_tox = false;
    bool _healing = false;
    bool _cold = false;
    double _cold_t = -1.0;
    void _spend_suit();
    void _toxin_sway();

    SurvivalHost& _host;
    HeroInventory& _inv;
    HeroStats& _stats;
};
