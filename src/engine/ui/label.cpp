/*
 * Splits text into lines, measures it and draws it aligned in the rectangle. The lines and the
 * measured size are cached apart: set_text drops both, while a new width under autowrap rebuilds
 * the lines and then asks for a new measure. Layout and drawing share the lines through lines().
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/ui/text_wrap.h"

namespace engine {

Label::Label(std::string name, std::string text) : Control(std::move(name)), _text(std::move(text)) {
    mouse_filter = MouseFilter::IGNORE;
}

void Label::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _measured = false;
    _lines_width = -1.0f;
    queue_redraw();
}

const std::vector<std::string>& Label::lines() {
    const float width = std::max(size().x - 2 * padding, 1.0f);
    if (!autowrap) {
        // In _lines_width, 0 marks a split made without wrapping and -1 marks no split at all. A
        // wrap width is at least 1, so it can't be mistaken for either.
        if (_lines_width != 0.0f) {
            _lines.clear();
            size_t start = 0;
            // The <= lets a trailing newline give a last empty line: "a\n" becomes "a" and "".
            while (start <= _text.size()) {
                size_t end = _text.find('\n', start);
                if (end == std::string::npos) end = _text.size();
                _lines.push_back(_text.substr(start, end - start));
                start = end + 1;
            }
            _lines_width = 0.0f;
        }
        return _lines;
    }
    if (width != _lines_width) {
        _lines_width = width;
        const std::shared_ptr<Font>& f = used_font();
        _lines = (f && f->valid()) ? wrap_text(*f, _text, font_size, width) : std::vector<std::string>{_text};
        _measured = false;
    }
    return _lines;
}

glm::vec2 Label::content_min_size() {
    if (autowrap) lines();  // a new width asks for a new measure
    if (!_measured) {
        _measured = true;
        const std::shared_ptr<Font>& f = used_font();
        if (!f || !f->valid()) {
            _text_size = {0, 0};
        } else if (autowrap) {
            // The width is left at 0 so that wrapped text doesn't hold its container open; only
            // the height follows the lines.
            _text_size = {0, float(lines().size()) * f->line_height(font_size)};
        } else {
            _text_size = _text.empty() ? glm::vec2(0, f->line_height(font_size)) : f->measure(_text, font_size);
        }
    }
    return _text_size + glm::vec2(2 * padding);
}

void Label::_draw() {
    if (background.a > 0.0f) draw_rect({{0, 0}, size()}, background);
    const std::shared_ptr<Font>& f = used_font();
    if (_text.empty() || !f || !f->valid()) return;
    const std::vector<std::string>& ls = lines();
    const float lh = f->line_height(font_size);
    const float block = lh * float(ls.size());
    float y = padding;
    // Rounding down keeps centred text off half pixels. A block taller than the label gets a
    // negative y and overflows at both ends.
    if (v_align == VAlign::CENTER) y = std::floor((size().y - block) * 0.5f);
    else if (v_align == VAlign::BOTTOM) y = size().y - padding - block;
    for (const std::string& line : ls) {
        float x = padding;
        if (h_align != HAlign::LEFT) {
            const float w = f->measure(line, font_size).x;
            x = h_align == HAlign::CENTER ? std::floor((size().x - w) * 0.5f) : size().x - padding - w;
        }
        // An empty line draws nothing but still takes its height below.
        if (!line.empty()) draw_string(f, {x, y}, line, font_size, color, outline_px, outline_color);
        y += lh;
    }
}

}  // namespace engine
