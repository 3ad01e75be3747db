/*
 * Works out a shot's miss: spread() sums a per-metre scale, normal() supplies the draws, and
 * error() turns them into an offset that grows with distance.
 */
#include "bot/bot_aim.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

double BotAim::spread(std::string_view role, bool moving, double foe_speed, double seen_t) {
    double s = (role == "warrior" || role == "raider") ? GOOD : PLAIN;
    if (moving) s += MOVING;
    s += FOE_RUN * std::clamp(foe_speed / 5.0, 0.0, 1.0);
    if (seen_t < 0.8) s += FRESH;
    return s;
}

double BotAim::normal(engine::Rng& rng) {
    // The floor keeps log() finite when the draw is 0.
    const double u1 = std::max(rng.randf(), 1e-12);
    const double u2 = rng.randf();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

glm::dvec3 BotAim::error(double d, const glm::dvec3& dir, const glm::dvec3& up, const glm::dvec3& facing, double s,
                         double n1, double n2) {
    const glm::dvec3 n = glm::normalize(dir);
    glm::dvec3 a = glm::cross(n, up);
    // Aiming almost straight along up shrinks the cross product towards zero, which cannot be
    // normalized, so facing serves as sideways.
    if (glm::dot(a, a) < 0.0001) a = facing;
    a = glm::normalize(a);
    const glm::dvec3 b = glm::normalize(glm::cross(a, n));
    return (a * (n1 * s) + b * (n2 * VERTICAL * s)) * d;
}
