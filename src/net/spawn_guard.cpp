/*
 * Splits a point into a part along dir() and a part across it, then compares the across part with
 * half the column's side on two perpendicular axes; height along the column has no upper limit.
 */
#include "net/spawn_guard.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "net/net.h"
#include "planet/geom.h"

namespace SpawnGuard {

glm::dvec3 dir() { return Geom::direction(Geom::FACE_PZ, Geom::COLS / 2.0, Geom::COLS / 2.0); }

bool contains(const glm::dvec3& pos) {
    const glm::dvec3 u = dir();
    const double along = glm::dot(pos, u);
    if (along <= 0.0) return false;
    const glm::dvec3 flat = pos - u * along;
    glm::dvec3 ref(0.0, 1.0, 0.0);
    // A reference nearly parallel to u would leave the cross product too short to normalize.
    if (std::abs(glm::dot(u, ref)) > 0.95) ref = glm::dvec3(1.0, 0.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    const double half = Net::SPAWN_GUARD_SIDE / 2.0;
    return std::abs(glm::dot(flat, east)) <= half && std::abs(glm::dot(flat, north)) <= half;
}

}  // namespace SpawnGuard
