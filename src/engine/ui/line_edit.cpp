#include "engine/ui/line_edit.h"

#include "engine/ui/panel.h"
#include "engine/ui/text_wrap.h"

namespace engine {

void LineEdit::set_text(std::string text) {
    if (max_length > 0 && count_code_points(text) > max_length) text = cut_code_points(text, max_length);
    if (text == _text) return;
    _text = std::move(text);
    queue_redraw();
}

void LineEdit::insert_text(std::string_view typed) {
    const std::string before = _text;
    set_text(_text + std::string(typed));
    if (_text != before) text_changed.emit(_text);
}

bool LineEdit::_gui_event(const InputEvent& e, glm::vec2 /*local*/) {
    if (e.type == InputEvent::Type::MOUSE_BUTTON || e.type == InputEvent::Type::TOUCH) return e.pressed;
    if (e.type == InputEvent::Type::TEXT) {
        // Control characters are keys of their own (Enter, Backspace).
        std::string typed;
        for (char c : e.text)
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed += c;
        if (!typed.empty()) insert_text(typed);
        return true;
    }
    if (e.type != InputEvent::Type::KEY) return false;
    // Esc stays the menu chain's, so that it can close the panel around the field.
    if (e.key == Key::ESCAPE) return false;
    // Every other key is the field's, up or down: a layout puts letters on
    // punctuation keys («б», «ж», «х»), and a key that fell through would
    // reach the game under the field.
    if (!e.pressed) return true;
    if (e.key == Key::ENTER) {
        text_submitted.emit(_text);
        return true;
    }
    if (e.key == Key::BACKSPACE) {
        if (_text.empty()) return true;
        size_t n = _text.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(_text[n]) & 0xC0) == 0x80) --n;
        _text.erase(n);
        queue_redraw();
        text_changed.emit(_text);
        return true;
    }
    // Letters arrive as text, after the keyboard layout; their key presses stay ours.
    return true;
}

void LineEdit::_draw() {
    const glm::vec4 edge = _focus ? glm::vec4(0.55f, 0.78f, 1.0f, 1.0f) : glm::vec4(0.4f, 0.44f, 0.52f, 1.0f);
    Panel::draw_panel(*this, PanelStyle{{0.05f, 0.06f, 0.08f, 0.95f}, edge, 2.0f}, {{0, 0}, size()});
    const std::shared_ptr<Font>& f = used_font();
    if (!f || !f->valid()) return;
    const bool empty = _text.empty();
    const std::string& shown = empty ? placeholder : _text;
    const float y = (size().y - f->line_height(font_size)) * 0.5f;
    if (!shown.empty())
        draw_string(f, {8, y}, shown, font_size, empty ? glm::vec4(0.6f, 0.62f, 0.68f, 0.8f) : glm::vec4(1.0f));
    if (_focus) {
        const float x = 8 + (empty ? 0.0f : f->measure(_text, font_size).x) + 1;
        draw_rect({{x, y + 2}, {2, f->line_height(font_size) - 4}}, {0.85f, 0.92f, 1.0f, 1.0f});
    }
}

}  // namespace engine
