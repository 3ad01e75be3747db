#pragma once
// The lit sprite: one material for the pictures that stand in the world
// (dropped items, pickups, plants). The sun and the moon light such a
// picture as they light the ground under it, by the planet's up at its
// origin rather than by the picture's own facing, and lamps light it evenly
// from every side; so a picture never glows in the dark and never turns
// black when seen against the light. One shader for all; one material per
// picture, kept for the life of this object.
#include <map>
#include <memory>

#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/sprite_3d.h"
#include "engine/render/texture.h"

class LitSprite {
public:
    static constexpr float LIGHT_GAIN = 0.85f;

    static const char* shader_code();

    // The shared material of a picture; null for no picture.
    std::shared_ptr<engine::ShaderMaterial> material_for(const std::shared_ptr<engine::Texture>& picture);
    // Draws the sprite with the material of its current picture (nothing
    // for no sprite); again whenever the picture changes.
    void apply(engine::Sprite3D* sprite);

private:
    std::shared_ptr<engine::Shader> _shader;
    std::map<const engine::Texture*, std::pair<std::weak_ptr<engine::Texture>, std::shared_ptr<engine::ShaderMaterial>>>
        _materials;
};
