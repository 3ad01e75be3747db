/*
 * Checks how WorldHand and WorldReach read a World: which cells props or physics bodies fill,
 * where a block goes against a cube prop, which face a wire lies on, and what the prop ray
 * strikes. Props are found as children of the world by their cell and position, while bodies live
 * in its physics and point back to a prop through user. A test of both therefore has to set up the
 * node and its box and link them.
 */
#include "player/world_hand.h"
#include "player/world_reach.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "world/item_ids.h"
#include "planet/geom.h"
#include "props/placed_prop.h"
#include "structures/crashed_pod.h"
#include "world/world.h"

namespace {

constexpr int FACE = 4, I = 2176, J = 2176, Y = 70;

// The world owns the new prop; the returned pointer is only borrowed. Just item, cell and position
// are set here, so tests that need a box for the prop add it themselves.
PlacedProp* add_prop(World& w, int item, const BlockCell& cell) {
    auto* p = w.make_child<PlacedProp>();
    p->item = item;
    p->cell = cell;
    p->position = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    return p;
}

}  // namespace

TEST(WorldHand, props_hold_their_cells_tall_ones_the_cell_above_beds_both) {
    World w;
    WorldHand hand(w);
    add_prop(w, ItemIds::DOOR, {FACE, I, J, Y});
    add_prop(w, ItemIds::CHEST, {FACE, I + 2, J, Y});
    add_prop(w, ItemIds::COPPER_WIRE, {FACE, I + 4, J, Y});
    PlacedProp* bed = add_prop(w, ItemIds::BED, {FACE, I + 6, J, Y});
    // A bed lies across two cells: its position is on their shared edge.
    bed->position = (Geom::block_center(FACE, I + 6, J, Y) + Geom::block_center(FACE, I + 7, J, Y)) * 0.5;
    PlacedProp* going = add_prop(w, ItemIds::CHEST, {FACE, I + 9, J, Y});
    // A queued prop is still among the world's children until it is freed, yet its cell must
    // already count as empty.
    going->queue_free();
    add_prop(w, ItemIds::LADDER, {0, 0, 0, 0});  // placed without a cell

    struct Case {
        BlockCell cell;
        bool ignore_wires;
        bool held;
    };
    // The door holds Y and Y + 1 but not Y + 2, the chest only its own cell, and the bed I + 6 and
    // I + 7. The wire counts unless wires are ignored. The all-zero cell stands for no cell, so
    // the ladder there holds nothing.
    const Case cases[] = {
        {{FACE, I, J, Y}, false, true},          {{FACE, I, J, Y + 1}, false, true},
        {{FACE, I, J, Y + 2}, false, false},     {{FACE, I + 2, J, Y}, false, true},
        {{FACE, I + 2, J, Y + 1}, false, false}, {{FACE, I + 4, J, Y}, false, true},
        {{FACE, I + 4, J, Y}, true, false},      {{FACE, I + 6, J, Y}, false, true},
        {{FACE, I + 7, J, Y}, false, true},      {{FACE, I + 8, J, Y}, false, false},
        {{FACE, I + 9, J, Y}, false, false},     {{0, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.i - I << " " << c.cell.y - Y);
        EXPECT_EQ(hand.prop_occupies(c.cell, c.ignore_wires), c.held);
    }
}

TEST(WorldHand, only_foreign_static_bodies_fill_a_cell) {
    World w;
    WorldHand hand(w);
    const glm::dvec3 centre = Geom::block_center(FACE, I, J, Y);
    const glm::dvec3 far = Geom::block_center(FACE, I + 5, J, Y);
    EXPECT_FALSE(hand.body_in_cell(centre));

    PlacedProp* prop = add_prop(w, ItemIds::CHEST, {FACE, I, J, Y});
    engine::BoxBodyDesc box;
    box.placement.position = centre;
    box.half_extents = glm::dvec3(0.4);
    box.user = prop;
    w.physics().add_box(box);
    EXPECT_FALSE(hand.body_in_cell(centre));  // props fill cells by their own rule

    engine::CharacterDesc walker;
    walker.position = far;
    walker.up = glm::normalize(far);
    const engine::BodyId hero = w.physics().add_character(walker);
    EXPECT_FALSE(hand.body_in_cell(far));  // creatures and players never count

    engine::BoxBodyDesc pod;
    // The box centre is 0.5 m from the cell's centre and its half size is 0.6, so it covers that
    // centre however the box is turned relative to up.
    pod.placement.position = far + glm::normalize(far) * 0.5;
    pod.half_extents = glm::dvec3(0.6);
    const engine::BodyId pod_body = w.physics().add_box(pod);
    // The hero's body still stands in this cell, so the true result below has to come from the
    // pod's box.
    hand.set_hero_body(hero);
    EXPECT_TRUE(hand.body_in_cell(far));
    w.physics().set_layer(pod_body, engine::layer_bit(3));
    EXPECT_FALSE(hand.body_in_cell(far));  // layer 1 only
}

TEST(WorldHand, blocks_go_before_the_hit_face_of_a_cube_prop) {
    World w;
    const BlockCell cell{FACE, I, J, Y};
    const glm::dvec3 centre = Geom::block_center(FACE, I, J, Y);
    const auto axes = Geom::grid_axes(FACE, I + 0.5, J + 0.5);
    PlacedProp* furnace = add_prop(w, ItemIds::STOVE, cell);
    engine::BoxBodyDesc box;
    box.placement.position = centre;
    box.placement.basis = glm::dmat3(axes[0], axes[2], glm::cross(axes[0], axes[2]));
    box.half_extents = glm::dvec3(0.5);
    box.user = furnace;
    w.physics().add_box(box);

    WorldReach::Eye eye{centre - axes[0] * 3.0, axes[0]};
    // The lambda captures eye by reference, so moving eye.position later moves the ray without
    // building a new reach. Looking along +i, it enters through the face towards I - 1, which
    // gives prev.
    WorldReach reach(w, [&] { return eye; }, 6.0);
    const ViewTarget t = reach.cube_prop_aim();
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->block, cell);
    EXPECT_EQ(t->prev, (BlockCell{FACE, I - 1, J, Y}));

    furnace->item = ItemIds::CHEST;  // not a cube prop
    EXPECT_FALSE(reach.cube_prop_aim().has_value());
    furnace->item = ItemIds::STOVE;
    // The near face is half a metre before the centre, at 6.5 m, just past the 6 m reach.
    eye.position = centre - axes[0] * 7.0;  // out of reach
    EXPECT_FALSE(reach.cube_prop_aim().has_value());
}

