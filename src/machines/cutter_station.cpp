/*
 * Drives the saw's moving parts from the state of its jobs. Setup looks up the named parts in the
 * model, hides the ones that show only during work, and builds the sparks and the screen. A step
 * runs the job first and the animation after it, so the animation reads this frame's burning flag,
 * job queue and stored items. For a model without a blade, setup returns before the sparks, the
 * screen and the idle start.
 */
#include "machines/cutter_station.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "props/prop_model.h"

namespace {

engine::Node3D* part(PlacedProp& prop, const std::string& name) {
    return prop.look().mesh() ? dynamic_cast<engine::Node3D*>(PropModel::find_named(prop.look().mesh(), name)) : nullptr;
}

}  // namespace

// A saw disc is thinnest along its axle, so a box of 0.02 x 0.4 x 0.4 gives X. Equal extents
// prefer X, then Y, then Z, so a cube gives X.
glm::vec3 CutterStation::spin_axis(const glm::vec3& s) {
    if (s.x <= s.y && s.x <= s.z) return {1.0f, 0.0f, 0.0f};
    if (s.y <= s.z) return {0.0f, 1.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

void CutterStation::setup(PlacedProp& prop) {
    Machine::setup(prop);
    _blade = prop.look().model_loaded() ? part(prop, "Blade") : nullptr;
    _hub = part(prop, "Hub");
    _ingot = part(prop, "Ingot");
    _glow = part(prop, "SlotGlow");
    for (int k = 0; k < 4; ++k)
        if (engine::Node3D* w = part(prop, "Wafer" + std::to_string(k))) _wafers.push_back(w);
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(_blade); mi && mi->mesh) {
        const engine::Aabb box = mi->local_aabb();
        _axis = spin_axis(box.max - box.min);
    }
    if (_ingot) {
        // The slide in cutter_anim is home plus an offset, so home must be read before the ingot
        // first moves.
        _ingot_home = _ingot->position;
        _ingot->visible = false;
    }
    if (_glow) _glow->visible = false;
    for (engine::Node3D* w : _wafers) w->visible = false;
    if (!_blade) {
        _burning = false;  // jobs never advance and nothing shows
        // With no screen to carry its power light, a plain one on its front.
        if (engine::Node3D* visual = prop.look().visual()) {
            const double depth = PropKinds::size_of(prop.item).z, lift = PropKinds::lift_of(prop.item);
            _status = ScreenParts::lamp_quad(*visual, "StatusLight",
                                             {0.36f, float(lift + 0.36), float(depth / 2.0 + 0.01)}, 0.09f);
        }
        return;
    }
    // The sparks hang from the blade's parent: they share its space for the position set below,
    // but do not spin with the blade.
    if (auto* holder = dynamic_cast<engine::Node3D*>(_blade->parent())) {
        _sparks = holder->make_child<engine::CpuParticles3D>("Sparks", prop.net_id + 5);
        _sparks->amount = 24;
        _sparks->lifetime = 0.45;
        _sparks->direction = {0.0f, 1.0f, 0.4f};
        _sparks->spread_degrees = 50.0f;
        _sparks->initial_velocity_min = 1.2f;
        _sparks->initial_velocity_max = 2.6f;
        _sparks->gravity = {0.0f, -9.8f, 0.0f};
        _sparks->scale_min = 0.6f;
        _sparks->scale_max = 1.0f;
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->state.unshaded = true;
        mat->albedo_color = glm::vec4(1.0f, 0.72f, 0.25f, 1.0f);
        _sparks->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(0.018f)), mat);
        _sparks->cast_shadow = false;
        _sparks->emitting = false;
        _sparks->position = _blade->position + glm::vec3(0.0f, 0.08f, 0.0f);
    }
    if (prop.look().visual()) _screen.build(*prop.look().visual(), ScreenLayout::cutter());
    start_idle(prop);
}

void CutterStation::step(PlacedProp& prop, double delta) {
    if (_blade) {
        job_step(prop, delta);
        cutter_anim(prop, delta);
    }
    freshen_power(prop);
    ScreenParts::set_lamp(_status, prop.powered ? ScreenColours::LED_GREEN : ScreenColours::LED_RED);
}

void CutterStation::cutter_anim(PlacedProp& prop, double delta) {
    // Full speed takes about 1.1 s to reach (1 / 0.9) and about 2.9 s to lose (1 / 0.35), so the
    // blade coasts on after work stops.
    _speed = _burning ? std::min(1.0, _speed + 0.9 * delta) : std::max(0.0, _speed - 0.35 * delta);
    if (_speed > 0.001) {
        // At full speed this is 30 rad/s, or 0.5 rad in a frame of 1/60 s. Multiplied in on the
        // right, it turns each part about its own local axis.
        const glm::mat3 turn(glm::rotate(glm::mat4(1.0f), float(delta * _speed * 30.0), _axis));
        if (_blade) _blade->basis = _blade->basis * turn;
        if (_hub) _hub->basis = _hub->basis * turn;
    }
    if (_sparks) _sparks->emitting = _burning;
    if (_glow) _glow->visible = _burning;
    _t += delta;
    if (_ingot) {
        const bool working = !prop.smelt_jobs.empty() || prop.burn_left() > 0.0;
        _ingot->visible = working;
        if (working) {
            double p = 0.0;
            if (!prop.smelt_jobs.empty()) {
                const PlacedProp::SmeltJob& h = prop.smelt_jobs.front();
                // A job of 10 s with 2.5 s left gives 0.75, a slide of 0.0975. The 0.01 floor
                // keeps a zero total from dividing by zero.
                p = std::clamp(1.0 - h.left / std::max(h.total, 0.01), 0.0, 1.0);
            }
            const double shake = _burning ? 0.0025 * std::sin(90.0 * _t) : 0.0;
            _ingot->position = _ingot_home + glm::vec3(float(0.13 * p), float(shake), 0.0f);
        }
    }
    // With 2 items stored the first two wafers show; beyond the number of wafer parts found, the
    // pile stops growing.
    const int n = std::min(prop.bio_total(), int(_wafers.size()));
    for (int k = 0; k < int(_wafers.size()); ++k) _wafers[size_t(k)]->visible = k < n;
}

void CutterStation::_burning_changed(PlacedProp& prop, bool on) {
    if (_ctx.loop_sound && _blade) _ctx.loop_sound(prop, "saw", on);
}

void CutterStation::_update_screen(PlacedProp& prop) {
    if (!_screen.built()) return;
    _screen.apply(StationScreen::view(screen_input(prop, ScreenKind::CUTTER)));
}
