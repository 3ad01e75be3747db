/*
 * The hand's pose is computed from the swing's progress, with 0 and 1 at rest and 0.5 the furthest
 * point, and HandView applies it to nodes it adds under the camera. Each update shows either the
 * bare hand or the tool holder, never both.
 */
#include "player/hand_view.h"

#include <gtest/gtest.h>

#include "engine/render/node_3d.h"
#include "items/items.h"

// At the peak the holder has turned 55 degrees, from -20 to -75. The flag changes the hand's pitch
// there from -56 to 6.
TEST(HandView, one_swing_peaks_halfway_and_returns) {
    const HandView::Pose rest = HandView::pose(0.0, false);
    const HandView::Pose peak = HandView::pose(0.5, false);
    EXPECT_FLOAT_EQ(rest.holder_degrees.x, -20.0f);
    EXPECT_FLOAT_EQ(peak.holder_degrees.x, -75.0f);
    EXPECT_FLOAT_EQ(peak.holder_position.z, -0.54f);
    EXPECT_FLOAT_EQ(peak.hand_degrees.x, -56.0f);
    EXPECT_FLOAT_EQ(HandView::pose(0.5, true).hand_degrees.x, 6.0f);
    EXPECT_NEAR(HandView::pose(1.0, false).holder_degrees.x, -20.0f, 1e-4f);
}

TEST(HandView, the_hand_shows_unless_a_tool_model_is_held) {
    engine::Node3D camera("Camera");
    HandView view(camera);
    ASSERT_NE(camera.get_node("ToolHolder"), nullptr);
    ASSERT_NE(camera.get_node("Hand/HeldSprite"), nullptr);
    view.update(-1, 0.0, false);
    EXPECT_TRUE(view.hand()->visible);
    EXPECT_FALSE(view.holder()->visible);

    // Tools without a sprite get the fallback model; with one, the hand.
    for (const ToolRow& t : Items::tools()) {
        SCOPED_TRACE(t.tool);
        view.update(t.tool, 0.0, false);
        // An empty sprite path is what selects the model; otherwise shown_tool stays -1, as with
        // nothing held.
        const bool modelled = Items::sprite_path(t.tool).empty();
        EXPECT_EQ(view.shown_tool(), modelled ? t.tool : -1);
        EXPECT_EQ(view.holder()->visible, modelled);
        EXPECT_EQ(view.hand()->visible, !modelled);
    }
}
