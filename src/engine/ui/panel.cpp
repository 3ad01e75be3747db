/*
 * Draws a filled, bordered rectangle as plain rectangles on whichever canvas item it is given.
 */
#include "engine/ui/panel.h"

#include <algorithm>

namespace engine {

void Panel::draw_panel(CanvasItem& item, const PanelStyle& s, Rect2 rect) {
    const glm::vec2 o = rect.position, size = rect.size;
    // Half the shorter side is the limit, so opposite edges meet but don't cross.
    const float b = std::min({s.border_px, size.x * 0.5f, size.y * 0.5f});
    if (s.fill.a > 0.0f) item.draw_rect({o + glm::vec2(b), size - glm::vec2(2 * b)}, s.fill);
    if (b <= 0.0f || s.border.a <= 0.0f) return;
    item.draw_rect({o, {size.x, b}}, s.border);
    item.draw_rect({o + glm::vec2(0, size.y - b), {size.x, b}}, s.border);
    // The sides stop short of the top and bottom strips, so a translucent border doesn't blend
    // twice at the corners.
    item.draw_rect({o + glm::vec2(0, b), {b, size.y - 2 * b}}, s.border);
    item.draw_rect({o + glm::vec2(size.x - b, b), {b, size.y - 2 * b}}, s.border);
}

}  // namespace engine
