/*
 * Ties the look and sound of a fire to whether the station is burning. Setup strips the model's
 * own lights, finds its glowing surface, adds one flickering light in front and prepares a dark
 * copy of the glowing material. After that _burning_changed switches the surface, the light and
 * the sound together, so the three stay in step. A model with no glowing surface still gets the
 * light and the sound.
 */
#include "machines/furnace_station.h"

#include <vector>

#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/visual_instance_3d.h"
#include "props/fire_flicker.h"
#include "props/lamp_budget.h"
#include "props/placed_prop.h"

namespace {

// Depth first, the last pushed child first: the first mesh surface whose
// material glows.
bool find_glow(engine::Node* root, engine::MeshInstance3D*& mesh, int& surf) {
    std::vector<engine::Node*> stack{root};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh) {
            for (int k = 0; k < mi->mesh->surface_count(); ++k) {
                // A surface with no material, or one of another type, gives null here and is
                // passed over.
                auto* m = dynamic_cast<engine::StandardMaterial*>(mi->active_material(k).get());
                if (m && (m->emission.r > 0.0f || m->emission.g > 0.0f || m->emission.b > 0.0f)) {
                    mesh = mi;
                    surf = k;
                    return true;
                }
            }
        }
        for (engine::Node* c : n->children()) stack.push_back(c);
    }
    return false;
}

// Lights are collected first and detached after the walk, since removing them during it would
// change the tree being walked.
void free_lights(engine::Node* root) {
    std::vector<engine::Node*> stack{root}, lights;
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (dynamic_cast<engine::Light3D*>(n)) lights.push_back(n);
        for (engine::Node* c : n->children()) stack.push_back(c);
    }
    for (engine::Node* l : lights)
        if (l->parent()) l->parent()->remove_child(l);
}

}  // namespace

void FurnaceStation::own_light_layer(engine::Node3D& model, FireFlicker& light) {
    std::vector<engine::Node*> stack{&model};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (auto* v = dynamic_cast<engine::VisualInstance3D*>(n)) v->layers = OWN_FIRE_LAYER;
        for (engine::Node* c : n->children()) stack.push_back(c);
    }
    // 1048575 has the low 20 bits set, and taking out bit 11 leaves 1046527. Both halves are
    // needed: the model sits on that layer alone, and the light skips it.
    if (light.light()) light.light()->cull_mask = 1048575u & ~OWN_FIRE_LAYER;
}

void FurnaceStation::show_fire_light(FireFlicker* fire, bool on) {
    if (!fire || !fire->light()) return;
    fire->visible = on;
    if (on) {
        // Lit at once; the light budget's next pass may take it back.
        fire->light()->visible = true;
        fire->light()->add_to_group(LampBudget::LIGHT_GROUP);
    } else {
        // Leaving the group before going dark keeps an idle light out of the budget, so it takes
        // no place from burning ones.
        fire->light()->remove_from_group(LampBudget::LIGHT_GROUP);
        fire->light()->visible = false;
    }
}

void FurnaceStation::setup(PlacedProp& prop) {
    Machine::setup(prop);
    engine::Node3D* visual = prop.look().visual();
    const glm::dvec3 size = prop.body().size();
    if (visual) {
        if (prop.look().mesh()) {
            free_lights(prop.look().mesh());
            find_glow(prop.look().mesh(), _fire_mesh, _fire_surf);
        }
        _fire = visual->make_child<FireFlicker>(prop.net_id + 11);
        _fire->set_name("FireLight");
        _fire->base_energy = 1.6;
        _fire->flicker_amplitude = 0.7;
        _fire->fire_range = 7.0;
        if (_fire->light()) _fire->light()->range = 7.0f;
        // For a body 1.0 high and 0.8 deep this gives y 0.35 and z 0.85, which is 0.45 beyond the
        // front face.
        _fire->position = glm::vec3(0.0f, float(0.35 * size.y), float(0.5 * size.z + 0.45));
        // This must follow the creation of the light, whose mask it sets, and it reaches only
        // nodes already in the model.
        if (prop.look().mesh()) own_light_layer(*prop.look().mesh(), *_fire);
        if (_fire_mesh) {
            auto* on = dynamic_cast<engine::StandardMaterial*>(_fire_mesh->active_material(_fire_surf).get());
            // find_glow accepts only standard materials, so the cast cannot give null here.
            // Copying matters because the material may be shared: darkening it in place would
            // darken its other users too.
            auto off = std::make_shared<engine::StandardMaterial>(*on);
            off->emission = glm::vec3(0.0f);
            off->albedo_color = glm::vec4(0.13f, 0.11f, 0.1f, 1.0f);
            _fire_off_mat = off;
        }
        _screen.build(*visual, ScreenLayout::furnace());
    }
    start_idle(prop);
}

void FurnaceStation::_burning_changed(PlacedProp& prop, bool on) {
    // A null override uncovers the mesh's own glowing material, so only the dark state needs a
    // stored one.
    if (_fire_mesh && _fire_surf >= 0) _fire_mesh->set_surface_override_material(_fire_surf, on ? nullptr : _fire_off_mat);
    show_fire_light(_fire, on);
    if (_ctx.loop_sound) _ctx.loop_sound(prop, "fire", on);
}

void FurnaceStation::_update_screen(PlacedProp& prop) {
    if (!_screen.built()) return;
    _screen.apply(StationScreen::view(screen_input(prop, ScreenKind::FURNACE)));
}
