/*
 * Checks which lights the budget keeps lit and which of them cast shadows as the player moves. The
 * scene holds a walker in the "player" group and lamps in the budget's light group. Its frame step
 * advances the tree and then runs the budget, which writes visibility, shadows and fire range
 * straight onto the lights for the tests to read. Distances are measured from the walker, so
 * without one the budget makes no pass.
 */
#include "props/lamp_budget.h"

#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/light_3d.h"
#include "engine/scene/scene_tree.h"
#include "props/fire_flicker.h"
#include "world/fake_followed_body.h"

namespace {

struct LightScene {
    engine::SceneTree tree;
    engine::Node* root = nullptr;
    FakeFollowedBody* walker = nullptr;
    LampBudget budget;

    LightScene() {
        auto scene = std::make_unique<engine::Node>("Game");
        root = scene.get();
        tree.set_current_scene(std::move(scene));
    }
    void add_walker() {
        walker = root->make_child<FakeFollowedBody>();
        walker->pos = glm::dvec3(0.0);  // at the lamps' origin
        walker->add_to_group("player");
    }
    engine::OmniLight3D* light_at(double x) {
        auto* l = root->make_child<engine::OmniLight3D>();
        l->position = glm::vec3(float(x), 0.0f, 0.0f);
        l->add_to_group(LampBudget::LIGHT_GROUP);
        return l;
    }
    // One rendered frame that also runs the budget.
    void frame(double dt) {
        // The tree goes first because the budget makes at most one pass per tree frame; without a
        // new frame a further call does nothing.
        tree.frame(dt);
        budget.run_budget(tree, dt);
    }
};

}  // namespace

TEST(LightBudget, six_nearest_within_range_are_lit_and_the_farthest_swaps_in_within_a_period) {
    LightScene s;
    s.add_walker();
    std::vector<engine::OmniLight3D*> lights;
    for (int k = 0; k < 7; ++k) lights.push_back(s.light_at(2.0 + 3.0 * k));  // 2 .. 20 m
    s.frame(0.016);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(lights[size_t(k)]->visible) << k;
    EXPECT_FALSE(lights[6]->visible);
    // Shadows are scarcer than light: the four nearest cast them, while the fifth and sixth are
    // lit without.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(lights[size_t(k)]->shadow_enabled, k < 4) << k;

    // Walk to the far end: the nearest one drops out within 0.25 s.
    s.walker->pos = {22.0, 0.0, 0.0};
    double t = 0.0;
    while (!lights[6]->visible && t < 0.3) {
        s.frame(0.016);
        t += 0.016;
    }
    EXPECT_TRUE(lights[6]->visible);
    EXPECT_LE(t, 0.25 + 0.016 + 1e-9);  // the pass lands on the first frame past the period
    EXPECT_FALSE(lights[0]->visible);
}

TEST(LightBudget, a_light_exactly_at_the_range_is_dark_and_off_lights_stay_dark) {
    LightScene s;
    s.add_walker();
    // The range is exclusive: a lamp at precisely 26 m is already too far, though there are free
    // places in the budget.
    engine::OmniLight3D* edge = s.light_at(26.0);
    engine::OmniLight3D* off = s.light_at(1.0);
    off->add_to_group(LampBudget::OFF_GROUP);
    s.frame(0.016);
    EXPECT_FALSE(edge->visible);
    EXPECT_FALSE(off->visible);
}

TEST(LightBudget, without_shadows_no_light_casts_them_and_fire_lights_shrink_to_three_metres) {
    LightScene s;
    s.add_walker();
    s.budget.shadows = false;
    auto* fire = s.root->make_child<FireFlicker>(3);
    fire->position = {1.0f, 0.0f, 0.0f};
    s.frame(0.016);
    EXPECT_TRUE(fire->light()->visible);
    EXPECT_FALSE(fire->light()->shadow_enabled);
    EXPECT_FLOAT_EQ(fire->light()->range, 3.0f);
    s.budget.shadows = true;
    // Twenty frames make 0.32 s, longer than the 0.25 s period, so at least one pass sees the
    // changed setting.
    for (int n = 0; n < 20; ++n) s.frame(0.016);
    EXPECT_TRUE(fire->light()->shadow_enabled);
    EXPECT_FLOAT_EQ(fire->light()->range, 7.0f);
}

TEST(LightBudget, without_a_player_lights_keep_their_last_state_and_one_pass_a_frame) {
    LightScene s;
    engine::OmniLight3D* l = s.light_at(100.0);
    s.frame(0.5);
    // With nobody to measure from, the lamp keeps the visibility it was created with, even at 100
    // m.
    EXPECT_TRUE(l->visible);
    EXPECT_EQ(s.budget.passes(), 0);
    s.add_walker();
    s.frame(0.5);
    s.budget.run_budget(s.tree, 0.5);  // a second caller in the same frame does nothing
    EXPECT_EQ(s.budget.passes(), 1);
    EXPECT_FALSE(l->visible);
}

TEST(LightBudget, phones_shadow_only_two) {
    LightScene s;
    s.add_walker();
    s.budget.mobile = true;
    std::vector<engine::OmniLight3D*> lights;
    for (int k = 0; k < 4; ++k) lights.push_back(s.light_at(1.0 + k));
    s.frame(0.016);
    // The lamps stand at 1, 2, 3 and 4 m, so the limit falls between the second and the third.
    EXPECT_TRUE(lights[1]->shadow_enabled);
    EXPECT_FALSE(lights[2]->shadow_enabled);
}
