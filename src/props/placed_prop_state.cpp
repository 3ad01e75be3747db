// PlacedProp: the small state every peer sees alike (doors and gates, power
// switches, electric lamps, a station's burning time, a controller's
// charge), and the beds and fish traps that act on their own.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "props/bed_sleeper.h"
#include "props/lamp_budget.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "props/prop_machine.h"
#include "props/prop_model.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"

namespace {

glm::mat3 turn_about_x(double a) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), float(a), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace

// ------------------------------------------------------------ prop state

void PlacedProp::push_net_state(std::string_view key, int64_t value) {
    PropServices* s = prop_services();
    if (net_id < 0 || !s || !s->networked()) return;
    s->net->ask_prop_state(planet, net_id, key, value);
}

void PlacedProp::apply_net_state(std::string_view key, int64_t value) {
    if (_machine && _machine->apply_state(*this, key, value)) return;
    if (key == "burn") {
        // A station that runs its own jobs keeps its own count.
        if (!smelt_jobs.empty()) return;
        _burn_left = value > 0 ? double(value) : 0.0;
    } else if (key == "door") {
        if (item == ItemIds::DOOR || item == ItemIds::GATE) set_door(value != 0);
    } else if (key == "sw") {
        if (item != ItemIds::POWER_SWITCH) return;
        open = value != 0;
        _show_switch();
        _poke_controllers();
    } else if (key == "chg") {
        stored_charge = double(std::max<int64_t>(value, 0));
        last_sent_charge = value;
    }
}

// ------------------------------------------------------------ doors and gates

void PlacedProp::toggle_door(PropUser* by) {
    set_door(!open);
    if (by && by->has_hud())
        by->notify(std::string(item == ItemIds::GATE ? "Калитка " : "Дверь ") + (open ? "открыта" : "закрыта"));
    push_net_state("door", open ? 1 : 0);
}

std::string PlacedProp::clip_named(std::string_view prefix) const {
    for (const engine::AnimationClip& c : _clips)
        if (c.name.rfind(prefix, 0) == 0) return c.name;
    return {};
}

void PlacedProp::set_door(bool want, bool /*sound*/) {
    if (want == open) return;
    open = want;
    if (item == ItemIds::DOOR && _model_ok) {
        // The door's own clip: its opened pose at the end, shut at the start.
        const std::string clip = clip_named("Door_OpenAction");
        for (const engine::AnimationClip& c : _clips) {
            if (c.name != clip) continue;
            for (const engine::AnimationChannel& ch : c.channels) {
                if (ch.path != engine::AnimationChannel::Path::Rotation || ch.components != 4 || ch.values.size() < 4)
                    continue;
                auto* n = dynamic_cast<engine::Node3D*>(PropModel::find_named(_mesh, ch.node));
                if (!n) continue;
                const size_t at = open ? ch.values.size() - 4 : 0;
                const glm::quat q(ch.values[at + 3], ch.values[at], ch.values[at + 1], ch.values[at + 2]);
                n->basis = glm::mat3_cast(glm::normalize(q));
            }
        }
    }
    if (item == ItemIds::GATE || (item == ItemIds::DOOR && _hinge)) {
        // The hinge turns there over 0.25 s in the frame step.
        _hinge_angle = open ? std::numbers::pi / 2 : 0.0;
    }
    ++_sound_plays;
    if (PropServices* sv = prop_services(); sv && sv->door_swung && is_inside_tree())
        sv->door_swung(position, item == ItemIds::GATE, open);
    _set_door_box();
}

void PlacedProp::_set_door_box() {
    if (_boxes.empty()) return;
    CollisionBox& b = _boxes.front();
    const double h = b.size.y / 2, w = b.size.x;
    if (!open) {
        b.centre = {0.0, h, 0.0};
        b.turn = glm::dmat3(1.0);
    } else {
        // Turned a quarter about up around the hinge at (-w/2, 0, 0).
        b.centre = {-w / 2, h, -w / 2};
        b.turn = glm::dmat3(glm::rotate(glm::dmat4(1.0), std::numbers::pi / 2, glm::dvec3(0.0, 1.0, 0.0)));
    }
    _sync_bodies();
}

// ------------------------------------------------------------ power switch

void PlacedProp::_build_switch() {
    _lever = dynamic_cast<engine::Node3D*>(PropModel::find_named(_mesh, "Lever"));
    if (_lever) _lever_on = std::atan2(double(_lever->basis[1][2]), double(_lever->basis[1][1]));
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->state.unshaded = true;
    auto* led = _visual->make_child<engine::MeshInstance3D>("StatusLight");
    led->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({0.016f, 0.016f}), mat);
    led->position = {0.045f, 0.086f, 0.075f};
    led->basis = turn_about_x(-std::numbers::pi / 2);
    _show_switch();
}

void PlacedProp::_show_switch() {
    if (_lever) _lever->basis = turn_about_x(open ? -_lever_on : _lever_on);
    if (!_visual) return;
    if (auto* led = dynamic_cast<engine::MeshInstance3D*>(_visual->find_child("StatusLight"))) {
        if (led->mesh && led->mesh->surface_count() > 0)
            if (auto* m = dynamic_cast<engine::StandardMaterial*>(led->mesh->surface_material(0).get()))
                m->albedo_color = open ? glm::vec4(0.95f, 0.2f, 0.15f, 1.0f) : glm::vec4(0.25f, 0.95f, 0.35f, 1.0f);
    }
}

