/*
 * Tracks one target with a turning head, warns it, locks on and fires, until tool strikes take the
 * post apart. step() runs the cycle: it needs the target in range and in sight, turns the head,
 * spends one step raising the alert, then counts down the lock and after it the shot delay. Sight,
 * turning and the box body all use the place and axes, so both have to be set before the node
 * enters the tree. The visible parts are built by the first step that runs inside the tree, so
 * code that touches them tests for null.
 */
#include "creatures/turret.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "creatures/box_figure.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "world/item_ids.h"
#include "world/block_ray.h"
#include "world/prey.h"
#include "world/world.h"

namespace {

const glm::vec3 BLUE{0.25f, 0.65f, 0.95f}, RED{0.95f, 0.25f, 0.2f};

}  // namespace

// Aiming and sight use the double-precision place; the node gets a float copy. A box body already
// added stays where it was.
void Turret::set_place(const glm::dvec3& p) {
    place = p;
    position = glm::vec3(p);
}

void Turret::align_to_surface() {
    // Up runs from the world's origin through the place, so a place at the origin has no up and
    // leaves the axes unchanged.
    if (!(glm::length(place) > 0.0)) return;
    const glm::dvec3 up = glm::normalize(place);
    // Close to the y axis the cross product with it shrinks toward zero, so x takes over once up
    // is within about 18° of it (cosine 0.95).
    const glm::dvec3 ref =
        std::abs(glm::dot(up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    axes = glm::dmat3(east, up, glm::cross(east, up));
    basis = glm::mat3(axes);
}

bool Turret::eye_red() const { return _alerted; }

bool Turret::_sees(const glm::dvec3& target) const {
    if (!world) return true;
    const glm::dvec3 up = axes[1];
    const glm::dvec3 from = place + up * SENSOR, to = target + up * 1.0;
    const glm::dvec3 d = to - from;
    const double l = glm::length(d);
    // Coinciding points count as clear, and testing that first keeps d / l from dividing by zero.
    return l < 1e-9 || !world->raycast(from, d / l, l).has_value();
}

// The lock starts over at the next sighting, but _cool keeps its value: a target lost 0.4 s after
// a shot still has 0.7 s of delay to run after the new lock.
void Turret::_lose() {
    if (_alerted) {
        _alerted = false;
        if (_eye) _eye->emission = BLUE, _eye->albedo_color = glm::vec4(BLUE, 1.0f);
    }
    _lock = 0.0;
}

void Turret::step(double dt) {
    if (_taken) return;
    if (!_head && is_inside_tree()) _build_look();
    auto* prey = dynamic_cast<Prey*>(player.get());
    if (!prey) return;
    const glm::dvec3 target = prey->prey_position();
    const glm::dvec3 to = target - place;
    if (glm::length(to) > RANGE || !_sees(target)) {
        _lose();
        return;
    }
    // The head turns toward the target by a share of the way each step.
    const glm::dvec3 up = axes[1];
    const glm::dvec3 flat = to - up * glm::dot(to, up);
    // A target almost straight above or below gives no usable heading, so the head keeps its yaw.
    if (glm::dot(flat, flat) > 0.001) {
        const glm::dvec3 local = glm::transpose(axes) * flat;
        // The head's front is its -z: yaw 0 looks along -z.
        const double want = std::atan2(-local.x, -local.z);
        // The remainder lies within half a turn either way, so the head takes the short way round:
        // from 3.0 to -3.0 it turns by 0.28, not by -6.0.
        double diff = std::remainder(want - _yaw, 2.0 * std::numbers::pi);
        // At 60 steps a second the share is 0.05; the clamp stops a step longer than a third of a
        // second from overshooting.
        _yaw += diff * std::clamp(TURN * dt, 0.0, 1.0);
        if (_head) _head->basis = glm::mat3(glm::rotate(glm::dmat4(1.0), _yaw, glm::dvec3(0, 1, 0)));
    }
    if (!_alerted) {
        _alerted = true;
        _lock = LOCK_TIME;
        if (_eye) _eye->emission = RED, _eye->albedo_color = glm::vec4(RED, 1.0f);
        prey->prey_notice(TEXT_SPOTTED);
        return;
    }
    if (_lock > 0.0) {
        _lock -= dt;
        return;
    }
    // The delay runs only after the lock has ended. It starts at zero, so the first shot falls on
    // the first step after that.
    _cool -= dt;
    if (_cool > 0.0) return;
    _cool = SHOT_DELAY;
    prey->prey_cause(CAUSE);
    prey->prey_damage(DAMAGE, glm::dvec3(0.0));
}

void Turret::hit() { hit(dynamic_cast<Prey*>(player.get())); }

void Turret::_enter_tree() {
    engine::Node3D::_enter_tree();
    _add_body();
}

void Turret::_add_body() {
    if (!physics || _taken) return;
    // Dropping an earlier body first keeps a second call from leaving two boxes behind.
    _remove_body();
    engine::BoxBodyDesc desc;
    desc.placement.basis = axes;
    // The body is placed by its centre, so it is raised 1.2 m, half its height, to stand on the
    // place.
    desc.placement.position = place + axes[1] * (BODY.y * 0.5);
    desc.half_extents = BODY * 0.5;
    desc.user = static_cast<engine::Node*>(this);  // the hands' prop ray finds the World's child by it
    _body = physics->add_box(desc);
}

// Clearing the id makes a repeated call harmless, as when a dismantled turret later leaves the
// tree.
void Turret::_remove_body() {
    if (physics && _body != engine::NO_BODY) physics->remove_body(_body);
    _body = engine::NO_BODY;
}

// The first four strikes just count. The fifth sets _taken before the rewards, so they are given
// once; with a null striker the turret still goes, but no one is paid.
bool Turret::hit(Prey* by) {
    if (_taken) return false;
    if (++_hits < HITS_TOTAL) return false;
    _taken = true;
    _remove_body();
    if (by) {
        by->prey_give(ItemIds::CHIP, 2);
        by->prey_give(ItemIds::METAL_FRAGMENT, 6);
        by->prey_notice(TEXT_TAKEN);
    }
    queue_free();
    return true;
}

void Turret::_build_look() {
    const glm::dvec3 metal(0.38, 0.4, 0.44);
    auto* body = make_child<engine::MeshInstance3D>("Post");
    body->mesh = BoxFigure::boxes_mesh({{{0, 0.9, 0}, {0.5, 1.8, 0.5}, metal}, {{0, 0.08, 0}, {0.9, 0.16, 0.9}, metal * 0.8}});
    _head = make_child<engine::Node3D>("Head");
    _head->position = {0.0f, 1.95f, 0.0f};
    auto* housing = _head->make_child<engine::MeshInstance3D>("Housing");
    housing->mesh = BoxFigure::boxes_mesh(
        {{{0, 0, 0}, {0.7, 0.5, 0.7}, metal * 1.1}, {{0, 0, -0.55}, {0.18, 0.18, 0.8}, metal * 0.65}});
    _eye = std::make_shared<engine::StandardMaterial>();
    _eye->state.unshaded = true;
    // The alert may have been raised by steps outside the tree, before there was an eye, so the
    // colour follows the present state.
    _eye->albedo_color = glm::vec4(_alerted ? RED : BLUE, 1.0f);
    _eye->emission = _alerted ? RED : BLUE;
    _eye->emission_energy = 2.5f;
    auto* eye = _head->make_child<engine::MeshInstance3D>("Eye");
    eye->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({0.24f, 0.12f, 0.06f}), _eye);
    eye->position = {0.0f, 0.06f, -0.36f};
}
