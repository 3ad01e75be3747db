#pragma once
// The wind turbine's rotor: it turns about its own z axis at 2.4 rad/s in
// calm weather and twice that in a full storm, only while a camera is within
// 90 m (checked twice a second). Its power is the grid's business alone.
#include "machines/machine.h"

namespace engine {
class Node3D;
}

class WindTurbine final : public Machine {
public:
    static constexpr double NEAR = 90.0;
    static constexpr double CHECK = 0.5;

    using Machine::Machine;
    void setup(PlacedProp& prop) override;
    void step(PlacedProp& prop, double delta_seconds) override;
    engine::Node3D* rotor() const { return _rotor; }
    double turned() const { return _turned; }

private:
    engine::Node3D* _rotor = nullptr;
    bool _near = true;
    double _check = 0.0;
    double _turned = 0.0;
};
