/*
 * Shows a window onto one tall child by placing it at a negative offset and clipping. arrange()
 * measures the child and sets the scroll range; wheel, bar and code then change the offset through
 * set_scroll, and the next arrange() moves the child. The bar is drawn from the same offset and
 * range.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>

namespace engine {

Control* ScrollContainer::content() const {
    for (int i = 0; i < child_count(); ++i)
        if (Control* c = as_control(child(i)); c && c->visible) return c;
    return nullptr;
}

void ScrollContainer::set_scroll(float px) {
    // The range is the one from the last arrange(), so before the first layout any request ends up
    // at 0.
    px = std::clamp(px, 0.0f, _max_scroll);
    if (px == _scroll) return;
    _scroll = px;
    queue_redraw();
}

void ScrollContainer::arrange() {
    clip_rect = {{0, 0}, size()};
    Control* c = content();
    if (!c) return;
    c->placed_by_parent = true;
    const float w = size().x - BAR_W - 2;
    c->place({0, 0}, {w, 0});  // the width first: wrapped text needs it to know its height
    const float h = std::max(c->combined_min_size().y, size().y);
    const float before = _max_scroll;
    _max_scroll = std::max(h - size().y, 0.0f);
    // Content that became shorter pulls the offset back, so the view can't stay below its end.
    _scroll = std::clamp(_scroll, 0.0f, _max_scroll);
    c->place({0, -_scroll}, {w, h});
    if (_max_scroll != before) queue_redraw();
}

bool ScrollContainer::_gui_event(const InputEvent& e, glm::vec2 local) {
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed &&
        (e.button == MouseButton::WHEEL_UP || e.button == MouseButton::WHEEL_DOWN)) {
        // Refusing the wheel when nothing overflows lets UiCanvas offer it to a scroll area
        // further out.
        if (_max_scroll <= 0) return false;
        set_scroll(_scroll + (e.button == MouseButton::WHEEL_DOWN ? WHEEL_STEP : -WHEEL_STEP));
        return true;
    }
    const bool press = (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT) ||
                       e.type == InputEvent::Type::TOUCH;
    // This strip is the 10 pixels that arrange() keeps free of content.
    if (press && e.pressed && local.x >= size().x - BAR_W - 2 && _max_scroll > 0) {
        _bar_drag = true;
        return true;
    }
    if (press && !e.pressed && _bar_drag) {
        _bar_drag = false;
        return true;
    }
    if ((e.type == InputEvent::Type::MOUSE_MOTION || e.type == InputEvent::Type::DRAG) && _bar_drag) {
        // Bar motion is scaled by content height over area height. With an area of 100 and content
        // of 400, dragging 10 pixels scrolls 40.
        const float h = _max_scroll + size().y;
        set_scroll(_scroll + float(e.relative.y) * h / std::max(size().y, 1.0f));
        return true;
    }
    return false;
}

void ScrollContainer::_draw() {
    if (_max_scroll <= 0 || !show_bar) return;
    const float h = size().y, total = _max_scroll + h;
    // An area of 100 over content of 400 gives a bar of 25, and scrolled halfway (150 of 300) it
    // sits at 37.5. The floor of 20 keeps the bar easy to grab over long content.
    const float bar = std::max(h * h / total, 20.0f);
    const float y = (h - bar) * (_scroll / _max_scroll);
    draw_rect({{size().x - BAR_W, 0}, {BAR_W, h}}, {0.05f, 0.05f, 0.07f, 0.6f});
    draw_rect({{size().x - BAR_W, y}, {BAR_W, bar}}, {0.55f, 0.6f, 0.7f, 0.9f});
}

}  // namespace engine
