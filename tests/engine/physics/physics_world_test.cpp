/*
 * Checks what a physics world reports about its bodies: ray hits, box overlaps, the life of
 * triangle bodies and the entries and exits of areas. Queries take a filter of layers, excluded
 * ids and kinds, and answer from the current placement of the bodies. Triangle bodies build their
 * search tree when they are enabled, so tests read the shape state separately from the hits. Area
 * events come mainly from update_areas(), which compares who is inside now with what was reported
 * before, returns the changes and sends them as signals; removing or disabling an area sends its
 * exits straight away.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/physics/triangle_soup.h"

#include "engine/physics/physics_fixtures.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

// Filters for case tables, spelled out in full.
constexpr int BODIES = 1, AREAS = 2;
// kinds is a set of bits, so BODIES | AREAS = 3 switches on both flags and 0 would switch off
// both. The values are passed by position and depend on the order of QueryFilter's members.
QueryFilter filter(LayerBits mask, std::vector<BodyId> exclude, int kinds) {
    return QueryFilter{mask, std::move(exclude), (kinds & BODIES) != 0, (kinds & AREAS) != 0};
}

// A floor of triangles at y = 0, a box standing on it and a sphere area above
// it, each on its own layer.
struct RayScene {
    // The world comes first because the bodies below are created in it while the scene
    // initialises. The tags matter by address, not value: bodies keep pointers to them, so a
    // copied or moved scene would still point into the old one.
    PhysicsWorld world;
    int floor_tag = 0, box_tag = 0, area_tag = 0;
    BodyId floor = world.add_triangle_soup(soup(flat_floor(10.0)));
    BodyId box = world.add_box({.placement = {{0, 1, 0}}, .half_extents = {0.5, 1, 0.5},
                                .layer = layer_bit(2), .user = &box_tag});
    // With a mask of 0 the area watches nothing, yet its layer still lets queries find it.
    BodyId area = world.add_area({.placement = {{0, 3, 0}}, .radius = 0.5, .layer = layer_bit(10),
                                  .mask = 0, .user = &area_tag});
};

}  // namespace

TEST(PhysicsRay, first_hit_has_position_normal_and_body) {
    RayScene s;
    // The wanted normal faces back against the ray, so the same floor gives +y from above and -y
    // from below: its triangles are hit from both sides.
    struct Case { const char* name; glm::dvec3 from, to; BodyId want; glm::dvec3 position, normal; };
    const Case cases[] = {
        {"down onto the floor", {5, 2, 5}, {5, -2, 5}, s.floor, {5, 0, 5}, {0, 1, 0}},
        {"up into the floor's underside", {5, -2, 5}, {5, 2, 5}, s.floor, {5, 0, 5}, {0, -1, 0}},
        {"sideways into the box", {-3, 1, 0}, {3, 1, 0}, s.box, {-0.5, 1, 0}, {-1, 0, 0}},
        {"down onto the box top", {0, 5, 0.2}, {0, -5, 0.2}, s.box, {0, 2, 0.2}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = s.world.ray_cast(c.from, c.to);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, c.want);
        EXPECT_NEAR(glm::length(hit->position - c.position), 0.0, 1e-4);
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0, 1e-5);
        // The distance is in metres from the start of the ray, not a fraction of its length: from
        // y = 5 to the box top at y = 2 it is 3.
        EXPECT_NEAR(hit->distance, glm::length(c.position - c.from), 1e-4);
    }
    // The line also crosses the area between y = 3.5 and 2.5, but the default filter leaves areas
    // out, so the box is the first hit.
    const auto hit = s.world.ray_cast({0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &s.box_tag);
    EXPECT_EQ(hit->kind, BodyKind::STATIC);
    EXPECT_FALSE(s.world.ray_cast({0, 5, 0}, {0, 4.8, 0})) << "a ray that ends short hits nothing";
}

TEST(PhysicsRay, exclude_list_mask_and_areas_decide_what_is_hit) {
    RayScene s;
    // On the way down the surfaces come at y = 3.5, 2 and 0, so taking one out of the filter must
    // reveal the next one below.
    const glm::dvec3 from{0, 6, 0}, to{0, -6, 0};  // through the area, the box, the floor
    struct Case { const char* name; QueryFilter filter; BodyId want; };
    const Case cases[] = {
        {"bodies only pass the area", filter(ALL_LAYERS, {}, BODIES), s.box},
        {"areas too", filter(ALL_LAYERS, {}, BODIES | AREAS), s.area},
        {"areas only", filter(ALL_LAYERS, {}, AREAS), s.area},
        {"box excluded", filter(ALL_LAYERS, {s.box}, BODIES), s.floor},
        {"box and floor excluded", filter(ALL_LAYERS, {s.floor, s.box}, BODIES), NO_BODY},
        {"mask without the box's layer", filter(layer_bit(1), {}, BODIES), s.floor},
        {"mask without the area's layer", filter(~layer_bit(10), {}, BODIES | AREAS), s.box},
        {"empty mask", filter(0, {}, BODIES | AREAS), NO_BODY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = s.world.ray_cast(from, to, c.filter);
        // A miss is turned into NO_BODY so that hits and misses fit in one table column.
        EXPECT_EQ(hit ? hit->body : NO_BODY, c.want);
    }
}

TEST(PhysicsRay, hits_turned_boxes_and_characters_where_they_are) {
    PhysicsWorld world;
    int mob_tag = 0;
    // A grave-like box turned 45° about y: its edge points at the ray.
    const double c = std::cos(PI / 4), sn = std::sin(PI / 4);
    // glm takes the matrix by columns, which are the box's own axes in world space.
    const BodyId grave = world.add_box({.placement = {{0, 0, 0}, glm::dmat3({c, 0, -sn}, {0, 1, 0}, {sn, 0, c})},
                                        .half_extents = {0.5, 0.5, 0.5}});
    const BodyId mob = world.add_character({.position = {0, 0, 5}, .radius = 0.4, .height = 1.6, .user = &mob_tag});
    const auto at_grave = world.ray_cast({-3, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(at_grave);
    EXPECT_EQ(at_grave->body, grave);
    // The corner lies 0.5 * √2 = 0.707 m from the centre, whereas a box whose rotation was ignored
    // would be hit at -0.5.
    EXPECT_NEAR(at_grave->position.x, -std::sqrt(0.5), 1e-3);
    const auto at_mob = world.ray_cast({-3, 0.7, 5}, {3, 0.7, 5});  // into the top cap
    ASSERT_TRUE(at_mob);
    EXPECT_EQ(at_mob->body, mob);
    EXPECT_EQ(at_mob->kind, BodyKind::CHARACTER);
    EXPECT_EQ(at_mob->user, &mob_tag);
    // The centre of the top cap is at y = 0.8 - 0.4 = 0.4, so the ray passes 0.3 m above it and
    // meets the sphere at √(0.16 - 0.09) = 0.265 m from the axis. A plain cylinder would give 0.4.
    EXPECT_NEAR(at_mob->position.x, -std::sqrt(0.4 * 0.4 - 0.3 * 0.3), 1e-3);
}

// Layers count from 1 to 32, so layer n is bit n - 1 and layer 10 gives 1 << 9 = 512. Numbers
// outside that range give 0, a mask that matches nothing, instead of a shift by an invalid amount.
TEST(PhysicsRay, layer_numbers_map_to_bits) {
    EXPECT_EQ(layer_bit(1), 1u);
    EXPECT_EQ(layer_bit(10), 512u);
    EXPECT_EQ(layer_bit(32), 0x80000000u);
    EXPECT_EQ(layer_bit(0), 0u);
    EXPECT_EQ(layer_bit(33), 0u);
}

TEST(PhysicsRay, degenerate_rays_hit_nothing) {
    RayScene s;
    const double nan = std::nan("");
    EXPECT_FALSE(s.world.ray_cast({1, 1, 1}, {1, 1, 1}));
    EXPECT_FALSE(s.world.ray_cast({nan, 1, 1}, {1, -1, 1}));
    // With a finite end point this ray would cross the floor at y = 0, so the miss comes from the
    // infinite coordinate.
    EXPECT_FALSE(s.world.ray_cast({1, 1, 1}, {1, -INFINITY, 1}));
}

TEST(PhysicsTriangleBody, disabled_body_is_not_hit_and_builds_its_tree_on_first_enable) {
    PhysicsWorld world;
    const BodyId floor = world.add_triangle_soup(soup(flat_floor(4.0), /*enabled=*/false));
    // Having a shape means having triangles; the tree over them is a separate state, and queries
    // need the body enabled as well.
    EXPECT_TRUE(world.has_shape(floor));
    EXPECT_FALSE(world.is_shape_built(floor)) << "no tree for a body nobody can touch yet";
    EXPECT_FALSE(world.ray_cast({0, 1, 0}, {0, -1, 0}));

    world.set_enabled(floor, true);
    EXPECT_TRUE(world.is_shape_built(floor));
    EXPECT_TRUE(world.ray_cast({0, 1, 0}, {0, -1, 0}));

    world.set_enabled(floor, false);
    EXPECT_FALSE(world.ray_cast({0, 1, 0}, {0, -1, 0}));
    // Widening the filter must not bring a disabled body back.
    EXPECT_FALSE(world.ray_cast({0, 1, 0}, {0, -1, 0}, {.hit_areas = true}));
    EXPECT_TRUE(world.is_shape_built(floor)) << "switching off keeps the tree";
    // The query box reaches from y = -0.4 to 0.4 and would cut the floor if it were enabled.
    EXPECT_TRUE(world.overlap_box({{0, 0, 0}}, {0.4, 0.4, 0.4}).empty());
}

