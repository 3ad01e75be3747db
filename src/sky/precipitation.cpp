/*
 * Decides from one frame's input whether rain and snow fall, how much, and where their emitters
 * hang; it keeps no state between calls.
 */
#include "sky/precipitation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"

PrecipitationState Precipitation::compute(const PrecipitationInput& in) {
    PrecipitationState s;
    const double r = glm::length(in.player_pos);
    const double alt = in.has_player ? r - Geom::RADIUS : 0.0;
    s.falling = in.raining && !in.space && in.has_player && alt <= in.cloud_base - 8.0;
    const double share = s.falling ? in.snow_share : 0.0;
    s.rain_on = s.falling && share < 0.97;
    s.snow_on = s.falling && share > 0.03;
    // With snow_share 0.25 and heavy 0.5 this gives 0.75 * 0.81, about 0.61.
    s.rain_ratio = std::min(std::max(1.0 - share, 0.05), 1.0) * (0.62 + 0.38 * in.heavy);
    s.snow_ratio = std::min(std::max(share, 0.05), 1.0);
    if (s.falling) {
        const glm::dvec3 up = r > 1.0 ? in.player_pos / r : glm::dvec3(0.0, 1.0, 0.0);
        // Where up is almost parallel to y the cross product would vanish, so x takes over.
        const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
        const glm::dvec3 north = glm::cross(up, east);
        // With the base at 300, a player at 290 gets the emitter at 294, not 304.
        s.emitter_pos = up * (Geom::RADIUS + std::min(alt + 14.0, in.cloud_base - 6.0));
        s.emitter_basis = glm::dmat3(east, up, north);
    }
    return s;
}
