#pragma once
// The hero's survival rules gathered: statistics and causes, vitals, damage,
// burning and eating, sharing one host and the inventory. The Player owns one
// and calls update_vitals once a frame; the save and the online kit read and
// restore it through to_json and from_json.
#include "engine/files/json_file.h"
#include "player/burning.h"
#include "player/eating.h"
#include "player/hero_damage.h"
#include "player/hero_stats.h"
#include "player/vitals.h"

class HeroSurvival {
public:
    HeroSurvival(SurvivalHost& host, HeroInventory& inv)
        : vitals(host, inv, stats), damage(host, inv, vitals, stats), burning(host, stats, damage),
          eating(host, inv, vitals, stats), _host(host) {}

    HeroStats stats;
    Vitals vitals;
    HeroDamage damage;
    Burning burning;
    Eating eating;

    // The per-frame vitals tick: hazards first, then (not in the ship's seat)
    // the body's own course; at 0 health the death starts and the tick ends.
    void update_vitals(double delta);

    // The hero's survival state for the save: "health", "hunger",
    // "well_fed", "armor_left" and "stats". Restoring cleans and clamps.
    engine::Json to_json() const;
    void from_json(const engine::Json& doc);

private:
    SurvivalHost& _host;
};
