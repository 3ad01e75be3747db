#pragma once
// A text line or block: font size, colour, an outline, word wrap within its
// width, and alignment in its rectangle. Without wrap its least size is the
// text's; with wrap it is as tall as its lines at its width.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/control.h"

namespace engine {

class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = {});

    float font_size = 16.0f;
    glm::vec4 color{1.0f};
    float outline_px = 0.0f;
    glm::vec4 outline_color{0, 0, 0, 1};
    bool autowrap = false;
    HAlign h_align = HAlign::LEFT;
    VAlign v_align = VAlign::TOP;
    glm::vec4 background{0.0f};  // drawn behind the text when not transparent
    float padding = 0.0f;        // around the text inside the background

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    // Setters of the look (font size, colour, ...) are plain fields; call this after changing them.
    void restyle() {
        _measured = false;
        queue_redraw();
    }

    glm::vec2 content_min_size() override;
    // The lines as laid out at the current width.
    const std::vector<std::string>& lines();

protected:
    void _draw() override;

private:
    std::string _text;
    std::vector<std::string> _lines;
    float _lines_width = -1.0f;
    glm::vec2 _text_size{0};
    bool _measured = false;
};

}  // namespace engine
