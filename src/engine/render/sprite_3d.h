#pragma once
// A textured quad in 3D: texture pixels times pixel_size metres, facing +Z,
// or turned to the camera when billboarded; rotation turns it in its plane.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh_instance_3d.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite3D : public MeshInstance3D {
public:
    explicit Sprite3D(std::string name = "Sprite3D") : MeshInstance3D(std::move(name)) { cast_shadow = false; }

    std::shared_ptr<Texture> texture;
    float pixel_size = 0.01f;
    BillboardMode billboard = BillboardMode::Disabled;
    float rotation_radians = 0.0f;
    glm::vec4 modulate{1.0f};
    bool centered = true;
    glm::vec2 offset{0.0f};  // pixels
    bool shaded = false;
    bool alpha_cut = true;   // discard below half alpha; false blends
    TextureFilter filter = TextureFilter::Linear;

    void sync_for_draw() override;
    Aabb local_aabb() const override;

private:
    struct Key {
        const Texture* texture = nullptr;
        int w = 0, h = 0;
        float pixel_size = 0, rotation = 0;
        glm::vec4 modulate{0};
        bool centered = false;
        glm::vec2 offset{0};
        BillboardMode billboard = BillboardMode::Disabled;
        bool shaded = false, alpha_cut = false;
        TextureFilter filter = TextureFilter::Linear;
        bool operator==(const Key&) const = default;
    };
    Key _built;
    bool _has_built = false;
};

}  // namespace engine
