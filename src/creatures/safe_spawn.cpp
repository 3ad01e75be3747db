/*
 * Answers whether a point lies in the guarded spawn zone and which way along the ground leads out
 * of it; offline there is no zone.
 */
#include "creatures/safe_spawn.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "world/block_net.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace SafeSpawn {

glm::dvec3 spawn_dir() { return Geom::direction(Geom::FACE_PZ, Geom::COLS / 2.0, Geom::COLS / 2.0); }

bool in_safe_spawn(const World& world, const glm::dvec3& p) {
    const BlockNet& net = world.blocks().net();
    return net.net_online() && net.net_spawn_guarded(p);
}

glm::dvec3 out_of_safe_spawn(bool online, const glm::dvec3& p, const glm::dvec3& u) {
    if (!online || glm::length(p) < 1e-9) return glm::dvec3(0.0);
    glm::dvec3 v = glm::normalize(p) - spawn_dir();
    // Keeps only the part along the ground; u must be a unit vector.
    v -= u * glm::dot(v, u);
    // Straight above the zone's centre no direction is left, so any tangent serves; ref changes
    // near the y axis to keep the cross product from vanishing.
    if (glm::dot(v, v) < 1e-6) {
        const glm::dvec3 ref = std::abs(u.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        v = glm::cross(ref, u);
    }
    return glm::normalize(v);
}

glm::dvec3 out_of_safe_spawn(const World& world, const glm::dvec3& p, const glm::dvec3& u) {
    return out_of_safe_spawn(world.blocks().net().net_online(), p, u);
}

}  // namespace SafeSpawn
