/*
 * Tops up a camp by counting the live creatures near it on demand instead of remembering those it
 * spawned, so a death or a creature straying out of range opens a place by itself. The update
 * method drives the other two, and _filled separates the first batch from the timed arrivals.
 */
#include "creatures/kvarra_village.h"

#include <algorithm>

#include <glm/geometric.hpp>

int KvarraVillage::living(const DerelictSite& site) const {
    int n = 0;
    for (const Alien* a : _aliens.aliens())
        n += a->kind == AlienKind::KVARRA && !a->dead() && glm::length(a->position() - site.origin()) <= COUNT_R;
    return n;
}

Alien* KvarraVillage::spawn_at_tent(const DerelictSite& site, int tent) {
    // The second modulo keeps a negative tent in range: -1 gives -1, then 4, the last tent.
    const glm::dvec3 at = site.to_world(TENTS[size_t(((tent % 5) + 5) % 5)]);
    const std::optional<glm::dvec3> ground = _world.ground_point(at + glm::normalize(at) * 2.0);
    const glm::dvec3 spot = ground && glm::length(*ground) > 1e-6 ? *ground : at;
    Alien* a = _aliens.spawn_alien(int(AlienKind::KVARRA), spot + glm::normalize(spot) * 0.3);
    if (a) a->village = site.origin();
    return a;
}

void KvarraVillage::update(double delta, const DerelictSite& site, const glm::dvec3& player, bool in_ship) {
    if (site.empty()) return;
    if (glm::length(player - site.origin()) > NEAR) {
        _filled = false;
        return;
    }
    if (in_ship) return;
    const int count = living(site);
    if (count >= POP) return;
    if (!_filled) {
        _filled = true;
        const int n = std::min(FIRST_FILL, POP - count);
        for (int t = 0; t < n; ++t) spawn_at_tent(site, t);
        _timer = _rng.randf_range(20.0, 35.0);
        return;
    }
    // The timer stands still while the village is full or the player is in a ship, because both
    // cases return above.
    _timer -= delta;
    if (_timer > 0.0) return;
    _timer = _rng.randf_range(25.0, 45.0);
    spawn_at_tent(site, int(_rng.randi_range(0, 4)));
}
