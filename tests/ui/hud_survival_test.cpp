#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "ui/hud.h"

TEST(HudSurvival, respawn_buttons_choose_and_the_wake_button_wakes) {
    engine::SceneTree tree;
    HUD* hud = static_cast<HUD*>(tree.set_current_scene(std::make_unique<HUD>()));
    tree.frame(1.0 / 60.0);
    int chosen = -1, woken = 0;
    hud->on_wake = [&] { ++woken; };
    ASSERT_TRUE(hud->open_respawn_menu("Вы погибли. В какой капсуле напечатать новое тело?",
                                       "Вещи остались на месте гибели", {"a", "b"}, [&](int k) {
                                           chosen = k;
                                           hud->close_respawn_menu();
                                       }));
    ASSERT_EQ(hud->respawn_buttons().size(), 2u);
    EXPECT_EQ(hud->respawn_buttons()[1]->text(), "b");
    EXPECT_GE(hud->respawn_buttons()[0]->min_size.x, 520.0f);
    hud->respawn_buttons()[1]->press();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(hud->respawn_buttons().empty());
    tree.frame(1.0 / 60.0);

    ASSERT_NE(hud->wake_button(), nullptr);
    EXPECT_FALSE(hud->wake_button()->visible);
    hud->show_wake_button(true);
    EXPECT_TRUE(hud->wake_button()->visible);
    EXPECT_EQ(hud->wake_button()->text(), "Встать");
    hud->wake_button()->press();
    EXPECT_EQ(woken, 1);

    hud->start_sleep(3.0);
    EXPECT_TRUE(hud->sleep_veil().shown());
    for (int k = 0; k < 60; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(hud->sleep_veil().text(), "Z  z");
    for (int k = 0; k < 130; ++k) tree.frame(1.0 / 60.0);
    EXPECT_FALSE(hud->sleep_veil().shown());
}
