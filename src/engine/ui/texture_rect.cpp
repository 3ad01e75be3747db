/*
 * Draws a texture, or a region of it, stretched or fitted, and redraws only when the texture or
 * region really changes.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>

namespace engine {

void TextureRect::set_texture(std::shared_ptr<Texture> t, std::optional<Rect2> region) {
    // The filter is set on the shared texture itself, so other users of it are affected too.
    // nearest is read only here and must be set before this call.
    if (t && nearest && t->options().filter != TextureFilter::Nearest) {
        TextureOptions o = t->options();
        o.filter = TextureFilter::Nearest;
        t->set_options(o);
    }
    const bool same_region = region.has_value() == _region.has_value() &&
                             (!region || (region->position == _region->position && region->size == _region->size));
    if (t == _texture && same_region) return;
    _texture = std::move(t);
    _region = region;
    queue_redraw();
}

void TextureRect::_draw() {
    if (!_texture || _texture->width() <= 0 || _texture->height() <= 0) return;
    const glm::vec2 src = _region ? _region->size : glm::vec2(_texture->width(), _texture->height());
    Rect2 dst{{0, 0}, size()};
    if (stretch == Stretch::KEEP_ASPECT_CENTERED && src.x > 0 && src.y > 0) {
        // The smaller ratio fits both sides: a 32 by 16 picture in a 100 by 100 rectangle becomes
        // 100 by 50, placed at y = 25.
        const float k = std::min(size().x / src.x, size().y / src.y);
        dst.size = src * k;
        dst.position = (size() - dst.size) * 0.5f;
    }
    if (_region) draw_texture_rect_region(_texture, dst, *_region, tint);
    else draw_texture_rect(_texture, dst, tint);
}

}  // namespace engine
