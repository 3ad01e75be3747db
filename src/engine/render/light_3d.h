#pragma once
// Lights. A light reaches the instances whose layers meet its cull mask.
// Directional lights shine along their -Z; omni and spot lights fade to zero
// at their range (attenuation is the exponent of the fall-off curve); a spot
// shines along -Z within its cone.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"
#include "engine/render/visual_instance_3d.h"

namespace engine {

class Light3D : public Node3D {
public:
    explicit Light3D(std::string name) : Node3D(std::move(name)) {}
    glm::vec3 color{1.0f};  // sRGB
    float energy = 1.0f;
    bool shadow_enabled = false;
    uint32_t cull_mask = ALL_RENDER_LAYERS;
};

class DirectionalLight3D final : public Light3D {
public:
    explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : Light3D(std::move(name)) {}
    float shadow_max_distance = 100.0f;  // metres from the camera the shadow map covers
    float shadow_bias = 0.02f;           // metres along the light
    float shadow_normal_bias = 0.08f;    // metres along the surface normal
};

class OmniLight3D final : public Light3D {
public:
    explicit OmniLight3D(std::string name = "OmniLight3D") : Light3D(std::move(name)) {}
    float range = 5.0f;
    float attenuation = 1.0f;
};

class SpotLight3D final : public Light3D {
public:
    explicit SpotLight3D(std::string name = "SpotLight3D") : Light3D(std::move(name)) {}
    float range = 5.0f;
    float attenuation = 1.0f;
    float spot_angle_degrees = 45.0f;  // half-angle of the cone
    float spot_attenuation = 1.0f;     // exponent of the fade toward the cone's edge
};

}  // namespace engine
