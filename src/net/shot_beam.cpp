/*
 * Builds a thin box as long as the shot and turns it along the line once, in the constructor; each
 * frame then narrows it until its time runs out and it queues its own removal.
 */
#include "net/shot_beam.h"

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "items/gear_rules.h"

glm::vec3 ShotBeam::colour_of(int weapon) {
    const WeaponRow* w = GearRules::weapon(weapon);
    return w ? w->bolt_color : glm::vec3(1.0f);
}

ShotBeam::ShotBeam(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit)
    : engine::MeshInstance3D("ShotBeam") {
    cast_shadow = false;
    const glm::dvec3 d = to - from;
    const double len = glm::length(d);
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->state.unshaded = true;
    mat->albedo_color = glm::vec4(colour, 1.0f);
    mat->emission = colour * (hit ? 1.6f : 1.0f);
    // A box along -z, its near end at the node's origin.
    mesh = engine::PrimitiveMeshes::make(
        engine::PrimitiveMeshes::box({WIDTH, WIDTH, float(len > 1e-6 ? len : 0.01)}), mat);
    position = glm::vec3(from + d * 0.5);
    if (len > 1e-6) {
        const glm::vec3 z = glm::vec3(-d / len);
        // A beam close to vertical would make the cross product with the up axis nearly zero, so
        // the x axis serves instead.
        const glm::vec3 ref = std::abs(z.y) < 0.95f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 x = glm::normalize(glm::cross(ref, z));
        basis = glm::mat3(x, glm::cross(z, x), z);
    }
}

void ShotBeam::_process(double delta) {
    _left -= delta;
    // Half the life left gives half the width; the floor of 0.05 keeps the scale above zero, and
    // the length stays.
    scale = glm::vec3(float(std::max(_left / LIFE, 0.05)), float(std::max(_left / LIFE, 0.05)), 1.0f);
    if (_left <= 0.0) queue_free();
}
