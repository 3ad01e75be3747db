/*
 * Draws shots under a parent node and counts the named effect nodes that appear, then runs frames
 * until they are gone. ShotFx::plan is also checked alone for the pulse time and for bad input.
 */
#include "world/shot_fx.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/light_3d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace {
// Nodes already queued for deletion are left out, as they may still be among the children.
int named(const engine::Node& parent, const std::string& name) {
    int n = 0;
    for (engine::Node* c : parent.children()) n += c->name() == name && !c->is_queued_for_deletion();
    return n;
}
}  // namespace

TEST(ShotFx, short_shots_draw_nothing_and_only_long_ones_get_a_pulse) {
    struct Case {
        double length;
        bool hit;
        int beams, pulses, flashes, sparks;
    };
    const Case cases[] = {
        {0.04, true, 0, 0, 0, 0},   // shorter than 0.05 m: nothing, even on a hit
        {0.3, false, 1, 0, 0, 0},   // a beam without a pulse
        {0.3, true, 1, 0, 1, 1},
        {30.0, false, 1, 1, 0, 0},
        {30.0, true, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " m, hit " << c.hit);
        engine::Node parent("World");
        const glm::dvec3 from(0.0, 3000.0, 0.0), to = from + glm::dvec3(c.length, 0.0, 0.0);
        const ShotFx::Plan p = ShotFx::draw(parent, from, to, {0.35f, 0.85f, 1.0f}, c.hit);
        EXPECT_EQ(named(parent, "ShotBeam"), c.beams);
        EXPECT_EQ(named(parent, "ShotPulse"), c.pulses);
        EXPECT_EQ(named(parent, "ShotFlash"), c.flashes);
        EXPECT_EQ(named(parent, "ShotSparks"), c.sparks);
        EXPECT_EQ(p.beam, c.beams == 1);
    }
    // 160 m in 1 s is 160 m/s. At that speed 1 m would take 0.00625 s, so 0.05 s is a lower limit.
    EXPECT_DOUBLE_EQ(ShotFx::plan({0, 0, 0}, {160, 0, 0}, false).pulse_seconds, 1.0);
    EXPECT_DOUBLE_EQ(ShotFx::plan({0, 0, 0}, {1, 0, 0}, false).pulse_seconds, 0.05);
    // A NaN length must give no beam, even on a hit.
    EXPECT_FALSE(ShotFx::plan({0, 0, 0}, {NAN, 0, 0}, true).beam);
}

TEST(ShotFx, every_node_frees_itself) {
    engine::SceneTree tree;
    auto root = std::make_unique<engine::Node>("World");
    // The tree takes ownership below, so the raw pointer is kept for later use.
    engine::Node* world = root.get();
    tree.set_current_scene(std::move(root));
    ShotFx::draw(*world, {0.0, 3000.0, 0.0}, {40.0, 3000.0, 0.0}, {1.0f, 0.45f, 0.2f}, true);
    // One beam, pulse, flash and sparks node each: 40 m is long enough for a pulse, and the shot
    // hits.
    EXPECT_EQ(world->children().size(), 4u);
    // 30 frames are 0.5 s; the next 40 bring the total to about 1.17 s, past the life of the
    // sparks.
    for (int k = 0; k < 30; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(named(*world, "ShotBeam") + named(*world, "ShotPulse") + named(*world, "ShotFlash"), 0);
    for (int k = 0; k < 40; ++k) tree.frame(1.0 / 60.0);
    EXPECT_TRUE(world->children().empty()) << "the sparks go after 0.8 s";
}