TEST(WorldHand, a_wire_lies_on_the_face_its_mount_points_out_of) {
    World w;
    WorldHand hand(w);
    const BlockCell cell{FACE, I, J, Y};
    const auto axes = Geom::grid_axes(FACE, I + 0.5, J + 0.5);
    PlacedProp* side = add_prop(w, ItemIds::COPPER_WIRE, cell);
    side->wire_mount = axes[0];
    add_prop(w, ItemIds::COPPER_WIRE, {FACE, I + 1, J, Y});  // no mount: its position's up
    struct Case {
        BlockCell cell;
        glm::dvec3 mount;
        bool on;
    };
    // The tilted mounts are longer than one, and their dot product with axes[0] stays 1 in both
    // rows. Only a comparison that allows for length can accept 0.4 and refuse 0.55.
    const Case cases[] = {
        {cell, axes[0], true},
        {cell, axes[0] + axes[1] * 0.4, true},   // about 22 degrees off
        {cell, axes[0] + axes[1] * 0.55, false}, // about 29 degrees off
        {cell, axes[2], false},
        {{FACE, I + 1, J, Y}, axes[2], true},
        {{FACE, I + 2, J, Y}, axes[2], false},
    };
    for (const Case& c : cases) EXPECT_EQ(hand.wire_on_face(c.cell, c.mount), c.on);
}

TEST(WorldHand, the_prop_ray_finds_a_crashed_pod_and_ten_blows_take_it_apart) {
    World w;
    const glm::dvec3 centre = Geom::block_center(FACE, I, J, Y);
    const auto axes = Geom::grid_axes(FACE, I + 0.5, J + 0.5);
    auto* pod = w.make_child<CrashedPod>();
    pod->world = &w;
    pod->start(centre, axes[0], {}, 17);
    // Level with the hull's middle, 2 m from its side.
    const glm::dvec3 up = glm::normalize(centre), side = glm::dvec3(pod->basis[0]);
    WorldReach::Eye eye{centre + up * 0.3 - side * 3.0, side};
    WorldReach reach(w, [&] { return eye; }, 6.0);
    HandProp* found = reach.pod_in_reach();
    ASSERT_EQ(found, static_cast<HandProp*>(pod));
    EXPECT_EQ(found->prop_kind(), HandProp::Kind::CRASHED_POD);
    for (int k = 0; k < CrashedPod::HITS_TOTAL - 1; ++k) found->hit();
    EXPECT_FALSE(pod->taken_apart());
    // Outside a scene tree the last blow frees the wreck at once.
    found->hit();
    // The pod pointer dangles after the last blow, so the check searches the children by type and
    // does not touch it.
    const auto& kids = w.children();
    EXPECT_TRUE(std::none_of(kids.begin(), kids.end(), [](const engine::Node* n) { return dynamic_cast<const CrashedPod*>(n); }));
    EXPECT_EQ(reach.pod_in_reach(), nullptr);  // its collider went with it
}
