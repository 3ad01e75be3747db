/*
 * Feeds crafted items into the shared job queue, hands out the rolled parts and animates the
 * model. setup gathers the model's named nodes once, and the later code skips those it did not
 * find. Each step refreshes power, moves the jobs and then animates, so the animation sees the
 * burning flag and box total that the jobs left behind. The box total also sets how much of the
 * scrap pile is visible, while the screen is redrawn separately in _update_screen.
 */
#include "machines/recycler_station.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/items.h"
#include "items/recycler.h"
#include "machines/machine_net.h"
#include "machines/machine_world.h"
#include "props/placed_prop.h"
#include "props/prop_model.h"
#include "props/prop_services.h"
#include "props/prop_user.h"

namespace {

// Null stands both for a prop without a mesh and for a name that is absent or not a Node3D, so
// callers need one test.
engine::Node3D* part(PlacedProp& prop, const std::string& name) {
    return prop.look().mesh() ? dynamic_cast<engine::Node3D*>(PropModel::find_named(prop.look().mesh(), name)) : nullptr;
}

}  // namespace

// Rounds up to one piece per six items, so the first item already shows: 1 gives 6 / 6 = 1, 6
// gives 11 / 6 = 1, 7 gives 12 / 6 = 2. With four pieces the pile is full from 19 items on.
int RecyclerStation::scrap_shown(int total, int pieces) { return std::min((total + 5) / 6, pieces); }

// A negative `lost` means that no single item was lost. The waste remark is then added if some
// part came back, so an empty result reads just "ничего".
std::string RecyclerStation::result_notice(int src, const Inventory& out, int lost) {
    std::string parts;
    for (const auto& [item, count] : out) {
        if (count <= 0) continue;
        if (!parts.empty()) parts += ", ";
        parts += engine::strf("%s x%d", std::string(Items::name_of(item)).c_str(), count);
    }
    std::string text = "Переработчик: " + std::string(Items::name_of(src)) + " → " + (parts.empty() ? "ничего" : parts);
    if (lost >= 0)
        text += "; пропало: " + engine::Utf8::lower(Items::name_of(lost));
    else if (!parts.empty())
        text += " (половина ушла в отходы)";
    return text;
}

void RecyclerStation::setup(PlacedProp& prop) {
    Machine::setup(prop);
    _model = prop.look().mesh();
    // The rest position has to be taken before the first shake, because recycler_anim offsets the
    // model from it and not from its current place.
    if (_model) _home = _model->position;
    for (const char* r : {"RollerA", "RollerB"})
        if (engine::Node3D* n = part(prop, r)) _rollers.push_back(n);
    _fan = part(prop, "Fan");
    for (int k = 1; k <= 3; ++k)
        if (auto* led = dynamic_cast<engine::MeshInstance3D*>(part(prop, "Led" + std::to_string(k)))) {
            // Each lamp gets a material of its own: set_lamp writes the colour into the material,
            // so a shared one would recolour the three together.
            auto m = std::make_shared<engine::StandardMaterial>();
            m->state.unshaded = true;
            m->albedo_color = glm::vec4(ScreenColours::LED_OFF, 1.0f);
            if (led->mesh && led->mesh->surface_count() > 0) led->set_surface_override_material(0, m);
            // Slots follow the number in the name, so a missing Led2 leaves slot 1 null and Led3
            // still lands in slot 2.
            _leds[size_t(k - 1)] = led;
        }
    for (int k = 0; k < 4; ++k)
        if (engine::Node3D* s = part(prop, "Scrap" + std::to_string(k))) {
            s->visible = false;
            _scrap.push_back(s);
        }
    if (!_rollers.empty())
        if (auto* holder = dynamic_cast<engine::Node3D*>(_rollers.front()->parent())) {
            _dust = holder->make_child<engine::CpuParticles3D>("Crumbs", prop.net_id + 9);
            _dust->amount = 20;
            _dust->lifetime = 0.45;
            _dust->direction = {0.0f, 1.0f, 0.0f};
            _dust->spread_degrees = 40.0f;
            _dust->initial_velocity_min = 0.35f;
            _dust->initial_velocity_max = 0.8f;
            _dust->gravity = {0.0f, -6.0f, 0.0f};
            _dust->emission_shape = engine::EmissionShape::Box;
            _dust->emission_box_extents = {0.22f, 0.02f, 0.1f};
            auto mat = std::make_shared<engine::StandardMaterial>();
            mat->albedo_color = glm::vec4(0.55f, 0.56f, 0.6f, 1.0f);
            mat->metallic = 0.6f;
            _dust->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(0.025f)), mat);
            _dust->cast_shadow = false;
            _dust->emitting = false;
            // The emitter is a sibling of the roller, so the roller's local position can be used
            // directly.
            _dust->position = _rollers.front()->position + glm::vec3(0.0f, 0.1f, 0.085f);
        }
    if (engine::Node3D* anchor = part(prop, "ScreenAnchor")) _screen.build(*anchor, ScreenLayout::recycler(), _leds);
    start_idle(prop);
    _update_screen(prop);
}

