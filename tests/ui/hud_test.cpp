/*
 * Follows one notice from notify through the drawn text to its replacement and expiry, stepping
 * the tree at 60 frames a second.
 */
#include "ui/hud.h"

#include <gtest/gtest.h>

#include "engine/render/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"
#include "hud_test_seam.h"

TEST(Hud, notice_is_drawn_replaced_and_gone_after_its_time) {
    engine::SceneTree tree;
    auto* hud = static_cast<HUD*>(tree.root()->add_child(std::make_unique<HUD>()));
    engine::Label* canvas = HudTestSeam::notice(*hud);
    ASSERT_NE(canvas, nullptr);
    hud->notify("Сумка полна");
    hud->update_layout();
    EXPECT_EQ(hud->notice(), "Сумка полна");
    bool text = false;
    for (const auto& c : canvas->commands())
        if (c.kind == engine::CanvasCommand::Kind::Text) text = c.text == "Сумка полна";
    EXPECT_TRUE(text) << "the notice must reach the screen (font from the resource folder)";
    // A short notice stays 4 s (characters, not bytes, count).
    EXPECT_DOUBLE_EQ(hud_notice_seconds("Сумка полна"), 4.0);
    // The Russian text above has 11 characters but 21 bytes, while here both counts are 400.
    EXPECT_DOUBLE_EQ(hud_notice_seconds(std::string(400, 'x')), 16.0);
    for (int k = 0; k < 3 * 60; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(hud->notice(), "Сумка полна");
    hud->notify("Игра сохранена");  // replaces at once, with a fresh time
    // The first notice would have run out by now, 6 s after it appeared. The second is only 3 s
    // old.
    for (int k = 0; k < 3 * 60; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(hud->notice(), "Игра сохранена");
    // 5 s after the second notice, past its 4 s.
    for (int k = 0; k < 2 * 60; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(hud->notice(), "");
    EXPECT_FALSE(canvas->visible);
    EXPECT_EQ(hud->notice_count(), 2);
}
