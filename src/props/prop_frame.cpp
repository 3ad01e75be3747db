/*
 * Derives orientation frames from a point's direction out of the origin, with mount_basis building
 * on surface_basis.
 */
#include "props/prop_frame.h"

#include <cmath>

#include <glm/geometric.hpp>

glm::dmat3 PropFrame::surface_basis(const glm::dvec3& at) {
    const double len = glm::length(at);
    const glm::dvec3 up = len > 0.0 ? at / len : glm::dvec3(0.0, 1.0, 0.0);
    // Within about 18 degrees of the y axis the cross product with it would shrink towards zero,
    // so x takes over as reference. The origin itself, given up = y, also lands here.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0)
                                                                                     : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    return glm::dmat3(east, up, glm::cross(east, up));
}

glm::dmat3 PropFrame::mount_basis(const glm::dvec3& at, const glm::dvec3& mount) {
    const glm::dmat3 surf = surface_basis(at);
    const glm::dvec3 up = surf[1];
    const double m = glm::length(mount);
    const glm::dvec3 y = m > 1e-9 ? mount / m : up;
    glm::dvec3 x;
    // Near-parallel y and up give no usable cross product.
    if (std::abs(glm::dot(y, up)) > 0.9)
        x = surf[0];
    else
        x = glm::normalize(glm::cross(up, y));
    // A ceiling mount keeps y along the mount: x stays east, z completes it.
    return glm::dmat3(x, y, glm::cross(x, y));
}
