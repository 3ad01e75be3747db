#pragma once
// Drives a scene tree in real time: poll the window, run a frame of the tree,
// draw, present, and sleep to the frame-rate cap. Without a window (server,
// bot, tests) the same loop runs headless; it then needs a cap.
#include <functional>

#include "engine/scene/scene_tree.h"

namespace engine {

class Window;

struct MainLoopConfig {
    double max_fps = 0.0;             // 0 = uncapped (a windowed run with vsync)
    double max_frame_seconds = 0.25;  // a longer stall counts as this much time
    double clock_scale = 1.0;         // game seconds per real second (engine/core/test_clock.h)
};

class MainLoop {
public:
    MainLoop(SceneTree& tree, Window* window, MainLoopConfig config = {});

    // Called after the tree's frame, before the swap (the renderer draws here).
    void set_draw(std::function<void()> draw) { _draw = std::move(draw); }
    // Called when the window asks to close; the default quits the tree.
    void set_close_handler(std::function<void()> on_close) { _on_close = std::move(on_close); }
    void set_focus_handler(std::function<void(bool)> on_focus) { _on_focus = std::move(on_focus); }
    void set_max_fps(double fps) { _config.max_fps = fps; }

    // Runs until the tree quits; returns the tree's exit code.
    int run();
    // One iteration with an explicit delta (tests).
    void iterate(double delta_seconds);

private:
    SceneTree& _tree;
    Window* _window;
    MainLoopConfig _config;
    std::function<void()> _draw;
    std::function<void()> _on_close;
    std::function<void(bool)> _on_focus;
};

}  // namespace engine