TEST(PhysicsTriangleBody, new_triangles_replace_the_old_and_wait_for_the_next_enable) {
    PhysicsWorld world;
    const BodyId body = world.add_triangle_soup(soup(flat_floor(4.0, 0.0)));
    world.set_enabled(body, false);
    // Replacing the triangles drops the old tree even while the body is disabled. Otherwise the
    // next enable would find a tree and go on using the old floor.
    world.set_triangles(body, flat_floor(4.0, 2.0));
    EXPECT_FALSE(world.is_shape_built(body));
    world.set_enabled(body, true);
    const auto hit = world.ray_cast({1, 5, 1}, {1, -5, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 2.0, 1e-4);

    // While enabled the new tree is built at once.
    world.set_triangles(body, flat_floor(4.0, -1.0));
    EXPECT_TRUE(world.is_shape_built(body));
    // The ray comes from above, so a leftover of the floor at y = 2 would be hit first. Reaching
    // -1 shows that the old triangles are gone.
    EXPECT_NEAR(world.ray_cast({1, 5, 1}, {1, -5, 1})->position.y, -1.0, 1e-4);
}

TEST(PhysicsTriangleBody, takes_a_soup_built_on_another_thread) {
    PhysicsWorld world;
    // The body is enabled but has no triangles yet, as when a mesh is still being prepared
    // elsewhere.
    const BodyId body = world.add_triangle_soup(soup({}, /*enabled=*/true));
    EXPECT_FALSE(world.has_shape(body));
    auto built = std::make_unique<TriangleSoup>(flat_floor(4.0, 1.0), std::vector<int32_t>{});
    std::thread worker([&] { built->build(); });
    // The join must come before the soup is used here: it makes the worker's writes visible to
    // this thread, and a std::thread destroyed while still joinable ends the program.
    worker.join();
    EXPECT_TRUE(built->is_built());
    // Ownership passes to the world with this call and built is null afterwards, which is why
    // is_built() is read before it.
    EXPECT_TRUE(world.set_triangles(body, std::move(built)));
    EXPECT_TRUE(world.has_shape(body));
    EXPECT_NEAR(world.ray_cast({1, 5, 1}, {1, -5, 1})->position.y, 1.0, 1e-4);
    // A null soup is refused with false instead of being taken as a request to clear the body.
    EXPECT_FALSE(world.set_triangles(body, std::unique_ptr<TriangleSoup>()));
    EXPECT_FALSE(world.set_triangles(world.add_box({}), flat_floor(1.0))) << "a box has no triangles to replace";
}

TEST(PhysicsTriangleBody, vertices_are_relative_to_the_origin) {
    PhysicsWorld world;
    TriangleSoupDesc desc = soup(flat_floor(4.0));
    // Vertices are floats, and near 2200 neighbouring floats are 0.00024 m apart. Kept relative to
    // this double origin, they stay within a few metres of zero, where the spacing is below a
    // micrometre.
    desc.origin = {2000.0, 2200.0, -1000.0};  // planet scale: a chunk on a 3 km sphere
    world.add_triangle_soup(desc);
    // Relative to the origin the ray runs down at x = 1.25 and z = -0.5, from 1 m above the floor
    // to 1 m below it.
    const auto hit = world.ray_cast({2001.25, 2201.0, -1000.5}, {2001.25, 2199.0, -1000.5});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 2200.0, 1e-3);
}

