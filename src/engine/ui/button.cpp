/*
 * Tracks hover and press state for a clickable control and draws its face and text to match. A
 * press sets _down, and the release that follows clears it and calls _activated() if the pointer
 * is still inside; press() reaches _activated() directly. Subclasses change what a click does by
 * overriding that one method. State setters return early when nothing changes, so that needless
 * redraws are not queued.
 */
#include "engine/ui/button.h"

#include <cmath>

namespace engine {

Button::Button(std::string name, std::string text) : Control(std::move(name)), _text(std::move(text)) {}

void Button::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    queue_redraw();
}

void Button::set_disabled(bool on) {
    if (on == disabled) return;
    disabled = on;
    // Forgets a press in progress, so a release after the button is enabled again does not count
    // as a click.
    _down = false;
    queue_redraw();
}

void Button::set_tint(glm::vec4 c) {
    if (c == tint) return;
    tint = c;
    queue_redraw();
}

void Button::press() {
    if (disabled) return;
    _activated();
}

void Button::hover_changed(bool hovered) {
    _hover = hovered;
    queue_redraw();
}

glm::vec2 Button::content_min_size() {
    const std::shared_ptr<Font>& f = used_font();
    if (!f || !f->valid() || _text.empty()) return {0, 0};
    // The padding leaves 8 pixels at each side and 4 above and below a centred text.
    return f->measure(_text, font_size) + glm::vec2(16, 8);
}

bool Button::_gui_event(const InputEvent& e, glm::vec2 local) {
    const bool is_press = (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT) ||
                          e.type == InputEvent::Type::TOUCH;
    if (!is_press) return false;
    // Swallows presses only; a release is reported as unused.
    if (disabled) return e.pressed;
    if (e.pressed) {
        _down = true;
        queue_redraw();
        button_down.emit();
        return true;
    }
    // A release counts only if the press began here, so dragging onto the button and letting go
    // does nothing.
    if (!_down) return false;
    _down = false;
    queue_redraw();
    button_up.emit();
    // The click comes after button_up. The far edges are excluded, as in Control::has_point().
    if (local.x >= 0 && local.y >= 0 && local.x < size().x && local.y < size().y) _activated();
    return true;
}

void Button::_draw() {
    if (!flat) {
        // Works on a copy, so tint and fading do not build up in the stored styles. Down wins over
        // hover.
        PanelStyle s = _down ? down_style : (_hover && !disabled) ? hover_style : normal;
        s.fill *= tint;
        s.border *= tint;
        if (disabled) s.fill.a *= 0.6f;
        Panel::draw_panel(*this, s, {{0, 0}, size()});
    }
    const std::shared_ptr<Font>& f = used_font();
    if (_text.empty() || !f || !f->valid()) return;
    const glm::vec2 m = f->measure(_text, font_size);
    // The shadow colour passed below takes its alpha from this one, so both fade together when
    // disabled.
    glm::vec4 c = text_color * tint;
    if (disabled) c.a *= 0.45f;
    glm::vec2 at = glm::floor((size() - m) * 0.5f);
    if (align_left) at.x = 10.0f;
    draw_string(f, at, _text, font_size, c, flat ? 2.0f : 0.0f,
                glm::vec4(0, 0, 0, 0.8f * c.a));
}

}  // namespace engine
