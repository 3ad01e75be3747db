/*
 * Turns pointer positions and arrow keys into a snapped value and draws the track, the filled part
 * and the grab. Input goes through set_value, which snaps, drops repeats, queues a redraw and then
 * signals. A press opens a drag, motion counts only while it lasts, and the release closes it.
 */
#include "engine/ui/h_slider.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float GRAB_W = 14.0f;
}

double HSlider::snap(double v) const {
    if (!std::isfinite(v)) v = min_value;
    const double lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    // Steps count from min_value, not from zero. The clamp comes last because rounding can pass
    // the end: from 0 to 1 in steps of 0.4, 1.0 rounds to 1.2 and is clamped back to 1.0.
    if (step > 0.0) v = min_value + std::round((v - min_value) / step) * step;
    return std::clamp(v, lo, hi);
}

void HSlider::set_value(double v, bool emit) {
    v = snap(v);
    if (v == _value) return;
    _value = v;
    queue_redraw();
    if (emit) value_changed.emit(_value);
}

double HSlider::value_at(float x) const {
    const float track = std::max(size().x - GRAB_W, 1.0f);
    // Half a grab width is taken off so that the grab's centre lands under the pointer. At width
    // 114 the track is 100, and x = 57 gives t = 0.5.
    const double t = std::clamp(double(x - GRAB_W * 0.5f) / double(track), 0.0, 1.0);
    return min_value + t * (max_value - min_value);
}

bool HSlider::_gui_event(const InputEvent& e, glm::vec2 local) {
    switch (e.type) {
        case InputEvent::Type::MOUSE_BUTTON:
        case InputEvent::Type::TOUCH:
            if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button != MouseButton::LEFT) return false;
            if (e.pressed) {
                _dragging = true;
                // Stored before the press moves the value, so a plain click on another step also
                // ends with drag_ended(true).
                _drag_start_value = _value;
                drag_started.emit();
                set_value(value_at(local.x), true);
                return true;
            }
            if (!_dragging) return false;
            _dragging = false;
            drag_ended.emit(_value != _drag_start_value);
            return true;
        case InputEvent::Type::MOUSE_MOTION:
        case InputEvent::Type::DRAG:
            if (!_dragging) return false;
            set_value(value_at(local.x), true);
            return true;
        case InputEvent::Type::KEY:
            if (!e.pressed || (e.key != Key::LEFT && e.key != Key::RIGHT)) return false;
            set_value(_value + (e.key == Key::RIGHT ? step : -step), true);
            return true;
        default:
            return false;
    }
}

void HSlider::_draw() {
    const float h = size().y;
    const float track = std::max(size().x - GRAB_W, 1.0f);
    const double span = max_value - min_value;
    // An empty range would divide by zero, so its grab rests at the left.
    const float t = span != 0.0 ? float((_value - min_value) / span) : 0.0f;
    draw_rect({{GRAB_W * 0.5f, h * 0.5f - 3}, {track, 6}}, {0.08f, 0.09f, 0.12f, 0.95f});
    draw_rect({{GRAB_W * 0.5f, h * 0.5f - 3}, {track * t, 6}}, {0.45f, 0.72f, 0.95f, 1.0f});
    const glm::vec4 grab = _dragging ? glm::vec4(1.0f) : glm::vec4(0.82f, 0.86f, 0.95f, 1.0f);
    draw_rect({{track * t, 2}, {GRAB_W, h - 4}}, grab);
}

}  // namespace engine