TEST(PhysicsTriangleBody, bad_triangles_are_dropped_and_an_empty_soup_has_no_shape) {
    PhysicsWorld world;
    const float nan = std::nanf("");
    TriangleSoupDesc desc;
    desc.enabled = true;
    desc.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0},     // good
                     {5, 0, 5}, {5, 0, 6}, {nan, 0, 5},   // not finite
                     {9, 0, 9}, {9, 0, 9}, {9, 0, 9}};    // no area
    // Nine vertices make 0 to 8 the valid indices, so 99 must be rejected before it is used to
    // read a vertex. One bad triangle must not cost the body its good one.
    desc.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 99};  // the last one is out of range
    const BodyId body = world.add_triangle_soup(desc);
    EXPECT_TRUE(world.has_shape(body));
    EXPECT_TRUE(world.ray_cast({0.2, 1, 0.2}, {0.2, -1, 0.2}));
    EXPECT_FALSE(world.ray_cast({5.2, 1, 5.2}, {5.2, -1, 5.2}));

    // Enabled and having a shape are independent: this body stays enabled without a shape and can
    // take triangles later.
    const BodyId empty = world.add_triangle_soup({.enabled = true});
    EXPECT_FALSE(world.has_shape(empty));
    EXPECT_TRUE(world.is_enabled(empty));
    // The good triangle lies under this ray, so it is excluded; a hit could then come only from
    // the empty body.
    EXPECT_FALSE(world.ray_cast({0.2, 1, 0.2}, {0.2, -1, 0.2}, {.exclude = {body}}));
}

