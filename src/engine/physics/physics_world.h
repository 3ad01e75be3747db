#pragma once
// The collision world: static bodies (triangle soups and boxes), trigger
// areas and character capsules, with ray, box and motion queries. No dynamics:
// nothing moves unless its owner moves it. Main thread only.
//
// Every body has a layer (the sets it is on) and, for areas and characters, a
// mask (the layers it watches or collides with). A query sees a body when the
// body's layer shares a bit with the query's mask.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/signal.h"

class btCollisionWorld;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btOverlappingPairCache;

namespace engine {

struct PhysicsBody;
class TriangleSoup;

// The first blocking contact of a body's shape moved along a straight line.
struct SweepHit {
    BodyId body = NO_BODY;
    double fraction = 0.0;    // of the motion, 0..1, at first touch
    glm::dvec3 normal{0.0};   // unit, facing the moving body
    glm::dvec3 point{0.0};
};

// One contact of a body's shape where it stands.
struct BodyContact {
    BodyId body = NO_BODY;
    glm::dvec3 normal{0.0};   // unit, from the other body towards this one
    double distance = 0.0;    // negative: overlapping by that much
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. Ids are never reused within one world.
    BodyId add_box(const BoxBodyDesc& desc);
    BodyId add_triangle_soup(TriangleSoupDesc desc);
    BodyId add_area(const AreaDesc& desc);
    BodyId add_character(const CharacterDesc& desc);  // CharacterBody makes its own
    // Removing an area reports every body inside it as exited, at once, so a
    // watcher that counted the entry always sees the exit.
    bool remove_body(BodyId id);

    // Replaces a triangle body's triangles. The tree is rebuilt now when the
    // body is enabled, else on its next enable.
    bool set_triangles(BodyId id, std::vector<glm::vec3> vertices, std::vector<int32_t> indices = {});
    // The same with a soup made (and perhaps built) elsewhere, e.g. on a worker.
    bool set_triangles(BodyId id, std::unique_ptr<TriangleSoup> soup);
    // A disabled body is invisible to every query and costs nothing; it keeps
    // its shape. Disabling an area reports its bodies as exited at once.
    bool set_enabled(BodyId id, bool enabled);
    bool set_placement(BodyId id, const Placement& placement);
    bool set_layer(BodyId id, LayerBits layer);
    bool set_mask(BodyId id, LayerBits mask);

    bool contains(BodyId id) const;
    std::optional<BodyKind> kind(BodyId id) const;
    void* user(BodyId id) const;
    LayerBits layer(BodyId id) const;
    LayerBits mask(BodyId id) const;
    bool is_enabled(BodyId id) const;
    // False for a triangle body without triangles: it can never be hit.
    bool has_shape(BodyId id) const;
    // Whether a triangle body's search tree exists (it is built on first enable).
    bool is_shape_built(BodyId id) const;
    std::optional<Placement> placement(BodyId id) const;
    int body_count() const { return int(_bodies.size()); }

    // Queries.
    std::optional<RayHit> ray_cast(const glm::dvec3& from, const glm::dvec3& to, const QueryFilter& filter = {}) const;
    // Bodies that overlap the box (touching is not overlapping), in id order,
    // at most max_results.
    std::vector<OverlapHit> overlap_box(const Placement& placement, const glm::dvec3& half_extents,
                                        const QueryFilter& filter = {}, int max_results = 32) const;
    // Moves `body`'s own shape (at its current orientation) from `from` to `to`
    // and returns the first surface that opposes the motion. The body itself is
    // never hit.
    std::optional<SweepHit> sweep_body(BodyId body, const glm::dvec3& from, const glm::dvec3& to,
                                       const QueryFilter& filter) const;
    // Contacts of `body`'s shape at its current placement, overlapping ones and
    // those within `within` metres.
    std::vector<BodyContact> body_contacts(BodyId body, const QueryFilter& filter, double within = 0.0) const;

    // Trigger areas: compares what each watching area overlaps with the last
    // update, emits the signals and returns the same events (per area in id
    // order: exits, then entries, each by body id). Call once per physics step.
    std::vector<AreaEvent> update_areas();
    std::vector<BodyId> bodies_in_area(BodyId area) const;
    Signal<BodyId, BodyId> area_body_entered;  // (area, body)
    Signal<BodyId, BodyId> area_body_exited;   // (area, body)

private:
    PhysicsBody* _find(BodyId id);
    const PhysicsBody* _find(BodyId id) const;
    BodyId _insert(std::unique_ptr<PhysicsBody> body);
    void _sync_membership(PhysicsBody& body);
    void _report_all_exited(PhysicsBody& area);
    std::vector<BodyId> _overlapping(const PhysicsBody& area) const;

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btOverlappingPairCache> _pair_cache;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btCollisionWorld> _world;
    std::map<BodyId, std::unique_ptr<PhysicsBody>> _bodies;
    BodyId _next_id = 1;
};

}  // namespace engine
