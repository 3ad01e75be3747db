// The boot scene: server and bot processes show nothing and never open the
// menu; a missing intro opens the menu at once; a key during the video opens
// it once; the video is fitted to cover the screen.
#include <memory>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/texture_rect.h"
#include "frontend/splash.h"

namespace {

// A video of a fixed frame size that ends after a number of seconds.
class StubVideo final : public engine::VideoPlayer {
public:
    explicit StubVideo(double length) : _length(length) {}
    bool open(const std::filesystem::path&) override { return true; }
    bool advance(double dt) override {
        _t += dt;
        if (_frame.empty()) _frame = engine::Image::from_rgba8(1280, 720, std::vector<uint8_t>(1280 * 720 * 4, 90));
        return true;
    }
    const engine::Image& frame() const override { return _frame; }
    glm::ivec2 frame_size() const override { return _frame.empty() ? glm::ivec2(0) : glm::ivec2(1280, 720); }
    bool finished() const override { return _t >= _length; }
    void stop() override { _t = _length; }

private:
    double _length, _t = 0.0;
    engine::Image _frame;
};

struct SplashRig {
    engine::Input input;  // outlives the tree, as in the game
    engine::SceneTree tree;
    Splash* splash = nullptr;
    int menus = 0;

    void boot(BootRole role, bool video_exists, double length = 3.0) {
        Splash::Links links;
        links.role = role;
        links.input = &input;
        links.open_menu = [this] { ++menus; };
        links.exists = [video_exists](std::string_view) { return video_exists; };
        links.make_player = [length] { return std::make_unique<StubVideo>(length); };
        auto s = std::make_unique<Splash>(std::move(links));
        s->viewport_size = {2400, 1080};
        splash = s.get();
        tree.set_current_scene(std::move(s));
        tree.frame(1.0 / 60.0);
    }
    void press_key() {
        input.push(engine::InputEvent::key_event(engine::Key::SPACE, true));
        input.push(engine::InputEvent::key_event(engine::Key::SPACE, false));
    }
};

}  // namespace

TEST(Splash, server_and_bot_processes_show_nothing_and_never_open_the_menu) {
    for (BootRole role : {BootRole::SERVER, BootRole::BOT}) {
        SplashRig rig;
        rig.boot(role, true);
        EXPECT_TRUE(rig.splash->switched());
        EXPECT_EQ(rig.splash->child_count(), 0);
        rig.press_key();
        rig.tree.frame(1.0);
        EXPECT_EQ(rig.menus, 0);
    }
}

TEST(Splash, a_missing_intro_opens_the_menu_at_once) {
    SplashRig rig;
    rig.boot(BootRole::PLAYER, false);
    EXPECT_EQ(rig.menus, 1);
    rig.press_key();
    EXPECT_EQ(rig.menus, 1);
}

TEST(Splash, a_key_skips_the_video_once_and_the_video_covers_the_screen) {
    SplashRig rig;
    rig.boot(BootRole::PLAYER, true);
    EXPECT_EQ(rig.menus, 0);
    rig.tree.frame(1.0 / 60.0);
    EXPECT_NEAR(rig.splash->fit().scale, 1.875, 1e-9);
    EXPECT_NEAR(rig.splash->fit().offset.y, -135.0, 1e-9);
    EXPECT_NEAR(rig.splash->video()->size().y, 1350.0f, 0.5f);
    rig.press_key();
    rig.press_key();
    EXPECT_EQ(rig.menus, 1);
}

TEST(Splash, the_end_of_the_last_video_opens_the_menu) {
    SplashRig rig;
    rig.boot(BootRole::PLAYER, true, 0.5);
    for (int k = 0; k < 60; ++k) rig.tree.frame(1.0 / 60.0);
    EXPECT_EQ(rig.menus, 1);
}
