#pragma once
// A part torn off a falling pod: it flies off on its own, pulled toward the
// planet and slowed by the air, tumbling, and shrinks away over the last
// 40 % of its four seconds. It collides with nothing.
#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

class FallingBit final : public engine::Node3D {
public:
    static constexpr double LIFE = 4.0;
    static constexpr double G = 12.0;
    static constexpr double SHRINK_FROM = 2.4;

    FallingBit() : engine::Node3D("FallingBit") {}

    glm::dvec3 velocity{0.0};
    glm::dvec3 spin{0.0};  // rad/s about each axis, set by the pod

    double age() const { return _t; }
    void frame(double delta_seconds);

protected:
    void _process(double delta_seconds) override { frame(delta_seconds); }

private:
    double _t = 0.0;
    glm::dvec3 _pos{0.0};
    bool _placed = false;
};
