/*
 * Drives the scene tree until it asks to quit; each pass polls events, steps the tree, draws and
 * swaps, in that order.
 */
#include "engine/scene/main_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/scene/window.h"

namespace engine {

MainLoop::MainLoop(SceneTree& tree, Window* window, MainLoopConfig config)
    : _tree(tree), _window(window), _config(config) {}

void MainLoop::iterate(double delta) {
    if (_window) {
        const WindowEvents ev = _window->poll_events();
        if (ev.focus_lost && _on_focus) _on_focus(false);
        if (ev.focus_gained && _on_focus) _on_focus(true);
        if (ev.close_requested) {
            // A close callback replaces the default quit, so the loop runs on until something
            // calls for a quit.
            if (_on_close) _on_close();
            else _tree.quit(0);
        }
    }
    // After a stall the time beyond the cap is dropped, not caught up later.
    _tree.frame(std::min(delta, _config.max_frame_seconds));
    if (_draw) _draw();
    if (_window) _window->swap();
}

int MainLoop::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!_tree.quit_requested()) {
        const auto frame_start = clock::now();
        const double delta = std::chrono::duration<double>(frame_start - last).count() * _config.clock_scale;
        last = frame_start;
        iterate(delta);
        if (_config.max_fps > 0.0) {
            const auto budget = std::chrono::duration<double>(1.0 / _config.max_fps);
            const auto spent = clock::now() - frame_start;
            // At max_fps 50 the budget is 20 ms, so a 15 ms frame sleeps 5.
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return _tree.exit_code();
}

}  // namespace engine
