#pragma once
// The frames things placed on a planet stand in, as pure functions of where
// they stand: upright on the surface, or along the mount of a wall or
// ceiling fitting.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class PropFrame {
public:
    // The surface basis at a point: x east, y up, z = east × up.
    static glm::dmat3 surface_basis(const glm::dvec3& at);
    // Mounted kinds: y along the mount (up when zero); x east on a floor or
    // ceiling, else up × y; z = x × y.
    static glm::dmat3 mount_basis(const glm::dvec3& at, const glm::dvec3& mount);
};
