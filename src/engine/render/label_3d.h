#pragma once
// Text standing in 3D: glyphs of a font at font_size pixels, each pixel
// pixel_size metres, centred on the node and by default turned to the camera.
// The outline is drawn as shifted copies behind the text.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/font.h"
#include "engine/render/mesh_instance_3d.h"

namespace engine {

class Label3D : public MeshInstance3D {
public:
    explicit Label3D(std::string name = "Label3D") : MeshInstance3D(std::move(name)) { cast_shadow = false; }

    std::string text;
    std::shared_ptr<Font> font;
    float font_size = 32.0f;
    float pixel_size = 0.005f;
    glm::vec4 modulate{1.0f};
    float outline_size = 0.0f;  // pixels
    glm::vec4 outline_modulate{0, 0, 0, 1};
    BillboardMode billboard = BillboardMode::Enabled;
    bool no_depth_test = false;

    void sync_for_draw() override;
    Aabb local_aabb() const override;

private:
    std::string _built_key;
    uint64_t _built_atlas = 0;
};

}  // namespace engine
