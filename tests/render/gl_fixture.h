#pragma once
// A hidden window with a GL context and a GL renderer for readback tests,
// one per suite: opening and closing a GL window per test is slow, and the
// renderer's caches then get exercised across scenes. Without a display the
// tests skip, except under CI, where they fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

template <int Width, int Height>
class GlSuite : public ::testing::Test {
protected:
    static constexpr int W = Width;
    static constexpr int H = Height;

    static void SetUpTestSuite() {
        engine::WindowConfig cfg;
        cfg.width = W;
        cfg.height = H;
        cfg.vsync = false;
        cfg.hidden = true;
        cfg.resizable = false;
        window = engine::create_sdl_window(cfg);
        if (window) renderer = engine::create_renderer(window.get());
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }

    void SetUp() override {
        if (!window || !renderer || !renderer->has_gpu()) {
            if (std::getenv("CI")) FAIL() << "CI must provide a display with OpenGL 3.3";
            GTEST_SKIP() << "no display with OpenGL 3.3 here";
        }
        renderer->settings = engine::RenderSettings{};
        renderer->settings.fixed_time = 0.0;
    }

    // Renders root and returns the frame; saved under render_frames/ for a look.
    static engine::Image frame(engine::Node* root, const char* name) {
        window->poll_events();
        renderer->render(root, {W, H});
        engine::Image img = renderer->read_frame();
        std::filesystem::create_directories("render_frames");
        img.save_png(std::string("render_frames/") + name + ".png");
        return img;
    }

    static glm::ivec3 rgb(const engine::Image& img, int x, int y) {
        const glm::vec4 p = img.get_pixel(x, y);
        return glm::ivec3(glm::round(glm::vec3(p) * 255.0f));
    }

    static inline std::unique_ptr<engine::Window> window;
    static inline std::unique_ptr<engine::Renderer> renderer;
};

using GlFixture = GlSuite<320, 240>;
