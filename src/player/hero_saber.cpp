/*
 * Keeps the blade's lit state, the swing timer and the parry roll, and has the host show and sound
 * each change. tick sets a mark that take_swing spends; marks do not add up, so two swings left
 * uncollected give one.
 */
#include "player/hero_saber.h"

#include <glm/geometric.hpp>

#include "items/items.h"

void HeroSaber::equip(int item) {
    _lit = true;
    _item = item;
    _host.light_blade(item);
    _host.saber_sound(SaberSound::IGNITE);
}

void HeroSaber::unequip() {
    // A repeated call must not play the switch-off sound again.
    if (!_lit) return;
    _lit = false;
    _item = -1;
    _host.douse_blade();
    _host.saber_sound(SaberSound::OFF);
}

void HeroSaber::tick(double delta) {
    _cd -= delta;
    if (_cd > 0.0) return;
    _cd = GearRules::SABER_INTERVAL;
    _swung = true;
    _host.set_swing(1.0);
    _host.saber_sound(SaberSound::SWING);
}

bool HeroSaber::take_swing() {
    const bool s = _swung;
    _swung = false;
    return s;
}

bool HeroSaber::blocks(const glm::dvec3& eye, const glm::dvec3& view_dir, const glm::dvec3& from) {
    if (!_lit) return false;
    const glm::dvec3 to = from - eye;
    // Normalizing a zero vector would give NaN, so a bolt at the eye itself is not parried.
    if (glm::length(to) < 1e-9 || glm::length(view_dir) < 1e-9) return false;
    // A dot of 0.7 is a cone of about 45 degrees around the view; bolts outside it use up no
    // random roll.
    if (glm::dot(glm::normalize(to), glm::normalize(view_dir)) <= PARRY_DOT) return false;
    if (_rng.randf() >= PARRY_CHANCE) return false;
    _host.set_swing(1.0);
    return true;
}
