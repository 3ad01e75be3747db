// The planet as a person sees it, read back from a hidden window: ground in
// the lower half, sky in the upper half, water drawn translucent over its bed.
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "world/chunk_pipeline.h"
#include "app/fly_scene.h"

TEST(WorldLookGl, draws_ground_below_and_sky_above_the_horizon) {
    engine::WindowConfig cfg;
    cfg.width = 320;
    cfg.height = 240;
    cfg.hidden = true;
    cfg.vsync = false;
    cfg.resizable = false;
    std::unique_ptr<engine::Window> window = engine::create_sdl_window(cfg);
    if (!window) {
        if (std::getenv("CI")) FAIL() << "CI must provide a display with OpenGL 3.3";
        GTEST_SKIP() << "no display with OpenGL 3.3 here";
    }
    std::unique_ptr<engine::Renderer> renderer = engine::create_renderer(window.get());
    renderer->settings.fixed_time = 0.0;
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>([](std::string_view key) -> std::optional<engine::KeyValue> {
        if (key == "render_distance") return int64_t(3);
        return std::nullopt;
    });
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    World& w = *game->world();
    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    game->camera()->place(spawn + up * 4.0, east);  // level gaze: horizon across the middle
    for (int n = 0; n < 20000 && (n < 3 || w.pending_count() > 0 || w.pipeline().pending_records() > 0); ++n) {
        tree.frame(1.0 / 60.0);
        if (w.pipeline().running_count() > 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_EQ(w.pending_count(), 0);
    window->poll_events();
    renderer->render(tree.root(), {320, 240});
    const engine::Image img = renderer->read_frame();
    ASSERT_EQ(img.width(), 320);
    // Ground: the bottom rows are not the sky's blue-white; sky: the top rows are.
    auto mean = [&](int y0, int y1) {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = 0; x < 320; x += 4, ++n) sum += glm::vec3(img.get_pixel(x, y));
        return sum / float(n);
    };
    const glm::vec3 top = mean(0, 30), bottom = mean(210, 240);
    EXPECT_GT(top.b, top.r);          // a blue sky
    EXPECT_GT(top.b, 0.45f);
    EXPECT_GT(glm::length(top - bottom), 0.15f) << "the ground looks like the sky: chunks not drawn";
    EXPECT_GT(renderer->stats().instances, 10);  // chunk surfaces in view
}
