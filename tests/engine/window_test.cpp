// Opens a real window (Xvfb in CI), clears it to a known colour and reads the
// pixels back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/window.h"

TEST(Window, clears_to_a_known_colour) {
    engine::WindowConfig cfg;
    cfg.width = 320;
    cfg.height = 200;
    cfg.vsync = false;
    std::unique_ptr<engine::Window> w = engine::create_sdl_window(cfg);
    if (!w) {
        if (std::getenv("CI")) FAIL() << "CI must provide a display with OpenGL 3.3";
        GTEST_SKIP() << "no display with OpenGL 3.3 here";
    }
    w->poll_events();
    w->clear({1.0f, 0.5f, 0.0f, 1.0f});
    const std::vector<unsigned char> px = w->read_pixels();
    const glm::ivec2 s = w->size();
    ASSERT_EQ(px.size(), size_t(s.x) * size_t(s.y) * 4);
    for (size_t at : {size_t(0), px.size() / 2 - (px.size() / 2) % 4, px.size() - 4}) {
        EXPECT_EQ(px[at + 0], 255);
        EXPECT_NEAR(px[at + 1], 128, 1);
        EXPECT_EQ(px[at + 2], 0);
    }
}
