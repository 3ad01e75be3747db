#pragma once
// A filled rectangle with a border. Each panel owns its style, so one cell's
// fill or border can change without touching any other.
#include <glm/vec4.hpp>

#include "engine/ui/control.h"

namespace engine {

struct PanelStyle {
    glm::vec4 fill{0.1f, 0.11f, 0.14f, 0.92f};
    glm::vec4 border{0.35f, 0.38f, 0.45f, 1.0f};
    float border_px = 0.0f;
    bool operator==(const PanelStyle&) const = default;
};

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    PanelStyle style;
    void set_style(const PanelStyle& s) {
        if (s == style) return;
        style = s;
        queue_redraw();
    }

protected:
    void _draw() override { draw_panel(*this, style, {{0, 0}, size()}); }

public:
    // Draws a style into any canvas item (buttons use it for their faces).
    static void draw_panel(CanvasItem& item, const PanelStyle& s, Rect2 rect);
};

}  // namespace engine
