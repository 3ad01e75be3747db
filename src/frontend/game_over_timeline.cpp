/*
 * Computes the camera's path and the screen's fades from the elapsed seconds alone, so frames may
 * be asked for in any order.
 */
#include "frontend/game_over_timeline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

GameOverCamera GameOverCamera::build(const glm::dvec3& start, const glm::dvec3& forward, const glm::dvec3& focus) {
    GameOverCamera c;
    c.start = start;
    c.focus = focus;
    const double len = glm::length(focus);
    // A focus at the origin has no direction to normalise.
    c.up = len > 1e-9 ? focus / len : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 flat = forward - c.up * glm::dot(forward, c.up);
    glm::dvec3 fwd;
    // Looking nearly along up leaves no usable heading, so a perpendicular is built from an axis
    // not parallel to up.
    if (glm::length(flat) < 0.05)
        fwd = std::abs(c.up.x) >= 0.9 ? glm::cross(c.up, glm::dvec3(0.0, 0.0, 1.0))
                                      : glm::cross(c.up, glm::dvec3(1.0, 0.0, 0.0));
    else
        fwd = flat;
    c.backward = -glm::normalize(fwd);
    return c;
}

glm::dvec3 GameOverCamera::position_at(double t) const {
    const double k = std::clamp(t / GameOverTimeline::FLY_TIME, 0.0, 1.0);
    // Eases out: at 5 s, k is 0.5 and e already 0.875.
    const double e = 1.0 - std::pow(1.0 - k, 3.0);
    return start + (goal() - start) * e;
}

GameOverFrame GameOverTimeline::at(double t) {
    GameOverFrame f;
    f.grey = std::clamp(t / 4.0, 0.0, 1.0);
    // Half-way, at 6 s, this gives 0.36.
    f.veil = std::clamp((t - 4.5) / 3.0, 0.0, 1.0) * 0.72;
    f.title = std::clamp((t - TITLE_AT) / 1.5, 0.0, 1.0);
    f.reason = std::clamp((t - 3.5) / 1.5, 0.0, 1.0);
    f.panel = t >= PANEL_AT;
    return f;
}
