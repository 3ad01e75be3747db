#pragma once
// What a surface looks like. Two kinds: StandardMaterial (fixed parameters)
// and ShaderMaterial (our own GLSL stages). Both share the render state below.
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

enum class CullMode { Back, Front, Disabled };
enum class Transparency { Opaque, AlphaBlend, AlphaScissor };
enum class BlendMode { Mix, Add };
enum class BillboardMode { Disabled, Enabled, FixedY };
// The highlight's shape: Blinn-Phong, or the microfacet model (GGX
// distribution, Schlick-GGX shadowing, Schlick Fresnel) whose glint
// shrinks to a point as the roughness falls.
enum class SpecularModel { BlinnPhong, SchlickGgx };

struct RenderState {
    CullMode cull = CullMode::Back;
    Transparency transparency = Transparency::Opaque;
    BlendMode blend = BlendMode::Mix;
    bool depth_write = true;   // transparent surfaces usually turn this off
    bool depth_test = true;
    bool unshaded = false;
    bool fog = true;           // false: fog does not touch this surface
    bool specular = true;      // false: no highlight
    SpecularModel specular_model = SpecularModel::BlinnPhong;
    bool receive_shadows = true;
    BillboardMode billboard = BillboardMode::Disabled;
    float alpha_scissor = 0.5f;
    int render_priority = 0;   // transparent: higher draws later
};

class Material {
public:
    virtual ~Material() = default;
    RenderState state;
    std::string resource_name;  // the model file's name for it, "" for code-made ones
    bool is_transparent() const { return state.transparency == Transparency::AlphaBlend; }
};

// albedo_color, emission and the albedo texture are sRGB colours.
class StandardMaterial final : public Material {
public:
    glm::vec4 albedo_color{1.0f};
    std::shared_ptr<Texture> albedo_texture;
    bool vertex_color_as_albedo = false;
    TextureFilter filter = TextureFilter::Linear;  // how albedo_texture is sampled
    float roughness = 1.0f;
    float metallic = 0.0f;
    float specular = 0.5f;
    glm::vec3 emission{0.0f};
    float emission_energy = 1.0f;
};

}  // namespace engine
