/*
 * Builds a canvas under a scene tree's root and feeds it made-up input events, handing back what
 * gui_event answers. The tree owns the canvas and ui only borrows it, so tree has to be declared
 * first: ui's initializer uses it. Clicks, presses and wheel turns run a layout pass before the
 * event, so they hit current rects; motion, key and text events do not.
 */
#pragma once
// A UiCanvas in a scene tree with a 1280 x 720 viewport, and short hands for
// pointer events at screen points.
#include <memory>

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_canvas.h"

struct UiScene {
    engine::SceneTree tree;
    engine::UiCanvas* ui = static_cast<engine::UiCanvas*>(tree.root()->add_child(std::make_unique<engine::UiCanvas>()));

    template <class T, class... A>
    T* add(A&&... args) {
        return ui->make_child<T>(std::forward<A>(args)...);
    }
    void layout() { ui->update_layout(); }
    // Both answers are taken before the ||, so a consumed press cannot skip the release.
    bool click(glm::dvec2 at) {
        layout();
        const bool a = ui->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, true, at));
        const bool b = ui->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, false, at));
        return a || b;
    }
    bool press(glm::dvec2 at, bool down) {
        layout();
        return ui->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, down, at));
    }
    // Runs no layout: call layout() first if a rect has changed.
    bool move_to(glm::dvec2 at, glm::dvec2 rel = {0, 0}) { return ui->gui_event(engine::InputEvent::motion_event(rel, at)); }
    bool wheel(glm::dvec2 at, bool down) {
        layout();
        return ui->gui_event(
            engine::InputEvent::button_event(down ? engine::MouseButton::WHEEL_DOWN : engine::MouseButton::WHEEL_UP, true, at));
    }
    bool key(engine::Key k) { return ui->gui_event(engine::InputEvent::key_event(k, true)); }
    bool type(const std::string& text) { return ui->gui_event(engine::InputEvent::text_event(text)); }
};
