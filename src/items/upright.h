#pragma once
// The upright frame of a thing standing on the planet: up is its position
// normalised, east lies in the tangent plane (from the world's y axis, or x
// near the poles of y), and the basis is (east, up, east x up).
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

struct Upright {
    static glm::dvec3 east_of(const glm::dvec3& up) {
        const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0)
                                                                                       : glm::dvec3(0.0, 1.0, 0.0);
        return glm::normalize(glm::cross(ref, up));
    }
    static glm::dmat3 basis_at(const glm::dvec3& pos) {
        if (glm::length(pos) <= 0.0) return glm::dmat3(1.0);
        const glm::dvec3 up = glm::normalize(pos);
        const glm::dvec3 east = east_of(up);
        return glm::dmat3(east, up, glm::cross(east, up));
    }
};