TEST(PhysicsBodies, removed_bodies_are_gone_and_ids_are_not_reused) {
    PhysicsWorld world;
    const BodyId a = world.add_box({.placement = {{0, 0, 0}}});
    EXPECT_TRUE(world.remove_body(a));
    EXPECT_FALSE(world.remove_body(a));
    EXPECT_FALSE(world.contains(a));
    EXPECT_FALSE(world.ray_cast({0, 5, 0}, {0, -5, 0}));
    const BodyId b = world.add_box({.placement = {{0, 0, 0}}});
    // The new box stands in the same place, but a holder of the old id must not reach it by
    // accident. The calls below check that the stale id fails quietly, with false or null.
    EXPECT_NE(a, b);
    EXPECT_FALSE(world.set_enabled(a, true));
    EXPECT_EQ(world.user(a), nullptr);
}

TEST(PhysicsOverlap, box_query_tells_which_cells_are_occupied) {
    PhysicsWorld world;
    int pod_tag = 0;
    // A crate filling the cell around (0.5, 0.5, 0.5) and a floor under everything.
    const BodyId crate = world.add_box({.placement = {{0.5, 0.5, 0.5}}, .half_extents = {0.5, 0.5, 0.5}, .user = &pod_tag});
    const BodyId floor = world.add_triangle_soup(soup(flat_floor(5.0)));
    const BodyId wall = world.add_box({.placement = {{0.5, 0.5, 3.5}}, .half_extents = {0.5, 0.5, 0.5},
                                       .layer = layer_bit(2)});
    // The half edge of 0.4 keeps the query 0.1 m inside its 1 m cell on each side. Neighbours that
    // merely share a face with the cell, and a floor right under it, are therefore not reported.
    const glm::dvec3 edge{0.4, 0.4, 0.4};  // a query of 0.8 m edge, as for a bed cell
    struct Case { const char* name; glm::dvec3 centre; QueryFilter filter; std::vector<BodyId> want; };
    const Case cases[] = {
        {"the crate's own cell", {0.5, 0.5, 0.5}, filter(ALL_LAYERS, {}, BODIES), {crate}},
        {"the cell beside it, faces 0.2 m apart", {1.5, 0.5, 0.5}, filter(ALL_LAYERS, {}, BODIES), {}},
        {"the cell above it", {0.5, 1.5, 0.5}, filter(ALL_LAYERS, {}, BODIES), {}},
        {"a cell half into the floor", {3.5, 0.2, 0.5}, filter(ALL_LAYERS, {}, BODIES), {floor}},
        {"crate excluded", {0.5, 0.5, 0.5}, filter(ALL_LAYERS, {crate}, BODIES), {}},
        {"wall on another layer, mask layer 1", {0.5, 0.5, 3.5}, filter(layer_bit(1), {}, BODIES), {}},
        {"wall on another layer, all layers", {0.5, 0.5, 3.5}, filter(ALL_LAYERS, {}, BODIES), {wall}},
        {"straddling crate and floor", {0.5, 0.1, 0.5}, filter(ALL_LAYERS, {}, BODIES), {crate, floor}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BodyId> got;
        for (const OverlapHit& h : world.overlap_box({c.centre}, edge, c.filter)) got.push_back(h.body);
        // The vectors are compared in order, so crate before floor is part of what is expected,
        // not just the set of bodies.
        EXPECT_EQ(got, c.want);
    }
    // The same query finds two bodies in the table above, so a single result shows that the limit
    // cuts the list.
    const auto hits = world.overlap_box({{0.5, 0.1, 0.5}}, edge, {}, /*max_results=*/1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, crate);
    EXPECT_EQ(hits[0].user, &pod_tag);
}

TEST(PhysicsOverlap, box_query_follows_its_basis) {
    PhysicsWorld world;
    // A thin post at x = 0.63..0.73: an axis box of half edge 0.5 around the origin
    // misses it, the same box turned 45° about y reaches 0.707 m along x.
    world.add_box({.placement = {{0.68, 0, 0}}, .half_extents = {0.05, 1, 0.05}});
    EXPECT_TRUE(world.overlap_box({{0, 0, 0}}, {0.5, 0.5, 0.5}).empty());
    const double c = std::cos(PI / 4), s = std::sin(PI / 4);
    // The columns are the turned axes: the local corner (0.5, y, 0.5) goes to x = 0.5c + 0.5s =
    // 0.707 and z = 0, inside the post's range of 0.63 to 0.73.
    const glm::dmat3 turned(glm::dvec3(c, 0, -s), glm::dvec3(0, 1, 0), glm::dvec3(s, 0, c));
    EXPECT_EQ(world.overlap_box({{0, 0, 0}, turned}, {0.5, 0.5, 0.5}).size(), 1u);
}

namespace {

// Records the signals in heard so that tests can compare them with the list returned by
// update_areas(). The slots capture this, so a scene must stay where it was built. The ladder
// covers x from -0.5 to 0.5 and the lamp x from 4 to 6, and the hero starts outside both at x =
// -3.
struct AreaScene {
    PhysicsWorld world;
    std::vector<AreaEvent> heard;
    BodyId ladder = world.add_area({.placement = {{0, 1, 0}}, .shape = AreaDesc::Shape::BOX,
                                    .half_extents = {0.5, 1, 0.5}, .mask = layer_bit(1)});
    BodyId lamp = world.add_area({.placement = {{5, 1, 0}}, .radius = 1.0, .mask = layer_bit(1)});
    BodyId hero = world.add_character({.position = {-3, 1, 0}});
    AreaScene() {
        world.area_body_entered.connect([this](BodyId a, BodyId b) { heard.push_back({a, b, true}); });
        world.area_body_exited.connect([this](BodyId a, BodyId b) { heard.push_back({a, b, false}); });
    }
    // Moving alone reports nothing; the change shows at the next update_areas().
    void move_hero(const glm::dvec3& p) { world.set_placement(hero, {p}); }
};

// Compares events field by field and in order, so the tests also fix the sequence in which events
// are sent. The size check comes first because the loop indexes b by the length of a.
bool same(const std::vector<AreaEvent>& a, const std::vector<AreaEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].area != b[i].area || a[i].body != b[i].body || a[i].entered != b[i].entered) return false;
    return true;
}

}  // namespace

