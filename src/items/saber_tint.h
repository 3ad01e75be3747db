#pragma once
// The glow of an energy blade: tints a saber model's "Blade" and "BladeGlow"
// meshes in the saber's colour and hangs one point light under the blade.
#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class SaberTint {
public:
    static constexpr float LIGHT_ENERGY = 1.4f;
    static constexpr float LIGHT_RANGE = 3.5f;

    // The blade node, or nullptr when the model has none. Calling it again on
    // the same model re-tints and still leaves a single "SaberLight".
    static engine::Node* tint_saber(engine::Node* model, const glm::vec3& colour);
};
