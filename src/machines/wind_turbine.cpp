/*
 * Turns the model's rotor while a camera is near, totalling the angle in _turned, and leaves a
 * model without a "Rotor" node still.
 */
#include "machines/wind_turbine.h"
#include "machines/machine_world.h"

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
    // The countdown starts at zero, so the first step already measures the distance.
    _check -= delta;
    if (_check <= 0.0) {
        _check = CHECK;
        // No scene or no camera counts as far away, which stops the rotor.
        const std::optional<glm::dvec3> cam = _ctx.scene ? _ctx.scene->camera_position() : std::nullopt;
        _near = cam && glm::length(*cam - prop.position) < NEAR;
    }
    if (!_near) return;
    const double storm = _ctx.scene ? std::clamp(_ctx.scene->storm(), 0.0, 1.0) : 0.0;
    // At storm 0.5 the rate is 2.4 * 1.5 = 3.6 rad/s, so a step of 0.1 s turns 0.36 rad.
    const double a = delta * 2.4 * (1.0 + storm);
    _turned += a;
    _rotor->basis = _rotor->basis * glm::mat3(glm::rotate(glm::mat4(1.0f), float(a), glm::vec3(0, 0, 1)));
}