TEST(PhysicsArea, reports_entered_once_and_exited_once) {
    AreaScene s;
    EXPECT_TRUE(s.world.update_areas().empty());
    s.move_hero({0.2, 1, 0});
    auto events = s.world.update_areas();
    EXPECT_TRUE(same(events, {{s.ladder, s.hero, true}}));
    EXPECT_TRUE(same(s.heard, events)) << "the signals carry the same events";
    EXPECT_EQ(s.world.bodies_in_area(s.ladder), std::vector<BodyId>{s.hero});
    EXPECT_TRUE(s.world.update_areas().empty()) << "staying inside is not news";

    s.move_hero({4.5, 1, 0});  // out of the ladder, into the lamp's sphere
    events = s.world.update_areas();
    // One move can cause several events in a single update, and the exit is expected before the
    // entry.
    EXPECT_TRUE(same(events, {{s.ladder, s.hero, false}, {s.lamp, s.hero, true}}));
    s.move_hero({9, 1, 0});
    EXPECT_TRUE(same(s.world.update_areas(), {{s.lamp, s.hero, false}}));
}

TEST(PhysicsArea, mask_decides_what_an_area_watches) {
    AreaScene s;
    // The hero stands inside the ladder's box from here on, so layer and mask alone decide whether
    // it is reported.
    s.world.set_layer(s.hero, layer_bit(3));
    s.move_hero({0, 1, 0});
    EXPECT_TRUE(s.world.update_areas().empty());
    s.world.set_mask(s.ladder, layer_bit(3));
    EXPECT_TRUE(same(s.world.update_areas(), {{s.ladder, s.hero, true}}));
    // A static body on a watched layer counts too, an area never does.
    s.world.set_mask(s.ladder, layer_bit(1));
    s.world.add_area({.placement = {{0, 1, 0}}, .radius = 0.3, .layer = layer_bit(1), .mask = 0});
    const BodyId crate = s.world.add_box({.placement = {{0, 0.5, 0}}, .half_extents = {0.2, 0.2, 0.2}});
    // The hero has not moved, but the changed mask no longer covers its layer 3, which counts as
    // leaving. The crate on the default layer comes in with the same update.
    EXPECT_TRUE(same(s.world.update_areas(), {{s.ladder, s.hero, false}, {s.ladder, crate, true}}));
}

