#pragma once
// One body as the world keeps it. Internal to the physics layer: callers hold
// a BodyId. The Bullet object's user pointer points back at this record, so a
// query callback reaches kind, layer and owner without a lookup.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/triangle_soup.h"

namespace engine {

struct PhysicsBody {
    BodyId id = NO_BODY;
    BodyKind kind = BodyKind::STATIC;
    LayerBits layer = 0;
    LayerBits mask = 0;  // areas: what they watch; characters: what they collide with
    void* user = nullptr;
    bool enabled = true;
    bool in_world = false;
    std::unique_ptr<btCollisionShape> shape;  // box, sphere or capsule
    std::unique_ptr<TriangleSoup> soup;       // triangle bodies
    btCollisionObject object;
    std::vector<BodyId> inside;  // areas: the bodies inside at the last update, sorted

    static const PhysicsBody* of(const btCollisionObject* o) {
        return o ? static_cast<const PhysicsBody*>(o->getUserPointer()) : nullptr;
    }
};

// Whether a query with this filter sees the body.
inline bool filter_accepts(const QueryFilter& filter, const PhysicsBody& body) {
    if (!body.enabled || !body.in_world) return false;
    if ((body.layer & filter.mask) == 0) return false;
    if (body.kind == BodyKind::AREA ? !filter.hit_areas : !filter.hit_bodies) return false;
    for (BodyId id : filter.exclude)
        if (id == body.id) return false;
    return true;
}

}  // namespace engine
