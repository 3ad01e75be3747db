/*
 * Wet samples on a 3 by 3 by 3 grid, counted at intervals, set the loudness of the water loop.
 */
#include "player/water_ambience.h"

#include <algorithm>

#include <glm/geometric.hpp>

int WaterAmbience::count(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up,
                         const IsWater& is_water) {
    const glm::dvec3 right = glm::cross(fwd, up);
    int n = 0;
    for (double a : {-3.0, 0.0, 3.0})
        for (double b : {-3.0, 0.0, 3.0})
            for (double c : {-1.0, 0.0, 1.0})
                if (is_water(pos + fwd * a + right * b + up * c)) ++n;
    return n;
}

// Linear up to 12, then flat: 6 gives -24 + 18 * 0.5 = -15 dB, 12 or more -6 dB.
double WaterAmbience::volume_db(int count) {
    return QUIET_DB + SPAN_DB * std::clamp(double(count) / FULL_COUNT, 0.0, 1.0);
}

std::optional<int> WaterAmbience::update(double delta, const glm::dvec3& pos, const glm::dvec3& fwd,
                                         const glm::dvec3& up, const IsWater& is_water) {
    _check -= delta;
    if (_check > 0.0) return std::nullopt;
    // The countdown starts at 0, so the first call counts at once.
    _check = CHECK_EVERY;
    return count(pos, fwd, up, is_water);
}