void RecyclerStation::step(PlacedProp& prop, double delta) {
    freshen_power(prop);
    job_step(prop, delta);
    recycler_anim(prop, delta);
}

int RecyclerStation::recycle_add(PlacedProp& prop, int item, int n) {
    if (prop.item != ItemIds::RECYCLER || !Recycler::can_recycle(item)) return 0;
    const int room = QUEUE_MAX - int(prop.smelt_jobs.size());
    // Clamped at both ends: asking for 5 with room for 2 queues 2, and a full queue or a negative
    // n queues nothing.
    const int put = std::max(0, std::min(n, room));
    // One job per unit, so each item has its own timer and its own roll.
    for (int k = 0; k < put; ++k) start_smelt(prop, item, 1, Recycler::secs_for(item));
    if (put > 0) _update_screen(prop);
    return put;
}

// The roll draws from the station's own generator, so set_seed makes a run of results repeatable.
// The parts go into the local box and, for a networked chest, are also requested through the net.
void RecyclerStation::_recycle_done(PlacedProp& prop, int src) {
    const RecycleResult r = Recycler::roll(src, _rng);
    for (const auto& [item, count] : r.out) {
        if (count <= 0) continue;
        Contents::add(prop.bio, item, count);
        if (prop.net_chest() && _ctx.net) _ctx.net->ask_chest_put(prop.planet, prop.net_id, item, count);
    }
    // The notice and the pod refresh both depend on a player with a HUD being in range; the parts
    // are already stored by then.
    if (PropUser* p = player_near(prop.position, NOTICE_RANGE); p && p->has_hud()) {
        p->notify(result_notice(src, r.out, r.lost));
        if (_ctx.scene && _ctx.scene->pod_shows(prop))
            if (PropServices* s = prop.prop_services(); s && s->refresh_pod) s->refresh_pod(prop);
    }
    if (prop.is_inside_tree() && _ctx.one_shot) _ctx.one_shot(prop.position, "pop");
}

void RecyclerStation::recycler_anim(PlacedProp& prop, double delta) {
    // Spinning up from rest takes about 0.83 s (1 / 1.2) and running down about 2.2 s (1 / 0.45).
    // The limits keep the speed within 0 to 1.
    _speed = _burning ? std::min(1.0, _speed + 1.2 * delta) : std::max(0.0, _speed - 0.45 * delta);
    _t += delta;
    if (_speed > 0.001) {
        const float a = float(delta * _speed * 7.0);
        // The rollers turn against each other. The rotation is multiplied on the right, so it is
        // about each roller's own x axis.
        for (size_t k = 0; k < _rollers.size(); ++k)
            _rollers[k]->basis =
                _rollers[k]->basis * glm::mat3(glm::rotate(glm::mat4(1.0f), k == 0 ? a : -a, glm::vec3(1, 0, 0)));
        if (_fan)
            _fan->basis = _fan->basis * glm::mat3(glm::rotate(glm::mat4(1.0f), float(delta * _speed * 28.0),
                                                              glm::vec3(1, 0, 0)));
        // The shake is scaled by the speed and fades as the machine runs down; below the threshold
        // the model is put back exactly on its rest position.
        if (_model)
            _model->position = _home + glm::vec3(float(0.0025 * std::sin(71 * _t)), float(0.0015 * std::sin(53 * _t)),
                                                 float(0.002 * std::cos(63 * _t))) *
                                           float(_speed);
    } else if (_model) {
        _model->position = _home;
    }
    // Crumbs follow the burning flag and not the speed, so they stop at once while the rollers are
    // still coasting.
    if (_dust) _dust->emitting = _burning;
    const int n = scrap_shown(prop.bio_total(), int(_scrap.size()));
    for (int k = 0; k < int(_scrap.size()); ++k) _scrap[size_t(k)]->visible = k < n;
}

void RecyclerStation::_burning_changed(PlacedProp& prop, bool on) {
    if (_ctx.loop_sound) _ctx.loop_sound(prop, "recycler", on);
}

void RecyclerStation::_update_screen(PlacedProp& prop) {
    // Without a ScreenAnchor in the model the screen was not built, and the pod refresh below is
    // skipped as well.
    if (!_screen.built()) return;
    _screen.apply(StationScreen::view(screen_input(prop, ScreenKind::RECYCLER)));
    // The counter comes first in the condition, so it advances on each update whether or not the
    // pod is open; an open pod is refreshed on every fourth.
    if (++_hud_tick % 4 == 0 && _ctx.scene && _ctx.scene->pod_shows(prop))
        if (PropServices* s = prop.prop_services(); s && s->refresh_pod) s->refresh_pod(prop);
}
