#pragma once
// The desert spider's body from its model: "Body" rides low while it is
// folded and bobs as it runs, lunging down to bite; its six legs step in two
// alternating tripods and tuck in when it crouches dormant; its eyes pulse
// slowly while it sleeps, flicker as it wakes and glow once it hunts.
// Presentation only.
#include <array>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/rng.h"

class SpiderBot;

namespace engine {
class Node3D;
class StandardMaterial;
}  // namespace engine

class SpiderRig {
public:
    static constexpr float EYES_COLOUR[3] = {1.0f, 0.12f, 0.05f};

    // Null when the model lacks its body or any of its legs.
    static std::unique_ptr<SpiderRig> rig(engine::Node3D& model, int64_t seed);
    void pose(const SpiderBot& s, double delta);

    const engine::Node3D* body() const { return _body; }
    float eyes() const { return _eyes; }
    double body_height() const;

private:
    struct Joint {
        engine::Node3D* node = nullptr;
        glm::mat3 rest{1.0f};
    };
    engine::Node3D* _body = nullptr;
    glm::vec3 _body_rest{0.0f};
    std::array<Joint, 6> _legs, _feet;  // L1, L2, L3, R1, R2, R3
    std::vector<std::shared_ptr<engine::StandardMaterial>> _glow;
    engine::Rng _rng;
    double _ph = 0.0;
    float _eyes = 0.0f;
};
