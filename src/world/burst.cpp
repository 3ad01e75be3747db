#include "world/burst.h"

#include <cmath>

#include <glm/geometric.hpp>

Burst::Burst(const glm::dvec3& at, const glm::dvec3& col, int n, double size, double speed)
    : engine::Node("Burst"), position(at), colour(col), amount(n), scale_min(size * 0.6), scale_max(size * 1.2),
      speed_min(speed * 0.45), speed_max(speed) {
    const double r = glm::length(at);
    const glm::dvec3 up = r > 0.0 ? at / r : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 0, 1))) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 0, 1);
    const glm::dvec3 side = glm::normalize(glm::cross(ref, up));
    basis = glm::dmat3(side, up, glm::cross(side, up));
    gravity = -up * GRAVITY;
}

void Burst::_process(double delta) {
    _age += delta;
    if (_age >= LIFETIME + LINGER) queue_free();
}