TEST(PhysicsArea, every_reported_entry_gets_its_exit) {
    // at_once separates two paths. Taking away the area sends its exits inside that very call,
    // while changes to the body, or moving the area, are noticed at the next update.
    struct Case { const char* name; void (*change)(AreaScene&); bool at_once; };
    const Case cases[] = {
        {"area removed", [](AreaScene& s) { s.world.remove_body(s.ladder); }, true},
        {"area disabled", [](AreaScene& s) { s.world.set_enabled(s.ladder, false); }, true},
        {"body removed", [](AreaScene& s) { s.world.remove_body(s.hero); }, false},
        {"body disabled", [](AreaScene& s) { s.world.set_enabled(s.hero, false); }, false},
        {"area moved away", [](AreaScene& s) { s.world.set_placement(s.ladder, {{0, 50, 0}}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaScene s;
        const BodyId ladder = s.ladder, hero = s.hero;
        s.move_hero({0, 1, 0});
        s.world.update_areas();
        // Drops the recorded entry so that what follows in heard comes from the change alone.
        s.heard.clear();
        c.change(s);
        if (!c.at_once) s.world.update_areas();
        EXPECT_TRUE(same(s.heard, {{ladder, hero, false}}));
        s.heard.clear();
        s.world.update_areas();
        EXPECT_TRUE(s.heard.empty()) << "and only once";
    }
}

TEST(PhysicsArea, a_slot_may_remove_the_area_it_hears_from) {
    AreaScene s;
    const BodyId second = s.world.add_character({.position = {0.3, 1, 0.3}});
    // This slot is connected after the scene's own recorder, so the entry is recorded before the
    // removal triggers the exit. The removal runs while update_areas() is still sending events,
    // which must therefore check that the area still exists before announcing the next one.
    s.world.area_body_entered.connect([&](BodyId area, BodyId) { s.world.remove_body(area); });
    s.move_hero({0, 1, 0});
    s.world.update_areas();
    // The first entry removed the area: its exit follows at once, the second
    // body's entry is never announced, so nobody counts a zone that is gone.
    EXPECT_TRUE(same(s.heard, {{s.ladder, s.hero, true}, {s.ladder, s.hero, false}}));
    EXPECT_FALSE(s.world.contains(s.ladder));
    (void)second;
}
