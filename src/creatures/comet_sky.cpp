/*
 * Counts down while no comet flies and the sun is low, then lays a random chord over the player
 * and carries the comet along it until it ends or the sun climbs.
 */
#include "creatures/comet_sky.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

void CometSky::update(double delta, const glm::dvec3& player, double sun_height) {
    if (!_comet) {
        // Daylight pauses the countdown rather than resetting it, so one wait may spread over
        // several nights.
        if (sun_height > START_BELOW) return;
        _timer -= delta;
        if (_timer > 0.0) return;
        _timer = _rng.randf_range(EVERY_MIN, EVERY_MAX);
        spawn(player);
        return;
    }
    _comet->progress += RATE * delta;
    if (_comet->progress >= 1.0 || sun_height > END_ABOVE) _comet.reset();
}

void CometSky::spawn(const glm::dvec3& player) {
    if (glm::length(player) < 1e-6) return;
    const glm::dvec3 u = glm::normalize(player);
    // Near the y axis the reference swaps to x, since a cross product of nearly parallel vectors
    // has no usable direction.
    const glm::dvec3 ref = std::abs(glm::dot(u, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
    const glm::dvec3 side = east * std::cos(a) + north * std::sin(a);
    const glm::dvec3 across = glm::normalize(glm::cross(side, u));
    const glm::dvec3 high = player + u * HEIGHT;
    Comet c;
    c.start = high + side * HALF_CHORD - across * _rng.randf_range(-WANDER, WANDER);
    c.end = high - side * HALF_CHORD + across * _rng.randf_range(-WANDER, WANDER);
    c.palette = int(_rng.randi_range(0, PALETTES - 1));
    _comet = c;
}
