/*
 * Makes an unshaded, two-sided material that shows an item's sprite, or its plain colour when
 * there is no path, loader or texture. Each call builds a new material, so a caller can change its
 * own freely.
 */
#include "machines/item_icon.h"

#include <string>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "items/items.h"
#include "machines/machine_context.h"

std::shared_ptr<engine::StandardMaterial> ItemIcon::material(MachineContext& ctx, int item) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->state.unshaded = true;
    m->state.cull = engine::CullMode::Disabled;
    const std::string path = Items::sprite_path(item);
    std::shared_ptr<engine::Texture> picture = !path.empty() && ctx.texture ? ctx.texture(path) : nullptr;
    if (picture) {
        m->albedo_texture = std::move(picture);
        m->filter = engine::TextureFilter::Nearest;
        // Texels under half alpha are cut away and the rest drawn solid, which suits hard-edged
        // sprites.
        m->state.transparency = engine::Transparency::AlphaScissor;
        m->state.alpha_scissor = 0.5f;
        m->albedo_color = glm::vec4(1.0f);
    } else {
        m->albedo_color = glm::vec4(Items::color_of(item), 1.0f);
    }
    return m;
}

bool ItemIcon::pictured(const engine::StandardMaterial& m) { return m.albedo_texture != nullptr; }

// The albedo multiplies the texture, so white leaves a picture's colours unchanged.
glm::vec3 ItemIcon::base_colour(const engine::StandardMaterial& m, int item) {
    return pictured(m) ? glm::vec3(1.0f) : Items::color_of(item);
}