void PlacedProp::_toggle_switch(PropUser* by) {
    open = !open;
    _show_switch();
    push_net_state("sw", open ? 1 : 0);
    _poke_controllers();
    if (by && by->has_hud())
        by->notify(open ? "Переключатель выключен: обесточено то, что подключено к проводу за ним"
                        : "Переключатель включён");
}

void PlacedProp::_poke_controllers() {
    for (PlacedProp* p : all_props())
        if (p->item == ItemIds::CONTROLLER && glm::length(p->position - position) <= HUB_SCAN_RANGE)
            p->grid_timer = 0.0;
}

// ------------------------------------------------------------ electric lamp

void PlacedProp::_build_elamp() {
    if (_mesh)
        for (engine::Node* n : PropModel::find_prefixed(_mesh, ""))
            if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n)) mi->cast_shadow = false;
    _elamp_light = _visual->make_child<engine::OmniLight3D>("Light");
    _elamp_light->position = {0.0f, 0.16f, 0.0f};
    _elamp_light->color = {1.0f, 0.94f, 0.82f};
    _elamp_light->energy = 3.2f;
    _elamp_light->range = 14.0f;
    _elamp_light->attenuation = 0.9f;
    _elamp_light->shadow_enabled = false;
    _elamp_light->visible = false;
    _elamp_built = true;
    _elamp_on = true;  // so that the first call below draws the unlit look
    set_elamp(false);
}

void PlacedProp::set_elamp(bool on) {
    if (!_elamp_built || on == _elamp_on) return;
    _elamp_on = on;
    if (_mesh)
        for (engine::Node* n : PropModel::find_prefixed(_mesh, "")) {
            auto* mi = dynamic_cast<engine::MeshInstance3D*>(n);
            if (!mi || !mi->mesh) continue;
            for (int k = 0; k < mi->mesh->surface_count(); ++k) {
                const bool glow = mi->mesh->surface(k).name.rfind("glow", 0) == 0 || mi->name().rfind("glow", 0) == 0;
                if (!glow) continue;
                // A copy per lamp: lamps sharing the model light apart.
                auto own = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->surface_override_material(k));
                if (!own) {
                    auto base = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->active_material(k));
                    own = base ? std::make_shared<engine::StandardMaterial>(*base)
                               : std::make_shared<engine::StandardMaterial>();
                    mi->set_surface_override_material(k, own);
                }
                own->emission = on ? glm::vec3(1.0f, 0.95f, 0.8f) : glm::vec3(0.0f);
                own->emission_energy = 2.5f;
                own->albedo_color = on ? glm::vec4(1.0f, 0.97f, 0.9f, 1.0f) : glm::vec4(0.55f, 0.56f, 0.56f, 1.0f);
            }
        }
    if (!_elamp_light) return;
    if (on) {
        _elamp_light->add_to_group(LampBudget::LIGHT_GROUP);
    } else {
        _elamp_light->remove_from_group(LampBudget::LIGHT_GROUP);
        _elamp_light->visible = false;
    }
}

// ------------------------------------------------------------ bed

void PlacedProp::_sleep(PropUser* by, BedSleeper* sleeper) {
    PropServices* s = prop_services();
    if (!sleeper || !s || !s->sun_height) return;
    const bool zombie = s->zombie_near && s->zombie_near(position, ZOMBIE_NEAR);
    if (sleeper->online_sleep()) {
        if (zombie) {
            _notify(by, "Рядом кто-то есть. Спать нельзя");
            return;
        }
        if (s->net) s->net->set_home(position);
        sleeper->start_net_sleep(position);
        return;
    }
    if (s->sun_height(sleeper->sleeper_up()) > SLEEP_SUN_MAX) {
        _notify(by, "Спать можно только вечером или ночью");
        return;
    }
    if (zombie) {
        _notify(by, "Рядом кто-то есть. Спать нельзя");
        return;
    }
    sleeper->lie_on_bed(position);
    sleeper->start_sleep_veil(SLEEP_SECONDS);
    sleeper->snore(true);
    if (s->set_time_of_day) s->set_time_of_day(SLEEP_MORNING);
    sleeper->offline_sleep_rest();
    sleeper->save_now();
    _sleeper = sleeper;
    _sleep_user = by;
    _sleep_left = SLEEP_SECONDS;
}

// ------------------------------------------------------------ fish trap

void PlacedProp::trap_tick(double delta) {
    if (net_chest()) return;  // the server runs online traps
    if (Contents::count(bio, ItemIds::WORM) <= 0 || Items::trap_fish(bio) >= Items::TRAP_FISH_MAX) {
        _trap_timer = -1.0;
        return;
    }
    if (_trap_timer < 0.0) _trap_timer = Items::TRAP_MIN_SEC + (Items::TRAP_MAX_SEC - Items::TRAP_MIN_SEC) * _rand01();
    _trap_timer -= delta;
    if (_trap_timer > 0.0) return;
    _trap_timer = -1.0;
    if (Items::trap_catch(bio, _rand01())) {
        PropServices* s = prop_services();
        if (s && s->refresh_pod) s->refresh_pod(*this);
    }
}
