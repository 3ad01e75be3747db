// The game-over screen headless: the timeline applied to its texts, the
// other layers hidden and given back, the camera above the place of death,
// the report, the tune played once it is ready, and the way to the menu.
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_canvas.h"
#include "frontend/game_over.h"

namespace {

struct OverRig {
    engine::SceneTree tree;
    engine::NullAudio audio;
    engine::Node* game = nullptr;
    engine::UiCanvas* hud = nullptr;
    GameOver* screen = nullptr;
    int menus = 0;

    OverRig() {
        auto scene = std::make_unique<engine::Node>("Game");
        hud = scene->make_child<engine::UiCanvas>("HUD", 1);
        game = scene.get();
        tree.set_current_scene(std::move(scene));
    }
    void start() {
        screen = tree.root()->make_child<GameOver>();
        screen->links.camera_parent = game;
        screen->links.focus = {0.0, 3000.0, 0.0};
        screen->links.audio = &audio;
        screen->links.world_name = "Терра-1";
        screen->links.to_menu = [this] { ++menus; };
        engine::Json stats = engine::Json::object();
        stats["time"] = 61 * 60;
        stats["deaths"] = {{"Волк", 2}};
        screen->start("Капсулы нет. Печатать тело не из чего и негде.", "Волк", stats);
    }
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) tree.frame(0.05);
    }
};

}  // namespace

TEST(GameOverScreen, follows_its_timeline_and_opens_the_panel_at_7_5_s) {
    OverRig rig;
    rig.start();
    EXPECT_FALSE(rig.hud->visible);
    ASSERT_NE(rig.screen->camera(), nullptr);
    EXPECT_TRUE(rig.screen->camera()->is_current());
    // Without the hero's camera it starts 1.6 m above the place of death.
    EXPECT_NEAR(rig.screen->camera()->global_position().y, 3001.6f, 1e-3f);
    EXPECT_EQ(rig.screen->title_label()->modulate.a, 0.0f);

    rig.run(3.0);
    EXPECT_NEAR(rig.screen->title_label()->modulate.a, (3.0 - 2.5) / 1.5, 0.05);
    EXPECT_FALSE(rig.screen->panel_open());
    rig.run(5.0);
    EXPECT_TRUE(rig.screen->panel_open());
    ASSERT_NE(rig.screen->menu_button(), nullptr);
    // The camera has risen toward 9 m above and 7 m behind.
    EXPECT_GT(rig.screen->camera()->global_position().y, 3005.0f);

    const std::string report = rig.screen->report();
    EXPECT_NE(report.find("[b]Итоги мира «Терра-1»[/b]"), std::string::npos);
    EXPECT_NE(report.find("в игре 1 ч 1 мин"), std::string::npos);
    EXPECT_NE(report.find("Волк ×2"), std::string::npos);
}

TEST(GameOverScreen, plays_the_tune_once_ready_and_leaves_for_the_menu) {
    OverRig rig;
    rig.start();
    for (int k = 0; k < 400 && !rig.screen->tune_playing(); ++k) {
        rig.tree.frame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(rig.screen->tune_playing());
    rig.run(8.0);
    rig.screen->menu_button()->press();
    EXPECT_EQ(rig.menus, 1);
    EXPECT_TRUE(rig.hud->visible);
    rig.tree.frame(0.02);
    EXPECT_EQ(rig.tree.root()->find_child("GameOver"), nullptr);
}

TEST(GameOverScreen, leaving_before_the_tune_is_made_is_safe) {
    OverRig rig;
    rig.start();
    rig.screen->to_menu();
    rig.tree.frame(0.02);
    EXPECT_EQ(rig.menus, 1);
    EXPECT_EQ(rig.tree.root()->find_child("GameOver"), nullptr);
}
