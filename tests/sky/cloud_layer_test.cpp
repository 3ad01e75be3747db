/*
 * Drives a cloud layer by hand through its cover, look, flash and per-frame update, with a wall
 * clock the test controls. Mesh builds run on a worker, so the tests that need a result call
 * update to start one, finish_build to wait for it, and update again. They check when a build
 * starts, when none may start, and how the shell turns. No real time has to pass.
 */
#include "sky/cloud_layer.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/shader_material.h"
#include "planet/geom.h"

namespace {

struct Layer {
    CloudLayer layer;
    double now = 1.8e9;
    // The clock callback captures this object's address, so a Layer must stay where it was
    // constructed: a copy's callback would go on reading the first object's time.
    Layer() {
        layer.wall_clock = [this] { return now; };
        layer.setup(1337);
    }
};

// A fixed point 3002 m from the planet's centre, so repeated updates see a viewer who stands
// still.
glm::dvec3 viewer() { return Geom::direction(4, 2176, 2176) * 3002.0; }

}  // namespace

TEST(CloudLayer, cover_snaps_to_tenths_and_small_changes_do_nothing) {
    struct Row {
        double in, out;
    };
    // Input is rounded to the nearest tenth and held within 0 to 1: 0.12 gives 0.1, and 1.7 gives
    // 1.0. Each row gets a fresh layer, so an earlier cover cannot make a set look too small to
    // count.
    for (const Row& r : {Row{0.55, 0.6}, Row{0.12, 0.1}, Row{0.04, 0.0}, Row{1.7, 1.0}, Row{-2.0, 0.0}}) {
        CloudLayer c;
        c.set_cover(r.in);
        EXPECT_DOUBLE_EQ(c.cover(), r.out) << r.in;
    }
    // The starting 0.55 is off the grid, so the first set always takes.
    CloudLayer c;
    EXPECT_DOUBLE_EQ(c.cover(), 0.55);
    c.set_cover(0.5);
    EXPECT_DOUBLE_EQ(c.cover(), 0.5);
}

TEST(CloudLayer, builds_on_a_worker_and_applies_on_the_next_update) {
    Layer l;
    l.layer.set_cover(0.6);
    l.layer.update(0.016, viewer(), true);
    EXPECT_TRUE(l.layer.building());
    l.layer.finish_build();
    EXPECT_FALSE(l.layer.building());
    // This has to be an ASSERT, since the next line dereferences the mesh.
    ASSERT_TRUE(l.layer.mesh_node()->mesh);
    EXPECT_GT(l.layer.mesh_node()->mesh->primitive_count(), 100);
    l.layer.update(0.016, viewer(), true);
    EXPECT_TRUE(l.layer.mesh_node()->visible);
    EXPECT_FALSE(l.layer.mesh_node()->cast_shadow);
    // Standing still: no new build.
    EXPECT_EQ(l.layer.builds_started(), 1);
    // Hidden (a viewer high above): no builds, the mesh hidden, the turn goes on.
    l.layer.set_cover(0.9);
    // At 2.2 m/s on a 3300 m shell, 100 s is a turn of about 0.067 rad.
    l.now += 100.0;
    l.layer.update(0.016, viewer(), false);
    EXPECT_FALSE(l.layer.mesh_node()->visible);
    EXPECT_FALSE(l.layer.building());
    EXPECT_NE(glm::dmat3(l.layer.basis), CloudLayer::rotation_at(1.8e9));
    // Back in view with the new cover: rebuilt.
    l.layer.update(0.016, viewer(), true);
    EXPECT_TRUE(l.layer.building());
    EXPECT_EQ(l.layer.builds_started(), 2);
}

TEST(CloudLayer, cover_zero_hides_the_layer_and_starts_nothing) {
    Layer l;
    // 0.04 snaps to 0, so no build starts even though the update asks for a visible layer.
    l.layer.set_cover(0.04);
    l.layer.update(0.016, viewer(), true);
    EXPECT_FALSE(l.layer.building());
    EXPECT_FALSE(l.layer.mesh_node()->visible);
}

TEST(CloudLayer, the_shell_turns_at_the_wind_speed) {
    // 2.2 m/s at 3300 m: a point of the base shell moves 2.2 m in a second.
    const glm::dvec3 p = glm::normalize(glm::dvec3(1.0, 0.0, 0.0)) * 3300.0;
    const glm::dvec3 a = CloudLayer::rotation_at(1000.0) * p, b = CloudLayer::rotation_at(1001.0) * p;
    const glm::dvec3 axis = glm::normalize(CloudLayer::WIND_AXIS);
    // This is the point's distance from the axis as a share of the radius: 1 on the shell's
    // equator, 0 at a pole, where nothing moves. The distance measured is a chord, but over a 2.2
    // m step it is only about 4e-8 m shorter than the arc, well inside the tolerance.
    const double lever = glm::length(p - axis * glm::dot(p, axis)) / 3300.0;
    EXPECT_NEAR(glm::length(b - a), 2.2 * lever, 1e-6);
}

TEST(CloudLayer, flash_below_the_threshold_is_not_passed_and_look_mixes_grey_to_white) {
    Layer l;
    l.layer.set_flash(0.003);
    EXPECT_EQ(l.layer.flash(), 0.0);
    l.layer.set_flash(0.5);
    EXPECT_EQ(l.layer.flash(), 0.5);
    l.layer.set_look(0.0);
    // std::get_if returns null for a null pointer as well as for another type held, so the ASSERT
    // below covers both.
    const auto* tint = std::get_if<engine::ShaderColor>(l.layer.material()->param("tint"));
    ASSERT_TRUE(tint);
    EXPECT_NEAR(tint->rgba.x, 0.42f, 1e-6);
    EXPECT_NEAR(tint->rgba.z, 0.48f, 1e-6);
}

TEST(CloudLayer, a_build_that_finishes_after_leaving_is_waited_for_and_dropped) {
    // The layer lives on the heap so that the test can destroy it while its build still counts as
    // running.
    auto l = std::make_unique<Layer>();
    l->layer.set_cover(1.0);
    l->layer.update(0.016, viewer(), true);
    EXPECT_TRUE(l->layer.building());
    l.reset();  // waits for the worker; nothing touches the freed layer
    SUCCEED();
}
