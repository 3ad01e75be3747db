/*
 * Turns each drawing call into one CanvasCommand appended to the item's list, so call order is
 * list order and nothing is drawn here. Each method fills the fields its kind needs and leaves the
 * rest at their defaults. Textures and fonts are held by shared pointer, so a recorded command
 * keeps them alive until the list is cleared.
 */
#include "engine/render/canvas_item.h"

namespace engine {

void CanvasItem::draw_rect(Rect2 rect, glm::vec4 color) {
    CanvasCommand c;
    c.kind = CanvasCommand::Kind::Rect;
    c.a = rect.position;
    c.b = rect.size;
    c.color = color;
    _commands.push_back(std::move(c));
}

void CanvasItem::draw_texture_rect(const std::shared_ptr<Texture>& texture, Rect2 rect, glm::vec4 modulate_color) {
    CanvasCommand c;
    c.kind = CanvasCommand::Kind::TextureRect;
    c.a = rect.position;
    c.b = rect.size;
    c.color = modulate_color;
    c.texture = texture;
    _commands.push_back(std::move(c));
}

void CanvasItem::draw_texture_rect_region(const std::shared_ptr<Texture>& texture, Rect2 rect, Rect2 region,
                                          glm::vec4 modulate_color) {
    CanvasCommand c;
    c.kind = CanvasCommand::Kind::TextureRect;
    c.a = rect.position;
    c.b = rect.size;
    c.color = modulate_color;
    c.texture = texture;
    // Texture pixels become 0 to 1 coordinates: in a 64x32 texture, a region at (16, 8) sized (16,
    // 16) gives uv0 (0.25, 0.25) and uv1 (0.5, 0.75). Without a usable texture the divisor is 1,
    // which avoids dividing by zero.
    const glm::vec2 ts = texture && texture->width() > 0 ? glm::vec2(texture->width(), texture->height()) : glm::vec2(1);
    c.uv0 = region.position / ts;
    c.uv1 = (region.position + region.size) / ts;
    _commands.push_back(std::move(c));
}

void CanvasItem::draw_line(glm::vec2 from, glm::vec2 to, glm::vec4 color, float width) {
    CanvasCommand c;
    c.kind = CanvasCommand::Kind::Line;
    c.a = from;
    c.b = to;
    c.color = color;
    c.width = width;
    _commands.push_back(std::move(c));
}

void CanvasItem::draw_string(const std::shared_ptr<Font>& font, glm::vec2 pos, std::string text, float size_px,
                             glm::vec4 color, float outline_px, glm::vec4 outline_color) {
    if (!font) return;
    CanvasCommand c;
    c.kind = CanvasCommand::Kind::Text;
    c.a = pos;
    c.color = color;
    c.font = font;
    c.text = std::move(text);
    c.font_size = size_px;
    c.outline = outline_px;
    c.outline_color = outline_color;
    _commands.push_back(std::move(c));
}

}  // namespace engine
