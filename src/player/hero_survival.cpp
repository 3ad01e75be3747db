/*
 * Runs the vitals rules in a fixed order and joins the parts' saved state into one document.
 */
#include "player/hero_survival.h"

#include "player/survival_host.h"

void HeroSurvival::update_vitals(double delta) {
    damage.cool_hurt(delta);
    vitals.sync_suit();
    burning.update(delta);
    // The || stops at the first deadly hazard, so toxic air is not applied in a step where
    // radiation kills.
    if (vitals.radiation(delta) || vitals.toxic_air(delta)) {
        _host.die();
        return;
    }
    if (_host.in_seat()) return;  // poisoning, toxin and satiety stand still in the ship
    vitals.food_poisoning(delta);
    if (vitals.toxin_tick(delta)) {
        _host.die();
        return;
    }
    vitals.satiety(delta);
    vitals.heal_or_starve(delta);
    vitals.bed_heal(delta);
    if (vitals.health <= 0.0) _host.die();
}

engine::Json HeroSurvival::to_json() const {
    engine::Json doc = vitals.to_json();
    doc["armor_left"] = damage.armor_left;
    doc["stats"] = stats.to_json();
    return doc;
}

void HeroSurvival::from_json(const engine::Json& doc) {
    vitals.from_json(doc);
    damage.from_json(doc);
    // Vitals and damage read the same flat document; without a "stats" entry the current
    // statistics stay as they are.
    if (doc.is_object() && doc.contains("stats")) stats.from_json(doc["stats"]);
}
