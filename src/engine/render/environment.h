#pragma once
// How the 3D scene is finished: background, ambient light, fog, glow, tone
// mapping and colour adjustments. One Environment is active per frame: the
// first visible WorldEnvironment node's. Its colours are sRGB as authored;
// the renderer decodes them to the linear light it works in.
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/shader_material.h"
#include "engine/scene/node.h"

namespace engine {

enum class BackgroundMode { ClearColor, Sky };

struct SkyGradient {
    glm::vec3 top{0.16f, 0.30f, 0.66f};
    glm::vec3 horizon{0.72f, 0.84f, 0.96f};
    glm::vec3 bottom{0.32f, 0.30f, 0.28f};
    float curve = 0.55f;  // exponent of the horizon-to-top blend
};

struct Environment {
    BackgroundMode background = BackgroundMode::ClearColor;
    glm::vec3 clear_color{0.3f, 0.3f, 0.3f};
    SkyGradient sky_gradient;
    // A Sky-mode ShaderMaterial; when absent the gradient is drawn.
    std::shared_ptr<ShaderMaterial> sky_material;
    // Multiplies the background as drawn (not the light it gives).
    float background_energy = 1.0f;
    // Reflections take the sky; off, surfaces reflect nothing.
    bool sky_reflections = true;

    glm::vec3 ambient_color{0.3f, 0.3f, 0.3f};
    float ambient_energy = 1.0f;
    float ambient_sky_contribution = 1.0f;  // 0: ambient_color only, 1: sky only
    // The least ambient light any lit surface gets, linear: keeps the far
    // side of a night hill or an unlit cave from pure black.
    glm::vec3 ambient_floor{0.0f};
    // Light that reaches every lit surface whatever way it faces, linear,
    // added to the ambient: the bounce of the sun or the moon off the ground
    // and the haze. It keeps a shaded face in its own colour rather than
    // the sky's blue.
    glm::vec3 ambient_fill{0.0f};

    float exposure = 1.0f;
    float white = 1.0f;
    bool tonemap_aces = true;

    bool glow_enabled = false;
    float glow_intensity = 0.8f;
    float glow_bloom = 0.0f;
    float glow_hdr_threshold = 1.0f;

    bool fog_enabled = false;
    glm::vec3 fog_light_color{0.5f, 0.6f, 0.7f};
    float fog_light_energy = 1.0f;
    float fog_begin = 10.0f;
    float fog_end = 100.0f;
    float fog_curve = 1.0f;
    float fog_density = 1.0f;
    float fog_sky_affect = 1.0f;         // 0: the sky is not fogged
    float fog_aerial_perspective = 0.0f; // 1: fog takes the sky's colour behind it

    bool adjustments_enabled = false;
    float brightness = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
};

class WorldEnvironment final : public Node {
public:
    explicit WorldEnvironment(std::string name = "WorldEnvironment") : Node(std::move(name)) {}
    std::shared_ptr<Environment> environment = std::make_shared<Environment>();
};

}  // namespace engine
