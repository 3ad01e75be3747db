/*
 * Builds a Pod in a real scene tree, steps frames so that its model loads and its lid moves, then
 * checks the named nodes, the glow materials and the lid's angle.
 */
#include "props/bio_pod.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "props/prop_model.h"

TEST(PodModel, the_model_pod_glows_shows_its_screen_and_swings_its_lid_up_to_62_degrees) {
    engine::SceneTree tree;
    engine::Node* root = tree.set_current_scene(std::make_unique<engine::Node>("World"));
    auto* pod = root->make_child<Pod>();
    tree.frame(0.1);
    ASSERT_TRUE(pod->has_model());
    EXPECT_TRUE(pod->has_screen());
    ASSERT_NE(pod->lid(), nullptr);
    EXPECT_EQ(pod->lid()->name(), Pod::LID_NODE);
    // The strips and the lid's lamp wear their own glowing copies.
    for (const char* name : Pod::GLOW_NODES) {
        SCOPED_TRACE(name);
        auto* mesh = dynamic_cast<engine::MeshInstance3D*>(PropModel::find_named(pod, name));
        ASSERT_NE(mesh, nullptr);
        auto* glow = dynamic_cast<engine::StandardMaterial*>(mesh->surface_override_material(0).get());
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->emission, pod->glow_color());
    }
    // The height of the lid's own x axis is the sine of its tilt: 0 when closed, and sin 62° or
    // about 0.883 when fully open.
    const glm::vec3 along = pod->lid()->basis * glm::vec3(1, 0, 0);
    EXPECT_NEAR(along.y, 0.0f, 1e-5f);
    pod->open_lid();
    // The lid swings over several frames; 1.4 s is enough for it to reach its final angle.
    for (int k = 0; k < 14; ++k) tree.frame(0.1);
    const glm::vec3 open = pod->lid()->basis * glm::vec3(1, 0, 0);
    EXPECT_NEAR(double(open.y), std::sin(Pod::LID_OPEN_DEG * std::numbers::pi / 180.0), 1e-4);
}
