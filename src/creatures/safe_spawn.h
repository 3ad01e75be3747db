#pragma once
// The protected spawn zone as the creatures see it: online, the 110 m square
// around the landing point on every planet, where no creature attacks,
// follows or is spawned; offline nowhere.
#include <glm/vec3.hpp>

class World;

namespace SafeSpawn {

// The landing point's direction: the centre column of face +Z.
glm::dvec3 spawn_dir();
bool in_safe_spawn(const World& world, const glm::dvec3& p);
// The tangent direction at up u leading away from the zone's centre; the
// zero vector offline.
glm::dvec3 out_of_safe_spawn(const World& world, const glm::dvec3& p, const glm::dvec3& u);
// The same rule with the online state given: for tests and other callers.
glm::dvec3 out_of_safe_spawn(bool online, const glm::dvec3& p, const glm::dvec3& u);

}  // namespace SafeSpawn
