/*
 * Keeps every collision body as a record that owns its Bullet object and shape, and answers ray,
 * sweep, overlap and contact questions about those bodies by id. The add functions fill a record
 * and pass it to one insert step, which gives it an id and lets a membership check decide whether
 * Bullet sees it; enabling and swapping triangles go through the same check. Queries refuse
 * unusable input, run a Bullet test with a filtering callback and turn the result back into ids
 * and doubles. Areas report nothing as bodies move: entries and exits come out when update_areas()
 * compares each area's stored list with a fresh overlap test, or at once when an area is disabled
 * or removed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/query_callbacks.h"

namespace engine {

namespace {

// Shapes get no extent below this: a zero box or radius would give Bullet a
// degenerate shape.
constexpr double MIN_EXTENT = 1e-3;

// Negative extents are mirrored and small ones raised, so (-2, 0, 0.5) becomes (2, 0.001, 0.5).
// One non-finite component shrinks all three to the minimum.
glm::dvec3 safe_half_extents(const glm::dvec3& h) {
    if (!is_finite(h)) return glm::dvec3(MIN_EXTENT);
    return glm::max(glm::abs(h), glm::dvec3(MIN_EXTENT));
}

double safe_length(double v) { return std::isfinite(v) ? std::max(std::abs(v), MIN_EXTENT) : MIN_EXTENT; }

// Replaces only a non-finite position, with the origin; the basis passes through as given.
Placement safe_placement(const Placement& p) {
    Placement out = p;
    if (!is_finite(out.position)) out.position = glm::dvec3(0.0);
    return out;
}

// Keeps the list sorted and free of duplicates, which the binary searches in update_areas() need.
// Adding 3 to {2, 5} gives {2, 3, 5}; adding 5 changes nothing.
void insert_sorted(std::vector<BodyId>& ids, BodyId id) {
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}

void erase_sorted(std::vector<BodyId>& ids, BodyId id) {
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at != ids.end() && *at == id) ids.erase(at);
}

}  // namespace

// Each Bullet object keeps raw pointers to the ones it is built from. Members are initialised in
// the order the class declares them, so that order must match this one, with the collision world
// last.
PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      // No pair cache: every query walks the broadphase tree itself, and
      // nothing here asks for the overlapping pairs.
      _pair_cache(std::make_unique<btNullPairCache>()),
      _broadphase(std::make_unique<btDbvtBroadphase>(_pair_cache.get())),
      _world(std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(), _configuration.get())) {}

PhysicsWorld::~PhysicsWorld() {
    // The collision world holds raw pointers to these objects and still visits them in its own
    // destructor, so they have to leave it before the records are freed.
    for (auto& [id, body] : _bodies)
        if (body->in_world) _world->removeCollisionObject(&body->object);
    _bodies.clear();
}

PhysicsBody* PhysicsWorld::_find(BodyId id) {
    auto it = _bodies.find(id);
    return it == _bodies.end() ? nullptr : it->second.get();
}

const PhysicsBody* PhysicsWorld::_find(BodyId id) const {
    auto it = _bodies.find(id);
    return it == _bodies.end() ? nullptr : it->second.get();
}

// Takes ownership and makes the body visible to queries if it is enabled and has a shape. The id
// and user pointer are set before the membership check, because a query gets from a Bullet object
// to its record through that pointer.
BodyId PhysicsWorld::_insert(std::unique_ptr<PhysicsBody> body) {
    const BodyId id = _next_id++;
    body->id = id;
    body->object.setUserPointer(body.get());
    body->object.setUserIndex(int(id));
    // The record stays at the same address when its owning pointer moves into the map, so this
    // reference and the user pointer remain valid.
    PhysicsBody& ref = *body;
    _bodies.emplace(id, std::move(body));
    _sync_membership(ref);
    return id;
}

// A body is in the collision world exactly when it is enabled and has a shape.
void PhysicsWorld::_sync_membership(PhysicsBody& body) {
    btCollisionShape* shape = body.shape.get();
    // A soup is asked for its shape only while the body is enabled, so adding a disabled soup does
    // not pay for building the search tree.
    if (body.soup && body.enabled) shape = body.soup->shape();
    const bool wanted = body.enabled && shape != nullptr;
    // A changed shape also forces a removal: the object then goes back in with the new shape and a
    // bounding box to match.
    if (body.in_world && (!wanted || body.object.getCollisionShape() != shape)) {
        _world->removeCollisionObject(&body.object);
        body.in_world = false;
    }
    if (wanted && !body.in_world) {
        body.object.setCollisionShape(shape);
        // Bullet's own group and mask let everything through. Layers live in the record and are
        // tested per query, which is why set_layer() and set_mask() need no re-insertion.
        _world->addCollisionObject(&body.object, int(btBroadphaseProxy::AllFilter), int(btBroadphaseProxy::AllFilter));
        body.in_world = true;
    }
}

BodyId PhysicsWorld::add_box(const BoxBodyDesc& desc) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = BodyKind::STATIC;
    body->layer = desc.layer;
    body->user = desc.user;
    body->shape = std::make_unique<btBoxShape>(to_bt(safe_half_extents(desc.half_extents)));
    body->object.setWorldTransform(to_bt(safe_placement(desc.placement)));
    body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    return _insert(std::move(body));
}

// Taken by value so that the vertex and index arrays can be moved into the soup instead of copied.
BodyId PhysicsWorld::add_triangle_soup(TriangleSoupDesc desc) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = BodyKind::STATIC;
    body->layer = desc.layer;
    body->user = desc.user;
    body->enabled = desc.enabled;
    body->soup = std::make_unique<TriangleSoup>(std::move(desc.vertices), std::move(desc.indices));
    body->object.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                               to_bt(is_finite(desc.origin) ? desc.origin : glm::dvec3(0.0))));
    body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    return _insert(std::move(body));
}

BodyId PhysicsWorld::add_area(const AreaDesc& desc) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = BodyKind::AREA;
    body->layer = desc.layer;
    body->mask = desc.mask;
    body->user = desc.user;
    if (desc.shape == AreaDesc::Shape::BOX)
        body->shape = std::make_unique<btBoxShape>(to_bt(safe_half_extents(desc.half_extents)));
    else
        body->shape = std::make_unique<btSphereShape>(btScalar(safe_length(desc.radius)));
    body->object.setWorldTransform(to_bt(safe_placement(desc.placement)));
    body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    return _insert(std::move(body));
}

BodyId PhysicsWorld::add_character(const CharacterDesc& desc) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = BodyKind::CHARACTER;
    body->layer = desc.layer;
    body->mask = desc.mask;
    body->user = desc.user;
    const double radius = safe_length(desc.radius);
    // A non-finite height falls back to two radii, which leaves no straight part: a sphere.
    const double height = std::isfinite(desc.height) ? desc.height : 2.0 * radius;
    // Bullet's capsule height is the straight part between the caps.
    body->shape = std::make_unique<btCapsuleShape>(btScalar(radius), btScalar(std::max(0.0, height - 2.0 * radius)));
    // With the default radius 0.32 and height 1.8 the straight part is 1.8 - 0.64 = 1.16. A height
    // of 0.5 would give -0.14, which is raised to 0.
    const glm::dvec3 up = normalized_or(desc.up, glm::dvec3(0.0, 1.0, 0.0));
    body->object.setWorldTransform(to_bt(safe_placement({desc.position, basis_from_up(up)})));
    body->object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    return _insert(std::move(body));
}

bool PhysicsWorld::remove_body(BodyId id) {
    auto it = _bodies.find(id);
    if (it == _bodies.end()) return false;
    // Detach first: a slot called by the exit reports may touch the world.
    std::unique_ptr<PhysicsBody> body = std::move(it->second);
    // The id is already unknown when the exit slots run, while the local pointer keeps the record
    // alive until the function returns.
    _bodies.erase(it);
    if (body->in_world) _world->removeCollisionObject(&body->object);
    body->in_world = false;
    // Only a removed area reports here. When an ordinary body goes, the areas that held it find it
    // missing at the next update_areas() and report the exit then.
    if (body->kind == BodyKind::AREA) _report_all_exited(*body);
    return true;
}

void PhysicsWorld::_report_all_exited(PhysicsBody& area) {
    // The list and the id are taken out before the first emit, because a slot may remove the area
    // and free the record. These exits go out by signal only and are not in the list
    // update_areas() returns.
    const std::vector<BodyId> inside = std::move(area.inside);
    area.inside.clear();
    const BodyId area_id = area.id;
    for (BodyId body : inside) area_body_exited.emit(area_id, body);
}

bool PhysicsWorld::set_triangles(BodyId id, std::vector<glm::vec3> vertices, std::vector<int32_t> indices) {
    return set_triangles(id, std::make_unique<TriangleSoup>(std::move(vertices), std::move(indices)));
}

// Works only on a body that was created as a triangle soup; for a box, area or character it
// returns false and the new soup is discarded.
bool PhysicsWorld::set_triangles(BodyId id, std::unique_ptr<TriangleSoup> soup) {
    PhysicsBody* body = _find(id);
    if (!body || !body->soup || !soup) return false;
    if (body->in_world) {
        _world->removeCollisionObject(&body->object);
        body->in_world = false;
    }
    // The old soup owns the shape the object points at. Clearing the pointer first means a
    // disabled body, which gets no new shape below, is not left pointing at freed memory.
    body->object.setCollisionShape(nullptr);
    body->soup = std::move(soup);
    _sync_membership(*body);
    return true;
}

bool PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    PhysicsBody* body = _find(id);
    if (!body) return false;
    // Repeating the current state does nothing, so exits are not reported twice.
    if (body->enabled == enabled) return true;
    body->enabled = enabled;
    _sync_membership(*body);
    // Runs after the area has left the collision world and empties its inside list. Bodies still
    // there when it is enabled again are therefore reported as entering at the next update.
    if (!enabled && body->kind == BodyKind::AREA) _report_all_exited(*body);
    return true;
}

bool PhysicsWorld::set_placement(BodyId id, const Placement& placement) {
    PhysicsBody* body = _find(id);
    if (!body || !is_finite(placement.position)) return false;
    btTransform t = to_bt(placement);
    if (body->soup) t.setBasis(btMatrix3x3::getIdentity());  // a triangle body only moves
    body->object.setWorldTransform(t);
    // The broadphase tree stores a bounding box per object, and queries would keep looking at the
    // old place without this. A body outside the world gets its box when it is added.
    if (body->in_world) _world->updateSingleAabb(&body->object);
    return true;
}

bool PhysicsWorld::set_layer(BodyId id, LayerBits layer) {
    PhysicsBody* body = _find(id);
    if (!body) return false;
    body->layer = layer;
    return true;
}

// Setting an area's mask to 0 empties it at the next update_areas(), which reports an exit for
// each body inside.
bool PhysicsWorld::set_mask(BodyId id, LayerBits mask) {
    PhysicsBody* body = _find(id);
    if (!body) return false;
    body->mask = mask;
    return true;
}

bool PhysicsWorld::contains(BodyId id) const { return _find(id) != nullptr; }

std::optional<BodyKind> PhysicsWorld::kind(BodyId id) const {
    const PhysicsBody* body = _find(id);
    return body ? std::optional<BodyKind>(body->kind) : std::nullopt;
}

void* PhysicsWorld::user(BodyId id) const {
    const PhysicsBody* body = _find(id);
    return body ? body->user : nullptr;
}

LayerBits PhysicsWorld::layer(BodyId id) const {
    const PhysicsBody* body = _find(id);
    return body ? body->layer : 0;
}

LayerBits PhysicsWorld::mask(BodyId id) const {
    const PhysicsBody* body = _find(id);
    return body ? body->mask : 0;
}

bool PhysicsWorld::is_enabled(BodyId id) const {
    const PhysicsBody* body = _find(id);
    return body && body->enabled;
}

// True for a soup with triangles even before its search tree exists; is_shape_built() tells
// whether the tree is there.
bool PhysicsWorld::has_shape(BodyId id) const {
    const PhysicsBody* body = _find(id);
    if (!body) return false;
    return body->soup ? body->soup->triangle_count() > 0 : body->shape != nullptr;
}

bool PhysicsWorld::is_shape_built(BodyId id) const {
    const PhysicsBody* body = _find(id);
    if (!body) return false;
    return body->soup ? body->soup->is_built() : body->shape != nullptr;
}

std::optional<Placement> PhysicsWorld::placement(BodyId id) const {
    const PhysicsBody* body = _find(id);
    if (!body) return std::nullopt;
    return from_bt(body->object.getWorldTransform());
}

std::optional<RayHit> PhysicsWorld::ray_cast(const glm::dvec3& from, const glm::dvec3& to,
                                             const QueryFilter& filter) const {
    if (!is_finite(from) || !is_finite(to)) return std::nullopt;
    // The length is needed as a divisor below, so a ray of zero length is turned away here.
    const double length = glm::length(to - from);
    if (!(length > 0.0)) return std::nullopt;
    const btVector3 bt_from = to_bt(from), bt_to = to_bt(to);
    NearestRayCallback cb(filter);
    _world->rayTest(bt_from, bt_to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const PhysicsBody* body = PhysicsBody::of(cb.m_collisionObject);
    if (!body) return std::nullopt;
    RayHit hit;
    hit.body = body->id;
    hit.kind = body->kind;
    hit.user = body->user;
    // The fraction runs from 0 at the start to 1 at the end: a 10 m ray with fraction 0.25 hit at
    // 2.5 m.
    hit.distance = length * double(cb.m_closestHitFraction);
    hit.position = from + (to - from) * double(cb.m_closestHitFraction);
    // If the reported normal is unusable, the direction back towards the ray's start stands in, so
    // the result is still a unit vector.
    hit.normal = normalized_or(from_bt(cb.normal_world), -(to - from) / length);
    return hit;
}

std::vector<OverlapHit> PhysicsWorld::overlap_box(const Placement& placement, const glm::dvec3& half_extents,
                                                  const QueryFilter& filter, int max_results) const {
    std::vector<OverlapHit> out;
    if (max_results <= 0 || !is_finite(placement.position) || !is_finite(half_extents)) return out;
    btBoxShape shape(to_bt(safe_half_extents(half_extents)));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(to_bt(placement));
    ContactCollector cb(filter, &probe);
    _world->contactTest(&probe, cb);
    std::vector<BodyId> ids;
    // One body can give many contacts, so ids are collected without duplicates. Only a negative
    // distance, a real overlap, counts; surfaces that just touch do not.
    for (const auto& c : cb.contacts)
        if (c.distance < 0) insert_sorted(ids, c.body->id);
    for (BodyId id : ids) {
        // The ids are in ascending order, so a limit keeps the lowest ids, not the nearest bodies.
        if (int(out.size()) >= max_results) break;
        const PhysicsBody* body = _find(id);
        out.push_back({id, body->kind, body->user});
    }
    return out;
}

// Sweeps the body's shape between two given points without moving the body. Its stored transform
// supplies only the orientation, and the caller's filter, not the body's own mask, decides what
// can be hit.
std::optional<SweepHit> PhysicsWorld::sweep_body(BodyId id, const glm::dvec3& from, const glm::dvec3& to,
                                                 const QueryFilter& filter) const {
    const PhysicsBody* body = _find(id);
    // Triangle bodies keep their geometry in the soup and have no shape here, so they cannot be
    // swept. The convex test also makes the cast below valid.
    if (!body || !body->shape || !body->shape->isConvex()) return std::nullopt;
    if (!is_finite(from) || !is_finite(to) || from == to) return std::nullopt;
    QueryFilter own = filter;
    // The body is usually in the world itself and would otherwise be hit at its own start
    // position.
    own.exclude.push_back(id);
    const btMatrix3x3& basis = body->object.getWorldTransform().getBasis();
    const btTransform bt_from(basis, to_bt(from)), bt_to(basis, to_bt(to));
    BlockingSweepCallback cb(own, bt_from.getOrigin(), bt_to.getOrigin() - bt_from.getOrigin());
    _world->convexSweepTest(static_cast<const btConvexShape*>(body->shape.get()), bt_from, bt_to, cb);
    if (!cb.hit_object) return std::nullopt;
    const PhysicsBody* other = PhysicsBody::of(cb.hit_object);
    if (!other) return std::nullopt;
    SweepHit hit;
    hit.body = other->id;
    hit.fraction = std::clamp(double(cb.m_closestHitFraction), 0.0, 1.0);
    hit.normal = from_bt(cb.normal_world);
    hit.point = from_bt(cb.point_world);
    return hit;
}

// Returns one entry per contact point, so a body can appear several times, unlike in
// overlap_box().
std::vector<BodyContact> PhysicsWorld::body_contacts(BodyId id, const QueryFilter& filter, double within) const {
    std::vector<BodyContact> out;
    const PhysicsBody* body = _find(id);
    if (!body || !body->shape) return out;
    QueryFilter own = filter;
    own.exclude.push_back(id);
    ContactCollector cb(own, &body->object);
    // Bullet's default threshold of 0 would leave out surfaces that are near but not touching;
    // raising it brings in gaps up to the given distance.
    cb.m_closestDistanceThreshold = btScalar(std::isfinite(within) ? std::max(0.0, within) : 0.0);
    _world->contactTest(const_cast<btCollisionObject*>(&body->object), cb);
    for (const auto& c : cb.contacts) {
        // With a negative limit the threshold is 0 and this line does the selecting: -0.01 keeps
        // only overlaps at least 0.01 deep.
        if (double(c.distance) > within) continue;
        const glm::dvec3 n = from_bt(c.normal);
        // A zero or NaN normal fails this test and is dropped, as it could not be normalised.
        if (!(glm::length(n) > 0.5)) continue;
        out.push_back({c.body->id, glm::normalize(n), double(c.distance)});
    }
    return out;
}

std::vector<BodyId> PhysicsWorld::_overlapping(const PhysicsBody& area) const {
    // The default filter does not ask for areas, so one area does not report another.
    QueryFilter filter;
    filter.mask = area.mask;
    filter.exclude.push_back(area.id);
    ContactCollector cb(filter, &area.object);
    _world->contactTest(const_cast<btCollisionObject*>(&area.object), cb);
    std::vector<BodyId> ids;
    for (const auto& c : cb.contacts)
        if (c.distance < 0) insert_sorted(ids, c.body->id);
    return ids;
}

// Two passes: the first only compares and queues, because a slot that adds or removes bodies would
// disturb the loop over the map. With {2, 5} inside before and {5, 7} now, it queues an exit for 2
// and an entry for 7.
std::vector<AreaEvent> PhysicsWorld::update_areas() {
    std::vector<AreaEvent> pending;
    for (const auto& [id, area] : _bodies) {
        if (area->kind != BodyKind::AREA) continue;
        std::vector<BodyId> now;
        // An area with mask 0 gets an empty list without a test, so whatever it held before is
        // queued as exits.
        if (area->in_world && area->mask != 0) now = _overlapping(*area);
        for (BodyId b : area->inside)
            if (!std::binary_search(now.begin(), now.end(), b)) pending.push_back({id, b, false});
        for (BodyId b : now)
            if (!std::binary_search(area->inside.begin(), area->inside.end(), b)) pending.push_back({id, b, true});
    }
    // The inside lists change as each event goes out, so an area removed by a
    // slot reports exactly the entries it already announced.
    std::vector<AreaEvent> delivered;
    for (const AreaEvent& e : pending) {
        // Looked up afresh for each event, since an earlier slot may have removed or disabled the
        // area; its remaining events are then dropped.
        PhysicsBody* area = _find(e.area);
        if (!area || !area->enabled) continue;
        if (e.entered) {
            // The list is updated before the signal, so a slot calling bodies_in_area() already
            // sees the new state. The area pointer must not be used after the emit, as the slot
            // may free it.
            insert_sorted(area->inside, e.body);
            delivered.push_back(e);
            area_body_entered.emit(e.area, e.body);
        } else {
            erase_sorted(area->inside, e.body);
            delivered.push_back(e);
            area_body_exited.emit(e.area, e.body);
        }
    }
    return delivered;
}

// Gives the bodies as of the last events delivered, not a fresh test; an unknown id gives an empty
// list.
std::vector<BodyId> PhysicsWorld::bodies_in_area(BodyId area) const {
    const PhysicsBody* body = _find(area);
    return body ? body->inside : std::vector<BodyId>{};
}

}  // namespace engine
