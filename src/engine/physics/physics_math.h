#pragma once
// Small vector helpers that never return NaN: the physics layer takes
// whatever a caller computed (a zero push, an up vector at the centre).
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline bool is_finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// v normalised, or `fallback` when v is zero, tiny or not finite.
inline glm::dvec3 normalized_or(const glm::dvec3& v, const glm::dvec3& fallback) {
    if (!is_finite(v)) return fallback;
    const double len = glm::length(v);
    if (!(len > 1e-12)) return fallback;
    return v / len;
}

// v without its component along the unit vector n.
inline glm::dvec3 reject(const glm::dvec3& v, const glm::dvec3& n) { return v - n * glm::dot(v, n); }

// An orthonormal basis whose y column is `up` (unit). The x column comes from
// the world x axis, or the z axis when up is close to it, so the basis turns
// smoothly as up moves.
inline glm::dmat3 basis_from_up(const glm::dvec3& up) {
    const glm::dvec3 ref = std::abs(up.x) < 0.9 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 0.0, 1.0);
    const glm::dvec3 z = glm::normalize(glm::cross(ref, up));
    const glm::dvec3 x = glm::cross(up, z);
    return glm::dmat3(x, up, z);
}

}  // namespace engine
