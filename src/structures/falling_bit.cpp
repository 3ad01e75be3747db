#include "structures/falling_bit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

void FallingBit::frame(double dt) {
    if (!_placed) {
        _placed = true;
        _pos = glm::dvec3(position);
    }
    _t += dt;
    const double r = glm::length(_pos);
    const glm::dvec3 up = r > 1e-9 ? _pos / r : glm::dvec3(0.0, 1.0, 0.0);
    velocity -= up * (G * dt);
    velocity *= 1.0 - 0.25 * dt;
    _pos += velocity * dt;
    position = glm::vec3(_pos);
    const double turn = glm::length(spin);
    if (turn > 1e-9) basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(turn * dt), glm::vec3(spin / turn))) * basis;
    const double s = std::clamp((_t - SHRINK_FROM) / (LIFE - SHRINK_FROM), 0.0, 1.0);
    scale = glm::vec3(float(std::max(1.0 - s, 0.01)));
    if (_t >= LIFE) queue_free();
}
