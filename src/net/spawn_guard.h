#pragma once
// The landing point's guard as the server judges it: the 110 m square column
// through the landing point, where nobody builds, breaks or hurts anyone.
#include <glm/vec3.hpp>

namespace SpawnGuard {

// The landing point's direction: the centre column of face +Z.
glm::dvec3 dir();
// Whether a point lies in the guarded column (only on the landing point's side).
bool contains(const glm::dvec3& pos);

}  // namespace SpawnGuard
