#pragma once
// Bullet result callbacks that see bodies through a QueryFilter. Each keeps
// what one kind of query needs: the nearest ray hit, the nearest blocking
// sweep hit, or every contact.
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/physics_body.h"

namespace engine {

const PhysicsBody* body_of(const btBroadphaseProxy* proxy);

struct NearestRayCallback : btCollisionWorld::RayResultCallback {
    explicit NearestRayCallback(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override;

    const QueryFilter& filter;
    btVector3 normal_world{0, 0, 0};
};

// Keeps the nearest hit whose surface opposes the motion: a surface that the
// shape slides along or moves away from does not stop it.
struct BlockingSweepCallback : btCollisionWorld::ConvexResultCallback {
    BlockingSweepCallback(const QueryFilter& f, const btVector3& from, const btVector3& motion)
        : filter(f), from_origin(from), motion(motion) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override;

    const QueryFilter& filter;
    btVector3 from_origin;
    btVector3 motion;
    const btCollisionObject* hit_object = nullptr;
    btVector3 normal_world{0, 0, 0};
    btVector3 point_world{0, 0, 0};
};

struct ContactCollector : btCollisionWorld::ContactResultCallback {
    struct Contact {
        const PhysicsBody* body;
        btVector3 normal;  // pointing from the other body towards the query object
        btScalar distance; // negative: overlapping by that much
    };
    ContactCollector(const QueryFilter& f, const btCollisionObject* query) : filter(f), query_object(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int part_a, int index_a,
                             const btCollisionObjectWrapper* b, int part_b, int index_b) override;

    const QueryFilter& filter;
    const btCollisionObject* query_object;
    std::vector<Contact> contacts;
};

}  // namespace engine
