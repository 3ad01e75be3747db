/*
 * Steps the loading cover through its whole life in a live scene tree, watching its group to see
 * when it is gone.
 */
#include "frontend/loading_overlay.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"

TEST(LoadingOverlay, covers_then_fades_and_leaves_its_group) {
    engine::SceneTree tree;
    tree.set_current_scene(std::make_unique<engine::Node>("Game"));
    auto* cover = tree.current_scene()->make_child<LoadingOverlay>();
    EXPECT_EQ(tree.get_nodes_in_group(LoadingOverlay::GROUP).size(), 1u);
    const double dt = 1.0 / 60.0;
    for (int k = 0; k < 150; ++k) tree.frame(dt);  // 2.5 s
    EXPECT_NEAR(cover->cover().bar(), 50.0, 1.0);
    for (int k = 0; k < 170; ++k) tree.frame(dt);  // 5.33 s: fading
    ASSERT_EQ(tree.get_nodes_in_group(LoadingOverlay::GROUP).size(), 1u);
    EXPECT_LT(cover->cover().opacity(), 1.0);
    // 330 frames make 5.5 s, by when the cover has left; its pointer must not be used from here
    // on.
    for (int k = 0; k < 10; ++k) tree.frame(dt);
    EXPECT_TRUE(tree.get_nodes_in_group(LoadingOverlay::GROUP).empty());
}
