/*
 * Answers geometric questions about the ship and the sphere it flies around. The ramp fit and
 * inside tests work in ship-local coordinates. up_at takes a position measured from the planet's
 * centre, and its result is the kind of direction upright expects.
 */
#include "sky/ship_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

RampFit ShipFrame::fit_ramp(double low) {
    if (!std::isfinite(low)) low = RAMP_LOW_DEFAULT;
    // The extra 0.15 sinks the foot below the given ground. For -0.9, low becomes -1.05 and rise
    // 2.06; 35° would need a run of 2.94, so the minimum 3.0 wins, giving 34.5° and length 3.64.
    low = std::clamp(low, -8.0, 0.1) - 0.15;
    const double zs = R_OUT + 0.1, ys = DECK1 + 0.01;
    RampFit f;
    f.rise = ys - low;
    f.run = std::max(RAMP_MIN_RUN, f.rise / std::tan(RAMP_MAX_DEG * std::numbers::pi / 180.0));
    f.angle = std::atan2(f.rise, f.run);
    f.length = std::sqrt(f.run * f.run + f.rise * f.rise);
    f.top_centre = {0.0, ys - f.rise / 2.0, zs + f.run / 2.0};
    return f;
}

bool ShipFrame::is_near(const glm::dvec3& l) {
    const double r = std::sqrt(l.x * l.x + l.z * l.z);
    return r < R_OUT + 2.5 && l.y > -2.5 && l.y < TOP + NOSE_H + 2.0;
}

bool ShipFrame::is_inside(const glm::dvec3& l) {
    const double r = std::sqrt(l.x * l.x + l.z * l.z);
    return r < R_IN + 0.05 && l.y > DECK1 - 0.4 && l.y < CEIL + 0.2;
}

bool ShipFrame::over_hatch(double x, double z) { return std::abs(x) < 0.55 && z < -0.6; }

double ShipFrame::gravity_at(double r) {
    r = std::max(r, 1.0);
    const double k = PLANET_R / r;
    return G0 * k * k;
}

glm::dvec3 ShipFrame::up_at(const glm::dvec3& pos) {
    const double d2 = glm::dot(pos, pos);
    // Negated so that NaN also takes the fallback.
    if (!(d2 >= 0.001) || !std::isfinite(d2)) return {0.0, 1.0, 0.0};
    return pos / std::sqrt(d2);
}

glm::dmat3 ShipFrame::upright(const glm::dvec3& up_in) {
    const glm::dvec3 y = glm::length(up_in) > 1e-12 ? glm::normalize(up_in) : glm::dvec3(0.0, 1.0, 0.0);
    glm::dvec3 ref(0.0, 1.0, 0.0);
    if (std::abs(glm::dot(y, ref)) > 0.95) ref = {1.0, 0.0, 0.0};
    const glm::dvec3 x = glm::normalize(glm::cross(ref, y));
    const glm::dvec3 z = glm::cross(x, y);
    return glm::dmat3(x, y, z);
}
