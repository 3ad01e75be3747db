/*
 * Checks where the respawn menu puts its buttons and who receives a click. The first test uses a
 * menu on its own and clicks at points taken from its rectangles. The second puts a HUD into a
 * scene tree and goes from the open menu to the wake button and then to the sleep veil.
 */
#include "ui/respawn_menu.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "ui/hud.h"
#include "ui/sleep_veil.h"

TEST(RespawnMenu, buttons_are_stacked_in_the_centre_and_a_click_chooses) {
    int chosen = -1;
    RespawnMenu m("t", "l", {"a", "b"}, [&](int k) { chosen = k; });
    const engine::Rect2 a = m.button_rect(0), b = m.button_rect(1);
    EXPECT_FLOAT_EQ(a.size.x, 520.0f);
    EXPECT_FLOAT_EQ(a.size.y, 64.0f);
    // Buttons 64 px high at a pitch of 74 px leave a gap of 10 px.
    EXPECT_FLOAT_EQ(b.position.y - a.position.y, 74.0f);
    EXPECT_FLOAT_EQ(a.position.x + a.size.x * 0.5f, 640.0f);
    EXPECT_FALSE(m.click({10.0, 10.0}));
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(m.click({640.0, b.position.y + 5.0}));
    EXPECT_EQ(chosen, 1);
}

TEST(HudRespawnMenu, the_hud_routes_clicks_to_the_menu_then_to_the_wake_button) {
    engine::SceneTree tree;
    HUD* hud = static_cast<HUD*>(tree.set_current_scene(std::make_unique<HUD>()));
    int chosen = -1, woken = 0;
    hud->on_wake = [&] { ++woken; };
    hud->open_respawn_menu("t", "l", {"a"}, [&](int k) {
        chosen = k;
        // The callback closes the menu from inside the menu's own click, so the HUD has to cope
        // with losing it before that call returns.
        hud->close_respawn_menu();
    });
    const engine::Rect2 r = hud->respawn_menu()->button_rect(0);
    EXPECT_TRUE(hud->click({r.position.x + 1.0, r.position.y + 1.0}));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(hud->respawn_menu(), nullptr);
    hud->show_wake_button(true);
    const engine::Rect2 w = hud->wake_button_rect();
    EXPECT_TRUE(hud->click({w.position.x + 5.0, w.position.y + 5.0}));
    EXPECT_EQ(woken, 1);
    hud->start_sleep(3.0);
    ASSERT_NE(hud->sleep_veil(), nullptr);
    EXPECT_TRUE(hud->sleep_veil()->shown());
}
