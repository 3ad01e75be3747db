#include "machines/wind_turbine.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/node_3d.h"
#include "props/placed_prop.h"
#include "props/prop_model.h"

void WindTurbine::setup(PlacedProp& prop) {
    Machine::setup(prop);
    if (prop.look().mesh()) _rotor = dynamic_cast<engine::Node3D*>(PropModel::find_named(prop.look().mesh(), "Rotor"));
}

void WindTurbine::step(PlacedProp& prop, double delta) {
    if (!_rotor) return;
    _check -= delta;
    if (_check <= 0.0) {
        _check = CHECK;
        glm::dvec3 cam;
        _near = _ctx.camera_position && _ctx.camera_position(cam) && glm::length(cam - prop.position) < NEAR;
    }
    if (!_near) return;
    const double storm = _ctx.storm ? std::clamp(_ctx.storm(), 0.0, 1.0) : 0.0;
    const double a = delta * 2.4 * (1.0 + storm);
    _turned += a;
    _rotor->basis = _rotor->basis * glm::mat3(glm::rotate(glm::mat4(1.0f), float(a), glm::vec3(0, 0, 1)));
}
