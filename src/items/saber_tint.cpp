/*
 * Finds two named nodes in a model's tree, gives each an unshaded material and makes sure a light
 * is present. Each node is optional; without the blade the light hangs on the model itself.
 */
#include "items/saber_tint.h"

#include <memory>

#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/visual_instance_3d.h"
#include "engine/scene/node.h"

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the starting node
// itself is not tested.
engine::Node* find_below(engine::Node* at, std::string_view name) {
    for (engine::Node* c : at->children()) {
        if (c->name() == name) return c;
        if (engine::Node* deeper = find_below(c, name)) return deeper;
    }
    return nullptr;
}

std::shared_ptr<engine::StandardMaterial> unshaded(const glm::vec4& colour) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->state.unshaded = true;
    m->albedo_color = colour;
    return m;
}

}  // namespace

engine::Node* SaberTint::tint_saber(engine::Node* model, const glm::vec3& colour) {
    if (!model) return nullptr;
    engine::Node* blade = find_below(model, "Blade");
    engine::Node* glow = find_below(model, "BladeGlow");
    // A null node fails the cast too, so a missing mesh needs no test of its own.
    if (auto* mesh = dynamic_cast<engine::VisualInstance3D*>(blade)) {
        // Mixed 75 % toward white: the core of the blade reads as hot.
        const glm::vec3 core = colour + (glm::vec3(1.0f) - colour) * 0.75f;
        // A new material per call keeps the tint of one saber off the others.
        mesh->material_override = unshaded(glm::vec4(core, 1.0f));
        mesh->cast_shadow = false;
    }
    if (auto* mesh = dynamic_cast<engine::VisualInstance3D*>(glow)) {
        auto m = unshaded(glm::vec4(colour, 0.55f));
        m->state.transparency = engine::Transparency::AlphaBlend;
        m->state.blend = engine::BlendMode::Add;
        m->state.cull = engine::CullMode::Disabled;
        // The translucent glow must not hide what is drawn behind it later.
        m->state.depth_write = false;
        mesh->material_override = m;
        mesh->cast_shadow = false;
    }
    engine::Node* holder = blade ? blade : model;
    if (!holder->find_child("SaberLight")) {
        auto light = std::make_unique<engine::OmniLight3D>("SaberLight");
        light->color = colour;
        light->energy = LIGHT_ENERGY;
        light->range = LIGHT_RANGE;
        light->shadow_enabled = false;
        light->position = glm::vec3(0.0f, 0.0f, -0.5f);
        holder->add_child(std::move(light));
    }
    return blade;
}
