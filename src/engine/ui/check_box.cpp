/*
 * Keeps a ticked state on top of Button's click handling and draws a square, a tick and a text in
 * place of the button's face. Clicks and press() arrive at _activated(), which calls set_checked()
 * with signals on.
 */
#include "engine/ui/check_box.h"

namespace engine {

void CheckBox::set_checked(bool on, bool emit) {
    if (on == _checked) return;
    _checked = on;
    queue_redraw();
    // The state is already updated when listeners run. `pressed` is emitted here because the
    // _activated() override replaces the one in Button that did it.
    if (emit) {
        toggled.emit(on);
        pressed.emit();
    }
}

glm::vec2 CheckBox::content_min_size() {
    const std::shared_ptr<Font>& f = used_font();
    const float box = font_size + 6;
    if (!f || !f->valid()) return {box, box};
    const glm::vec2 m = f->measure(text(), font_size);
    // The square is font_size + 6, so 24 at the default 18, followed by a gap of 10. _draw() uses
    // the same numbers, and they must change together.
    return {box + 10 + m.x, std::max(box, m.y)};
}

void CheckBox::_draw() {
    const float box = font_size + 6;
    const float y = (size().y - box) * 0.5f;
    const glm::vec4 edge = is_hovered() ? glm::vec4(0.8f, 0.86f, 1.0f, 1.0f) : glm::vec4(0.55f, 0.6f, 0.7f, 1.0f);
    Panel::draw_panel(*this, PanelStyle{{0.08f, 0.09f, 0.12f, 0.95f}, edge * tint, 2.0f}, {{0, y}, {box, box}});
    const std::shared_ptr<Font>& f = used_font();
    // Without a usable font only the square is drawn, with no tick even when checked.
    if (!f || !f->valid()) return;
    if (_checked) {
        const glm::vec2 m = f->measure("✓", font_size);
        draw_string(f, {(box - m.x) * 0.5f, y + (box - m.y) * 0.5f}, "✓", font_size, {0.55f, 0.95f, 0.55f, 1.0f});
    }
    const glm::vec2 m = f->measure(text(), font_size);
    draw_string(f, {box + 10, (size().y - m.y) * 0.5f}, text(), font_size, text_color * tint);
}

}  // namespace engine
