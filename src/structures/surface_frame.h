#pragma once
// The local frame on the ground at a point of the planet: up is the point's
// direction, east = ref x up (ref the y axis, or the x axis near the poles),
// north = up x east. Every peer builds the same frame from the same point,
// so a seed and a spot place the same things everywhere.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

struct SurfaceFrame {
    glm::dvec3 up{0.0, 1.0, 0.0};
    glm::dvec3 east{1.0, 0.0, 0.0};
    glm::dvec3 north{0.0, 0.0, -1.0};

    static SurfaceFrame at(const glm::dvec3& p) {
        SurfaceFrame f;
        const double r = glm::length(p);
        if (!(r > 1e-9)) return f;
        f.up = p / r;
        const glm::dvec3 ref = std::abs(glm::dot(f.up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0)
                                                                                           : glm::dvec3(0.0, 1.0, 0.0);
        f.east = glm::normalize(glm::cross(ref, f.up));
        f.north = glm::cross(f.up, f.east);
        return f;
    }
    // The ground direction at an angle from east toward north.
    glm::dvec3 along(double angle) const { return east * std::cos(angle) + north * std::sin(angle); }
};
