/*
 * Converts vectors and placements between glm doubles and Bullet types, so a round trip can lose
 * precision to btScalar.
 */
#pragma once
// Conversions between the doubles of our API and Bullet's float build.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_types.h"

namespace engine {

inline btVector3 to_bt(const glm::dvec3& v) { return btVector3(btScalar(v.x), btScalar(v.y), btScalar(v.z)); }
inline glm::dvec3 from_bt(const btVector3& v) { return glm::dvec3(double(v.x()), double(v.y()), double(v.z())); }

inline btTransform to_bt(const Placement& p) {
    // Only rotation is carried over, and normalising removes small drift in the basis before
    // Bullet gets it.
    const glm::dquat q = glm::normalize(glm::quat_cast(p.basis));
    return btTransform(btQuaternion(btScalar(q.x), btScalar(q.y), btScalar(q.z), btScalar(q.w)), to_bt(p.position));
}

inline Placement from_bt(const btTransform& t) {
    Placement p;
    p.position = from_bt(t.getOrigin());
    const btMatrix3x3& b = t.getBasis();
    // glm indexes a matrix by column first, Bullet by row first, hence the swapped indices.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) p.basis[c][r] = double(b[r][c]);
    return p;
}

}  // namespace engine
