#pragma once
// A picture: a texture (or a pixel region of one) stretched over the
// rectangle, or kept at its aspect and centred. Icons use nearest filtering.
#include <memory>
#include <optional>

#include <glm/vec4.hpp>

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace engine {

class TextureRect : public Control {
public:
    enum class Stretch : uint8_t { SCALE, KEEP_ASPECT_CENTERED };

    explicit TextureRect(std::string name = "TextureRect") : Control(std::move(name)) {
        mouse_filter = MouseFilter::IGNORE;
    }
    Stretch stretch = Stretch::SCALE;
    bool nearest = false;  // sample without smoothing (pixel art)
    glm::vec4 tint{1.0f};

    void set_texture(std::shared_ptr<Texture> t, std::optional<Rect2> region_px = std::nullopt);
    void set_tint(glm::vec4 c) {
        if (c == tint) return;
        tint = c;
        queue_redraw();
    }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const std::optional<Rect2>& region() const { return _region; }

protected:
    void _draw() override;

private:
    std::shared_ptr<Texture> _texture;
    std::optional<Rect2> _region;
};

}  // namespace engine
