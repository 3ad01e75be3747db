/*
 * Mouse motion yaws the ground forward and moves a separate, clamped pitch; the two are blended
 * only when the camera's direction is asked for.
 */
#include "player/hero_look.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

glm::dvec3 rotate_about(const glm::dvec3& v, const glm::dvec3& axis, double angle) {
    // Rodrigues' rotation; axis is unit.
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1.0 - c);
}

}  // namespace

void HeroLook::turn(const glm::dvec2& pixels, double k, const glm::dvec3& up) {
    _fwd = rotate_about(_fwd, up, -pixels.x * k);
    // The clamp stops the view short of straight up or down: pitch 1.4 with pixels.y -100 and k
    // 0.002 gives 1.6, held at 1.5.
    _pitch = std::clamp(_pitch - pixels.y * k, -PITCH_LIMIT, PITCH_LIMIT);
}

glm::dvec3 HeroLook::camera_forward(const glm::dvec3& up) const {
    return _fwd * std::cos(_pitch) + up * std::sin(_pitch);
}
