/*
 * Steers the fish schools with the World's state and mirrors each pool slot in a scene node.
 * step() copies what the schools need into a view, updates them, then draws. Slot k of the pool
 * belongs to entry k of _looks, whose node is cloned when the slot is first busy and afterwards
 * hidden and reused. Tinted materials are shared through _bodies.
 */
#include "creatures/water_fish.h"

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "planet/vox.h"
#include "props/prop_model.h"
#include "world/world.h"

void WaterFish::step(double delta) {
    // Without a World or a model the schools do not advance either, so there is no hidden
    // simulation.
    if (!_world || !_model) return;
    FishSchools::View v;
    v.planet = _world->profile.name;
    v.has_water = _world->profile.has_water;
    v.water = _world->profile.water;
    v.space_mode = _world->space_mode;
    v.player = _world->player_position();
    World& w = *_world;
    // The schools know nothing of blocks; this test is how they ask whether a point is in water.
    _schools.update(delta, v, [&w](const glm::dvec3& p) { return w.get_block_at(p) == Vox::WATER; });
    _draw();
}

WaterFish::Look WaterFish::_make_look() {
    Look look;
    std::unique_ptr<engine::Node3D> copy = PropModel::clone(*_model);
    // Small and under water: their shadows would only cost a pass.
    std::function<void(engine::Node*)> no_shadow = [&](engine::Node* n) {
        if (auto* vi = dynamic_cast<engine::VisualInstance3D*>(n)) vi->cast_shadow = false;
        for (engine::Node* c : n->children()) no_shadow(c);
    };
    no_shadow(copy.get());
    look.node = static_cast<engine::Node3D*>(add_child(std::move(copy)));
    // Hidden until _draw() has a busy fish for it.
    look.node->visible = false;
    // Null when the model has no node of that name; the fish is then drawn without a tail beat.
    look.tail = dynamic_cast<engine::Node3D*>(PropModel::find_named(look.node, "Tail"));
    return look;
}

void WaterFish::_tint(Look& look, int colour) {
    look.colour = colour;
    std::function<void(engine::Node*)> paint = [&](engine::Node* n) {
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
            for (int s = 0; s < mi->mesh->surface_count(); ++s) {
                auto own = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->mesh->surface_material(s));
                // Reads the mesh's own material, not the override, so a fish tinted before is
                // still recognised by name when its slot changes colour.
                if (!own || own->resource_name != BODY_MATERIAL) continue;
                // The lookup adds an empty entry for a new colour, and the reference lets the
                // material made below fill it.
                std::shared_ptr<engine::Material>& body = _bodies[colour];
                if (!body) {
                    // The copy keeps the model's other material settings and changes just the
                    // colour, leaving the original untouched for the other clones.
                    auto made = std::make_shared<engine::StandardMaterial>(*own);
                    // The remainder keeps the index inside the palette, so a colour number past
                    // its end wraps round.
                    const glm::dvec3 c = FishSchools::FISH_COLORS[size_t(colour) % FishSchools::FISH_COLORS.size()];
                    made->albedo_color = glm::vec4(glm::vec3(c), 1.0f);
                    body = made;
                }
                // An override belongs to this instance, so fish that share the mesh can differ in
                // colour.
                mi->set_surface_override_material(s, body);
            }
        for (engine::Node* c : n->children()) paint(c);
    };
    paint(look.node);
}

void WaterFish::_draw() {
    for (size_t k = 0; k < _looks.size(); ++k) {
        const FishSchools::Fish& f = _schools.pool()[k];
        Look& look = _looks[k];
        if (!look.node) {
            if (!f.busy) continue;
            look = _make_look();
        }
        look.node->visible = f.busy;
        if (!f.busy) continue;
        // A new look starts at colour -1, so its first fish gets tinted; later the model is walked
        // again only when the colour changes.
        if (look.colour != f.colour) _tint(look, f.colour);
        const glm::dvec3 up = glm::length(f.up) > 1e-9 ? glm::normalize(f.up) : glm::dvec3(0, 1, 0);
        // Removing the part along up keeps the fish level even when its heading climbs or dives.
        glm::dvec3 fwd = f.fwd - up * glm::dot(f.fwd, up);
        if (glm::length(fwd) < 1e-9) fwd = glm::cross(up, glm::dvec3(1, 0, 0));
        fwd = glm::normalize(fwd);
        look.node->position = glm::vec3(f.pos);
        // The columns are right, up and back: the model swims toward its -z, so the third is the
        // heading reversed.
        look.node->basis = glm::mat3(glm::vec3(glm::cross(fwd, up)), glm::vec3(up), glm::vec3(-fwd));
        look.node->scale = glm::vec3(float(f.scale));
        if (look.tail) {
            const float a = float(f.tail);
            // A turn about the tail's own y axis by the angle a, written column by column; it
            // replaces any rotation the tail had in the model.
            look.tail->basis = glm::mat3(std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a));
        }
    }
}
