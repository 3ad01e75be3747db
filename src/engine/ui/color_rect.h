#pragma once
// A plain colour over the whole rectangle. With a canvas shader as its
// material, the shader paints the rectangle (UV runs 0..1 across it).
#include <glm/vec4.hpp>

#include "engine/ui/control.h"

namespace engine {

class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect", glm::vec4 c = glm::vec4(1.0f)) : Control(std::move(name)), color(c) {}
    glm::vec4 color;
    void set_color(glm::vec4 c) {
        if (c == color) return;
        color = c;
        queue_redraw();
    }

protected:
    void _draw() override { draw_rect({{0, 0}, size()}, color); }
};

}  // namespace engine
