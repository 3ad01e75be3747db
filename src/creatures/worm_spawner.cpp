/*
 * Decides frame by frame whether a sand worm comes and has the alien pack make it. A countdown
 * gates all tests and is redrawn before them, so a refusal costs another full wait. Only a worm
 * that really spawned uses up the day's allowance and starts the pause.
 */
#include "creatures/worm_spawner.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

bool WormSpawner::_underground(const glm::dvec3& player) const {
    const BlockCell c = Geom::block_at(player);
    const std::optional<int> top = _world.terrain_height(c.face, c.i, c.j);
    if (!top) return false;
    return glm::length(player) < Geom::layer_radius(*top + 1) - UNDERGROUND;
}

SandWorm* WormSpawner::update(double delta, const Frame& f) {
    _clock += delta;
    _timer -= delta;
    if (_timer > 0.0) return nullptr;
    _timer = _rng.randf_range(WAIT_MIN, WAIT_MAX);
    if (f.in_ship || glm::length(f.player) < 1e-6) return nullptr;
    if (f.day != _day) {
        // A new day clears the count but not the time of the last worm, so the pause reaches
        // across midnight.
        _day = f.day;
        _count = 0;
    }
    if (_count >= PER_DAY) return nullptr;
    // A 900 second day asks for 300 seconds between worms; the far negative start value lets the
    // first one pass.
    if (_clock - _last < f.day_length / 3.0) return nullptr;
    if (f.camp && glm::distance(*f.camp, f.player) < CAMP_CLEAR) return nullptr;
    if (_underground(f.player)) return nullptr;
    for (const SandWorm* w : _aliens.worms())
        if (!w->dead() && glm::distance(w->position(), f.player) < WORM_CLEAR) return nullptr;
    SandWorm* w = _spawn(f.player);
    if (w) {
        ++_count;
        _last = _clock;
    }
    return w;
}

SandWorm* WormSpawner::_spawn(const glm::dvec3& player) {
    const glm::dvec3 u = glm::normalize(player);
    // Near the y axis the cross product would almost vanish, so the x axis serves as reference
    // there.
    const glm::dvec3 ref = std::abs(glm::dot(u, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    for (int k = 0; k < TRIES; ++k) {
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double r = _rng.randf_range(RING_MIN, RING_MAX);
        const std::optional<glm::dvec3> spot = _world.ground_point(player + (east * std::cos(a) + north * std::sin(a)) * r);
        if (!spot || glm::length(*spot) < 1e-6 || _world.in_safe_spawn(*spot)) continue;
        if (_world.block_at(*spot - glm::normalize(*spot) * 0.5) != Vox::SAND) continue;
        if (Alien* a = _aliens.spawn_alien(SandWorm::KIND, *spot)) return static_cast<SandWorm*>(a);
        // A refusal by the pack ends this attempt; the remaining tries are only for unsuitable
        // spots.
        return nullptr;
    }
    return nullptr;
}
