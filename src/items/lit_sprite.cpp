/*
 * Gives sprites that share a picture one shared material. apply() looks the material up by the
 * sprite's current texture and material_for() builds it on first request, with a single shader
 * behind them all.
 */
#include "items/lit_sprite.h"

// Directional light falls by its angle to the normal, which is the planet's up; other lights
// return the flat gain whatever their direction.
const char* LitSprite::shader_code() {
    return R"(
uniform sampler2D tex;
uniform float light_gain = 0.85;

void fragment() {
    vec4 c = texture(tex, UV) * COLOR;
    ALBEDO = c.rgb;
    ALPHA = c.a;
    ROUGHNESS = 1.0;
    SPECULAR = 0.0;
    // The planet's up at the picture: the ground under it is lit by this.
    NORMAL = normalize(INSTANCE_ORIGIN);
}

float light(vec3 normal, vec3 to_light, bool directional) {
    return directional ? clamp(dot(normal, to_light), 0.0, 1.0) : light_gain;
}
)";
}

std::shared_ptr<engine::ShaderMaterial> LitSprite::material_for(const std::shared_ptr<engine::Texture>& picture) {
    if (!picture) return nullptr;
    auto it = _materials.find(picture.get());
    // A freed picture may leave its address to a new one.
    if (it != _materials.end() && it->second.first.lock() == picture) return it->second.second;
    if (!_shader) _shader = std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, shader_code());
    auto mat = std::make_shared<engine::ShaderMaterial>(_shader);
    mat->set_param("tex", picture);
    mat->set_param("light_gain", LIGHT_GAIN);
    mat->filter = picture->options().filter;
    mat->repeat = false;
    mat->state.cull = engine::CullMode::Disabled;
    // Texels are either drawn or dropped at half opacity, so the pictures need no sorting by
    // depth.
    mat->state.transparency = engine::Transparency::AlphaScissor;
    mat->state.alpha_scissor = 0.5f;
    mat->state.billboard = engine::BillboardMode::Enabled;
    mat->state.specular = false;
    // Assigning replaces a stale entry whose address has been reused, where an insert would keep
    // the old material.
    _materials[picture.get()] = {picture, mat};
    return mat;
}

void LitSprite::apply(engine::Sprite3D* sprite) {
    if (!sprite) return;
    // A sprite without a texture gets a null override, which clears the former material.
    sprite->material_override = material_for(sprite->texture);
}
