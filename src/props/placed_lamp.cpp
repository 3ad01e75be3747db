/*
 * Keeps a placed lamp's model, light and physics body in step with one position and basis, and
 * turns a strike into a pickup. _enter_tree builds the model once and adds a body when the parent
 * is a World; _exit_tree takes only the body away. Moves go through set_object_transform, because
 * writing position or basis alone does not reach the model or the body until the next _sync.
 */
#include "props/placed_lamp.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "props/lamp_budget.h"
#include "props/prop_frame.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "world/world.h"

World* PlacedLamp::_world() const { return dynamic_cast<World*>(parent()); }

void PlacedLamp::align_to_surface() { set_object_transform(position, PropFrame::surface_basis(position)); }

void PlacedLamp::set_object_transform(const glm::dvec3& p, const glm::dmat3& b) {
    position = p;
    basis = b;
    _sync();
}

// Hides the whole model and not the light itself, because LampBudget::pass rewrites the light's
// own visible flag.
void PlacedLamp::set_object_shown(bool shown) {
    visible = shown;
    if (_visual) _visual->visible = shown;
}

void PlacedLamp::_enter_tree() {
    if (!_visual) {
        _visual = make_child<engine::Node3D>("Visual");
        // The lamp's body: a glass box with a warm glow, standing on the floor.
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = {0.85f, 0.62f, 0.3f, 1.0f};
        mat->emission = {1.0f, 0.7f, 0.35f};
        mat->emission_energy = 1.2f;
        auto* sprite = _visual->make_child<engine::MeshInstance3D>("Sprite");
        sprite->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({0.25f, 0.45f, 0.25f}), mat);
        sprite->position = {0.0f, float(LAMP_H / 2), 0.0f};
        sprite->cast_shadow = false;
        _light = _visual->make_child<engine::OmniLight3D>("Light");
        _light->position = {0.0f, 0.95f, 0.0f};
        _light->color = {1.0f, 0.82f, 0.55f};
        _light->energy = 2.6f;
        _light->range = 16.0f;
        _light->attenuation = 0.9f;
        _light->shadow_enabled = false;
        // The light's parent is a plain node and no FireFlicker, so the budget sets its visibility
        // and shadow but leaves its range at 16.
        _light->add_to_group(LampBudget::LIGHT_GROUP);
    }
    if (World* w = _world(); w && _body == engine::NO_BODY) {
        engine::BoxBodyDesc d;
        d.half_extents = {0.2, LAMP_H / 2, 0.2};
        d.layer = engine::layer_bit(HIT_LAYER);
        // Stored from a PlacedLamp pointer, so it must be cast back to PlacedLamp first: with
        // several bases, a base's address can differ.
        d.user = static_cast<void*>(this);
        d.placement = {position + basis[1] * (LAMP_H / 2), basis};
        _body = w->physics().add_box(d);
    }
    _sync();
}

void PlacedLamp::_exit_tree() {
    if (World* w = _world(); w && _body != engine::NO_BODY) w->physics().remove_body(_body);
    // Cleared so that entering the tree again adds a new body.
    _body = engine::NO_BODY;
}

void PlacedLamp::_sync() {
    if (_visual) {
        _visual->position = glm::vec3(position);
        _visual->basis = glm::mat3(basis);
    }
    if (World* w = _world(); w && _body != engine::NO_BODY)
        w->physics().set_placement(_body, {position + basis[1] * (LAMP_H / 2), basis});
}

void PlacedLamp::_process(double delta) {
    _t += delta;
    // Swings between 2.35 and 2.85 about the starting energy, once in 2π / 4, or about 1.57 s.
    if (_light) _light->energy = float(2.6 + 0.25 * std::sin(4.0 * _t));
}

void PlacedLamp::take_damage(double /*amount*/, const glm::dvec3& /*from*/) {
    if (_picked) return;
    _picked = true;
    PropServices* s = services;
    // Online the lamp is only hidden and stays in the tree. One without a server id (net_id below
    // 0) takes the local path even then.
    if (s && s->networked() && net_id >= 0) {
        set_object_shown(false);
        s->net->ask_lamp_take(planet, net_id);
        return;
    }
    if (parent()) {
        // Up points away from the origin; the fixed fallback is there because normalizing a zero
        // vector gives NaN.
        const glm::dvec3 up = glm::length(position) > 0.0 ? glm::normalize(position) : glm::dvec3(0.0, 1.0, 0.0);
        parent()->make_child<DropItem>(ItemIds::LAMP, 1, position + up * DROP_LIFT);
    }
    queue_free();
}
