/*
 * Decides which bodies take part in Bullet's ray, sweep and contact queries and which results are
 * kept. Bullet offers each broadphase candidate to needsCollision, then passes results for the
 * accepted ones to addSingleResult in no useful order. The ray and sweep callbacks therefore
 * shrink m_closestHitFraction as nearer hits arrive, while the contact collector appends what it
 * is given.
 */
#include "engine/physics/query_callbacks.h"

namespace engine {

const PhysicsBody* body_of(const btBroadphaseProxy* proxy) {
    return proxy ? PhysicsBody::of(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

bool NearestRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const PhysicsBody* body = body_of(proxy);
    return body && filter_accepts(filter, *body);
}

btScalar NearestRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) {
    // Only a strictly farther result is turned away, so of two hits at the same fraction the later
    // one wins.
    if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    // A normal reported in the object's own space is turned by the rotation alone; the object's
    // position must not enter a direction.
    normal_world = normal_in_world ? result.m_hitNormalLocal
                                   : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
}

bool BlockingSweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const PhysicsBody* body = body_of(proxy);
    return body && filter_accepts(filter, *body);
}

btScalar BlockingSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) {
    if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normal_in_world ? result.m_hitNormalLocal
                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A normal this short has no usable direction. Returning the old fraction drops the hit
    // without narrowing the search.
    if (n.length2() < btScalar(1e-12)) return m_closestHitFraction;
    n.normalize();
    // Face the normal towards the shape's centre at the moment of contact:
    // triangles are two-sided and casts do not agree on the sign.
    const btVector3 centre = from_origin + motion * result.m_hitFraction;
    if (n.dot(centre - result.m_hitPointLocal) < 0) n = -n;
    // Scaling by the motion's length makes this a test of angle, not distance. For motion (2,0,0),
    // a wall with normal (-1,0,0) gives -2 and blocks; a floor with normal (0,1,0) gives 0 and is
    // skipped, leaving surfaces farther on reachable. Zero motion blocks on nothing.
    if (n.dot(motion) >= -btScalar(1e-6) * motion.length()) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    hit_object = result.m_hitCollisionObject;
    normal_world = n;
    point_world = result.m_hitPointLocal;
    return result.m_hitFraction;
}

bool ContactCollector::needsCollision(btBroadphaseProxy* proxy) const {
    const PhysicsBody* body = body_of(proxy);
    return body && filter_accepts(filter, *body);
}

btScalar ContactCollector::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                           const btCollisionObjectWrapper* b, int, int) {
    // Bullet's normal points from b towards a; turn it to face our object.
    const bool query_is_a = a->getCollisionObject() == query_object;
    // The query object can be on either side of the pair, so the other body is picked by
    // comparison.
    const btCollisionObject* other = query_is_a ? b->getCollisionObject() : a->getCollisionObject();
    const PhysicsBody* body = PhysicsBody::of(other);
    if (!body) return 0;
    const btVector3 n = query_is_a ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    contacts.push_back({body, n, point.getDistance()});
    return 0;
}

}  // namespace engine
