#pragma once
// A flickering fire light (the furnace's fire, the oven): an omni light under
// this node whose energy and colour follow a smooth noise. The light budget
// grants its range: the full fire range with a shadow, at most 3 m without.
#include <glm/vec3.hpp>

#include "engine/noise/noise.h"
#include "engine/render/node_3d.h"

namespace engine {
class OmniLight3D;
}

class FireFlicker : public engine::Node3D {
public:
    explicit FireFlicker(int64_t seed = 1);

    double base_energy = 3.0;
    double flicker_amplitude = 1.0;
    double flicker_speed = 8.0;
    double fire_range = 7.0;
    glm::vec3 color_base{1.0f, 0.55f, 0.15f};
    glm::vec3 color_hot{1.0f, 0.75f, 0.3f};

    engine::OmniLight3D* light() const { return _light; }

protected:
    void _process(double delta_seconds) override;

private:
    engine::OmniLight3D* _light = nullptr;
    engine::Noise _noise;
    double _t = 0.0;
};
