/*
 * Builds the oven's visible parts under the prop's visual node and keeps them in step with its
 * job. setup makes the glow, fire light, screen and status lamp; later _burning_changed switches
 * glow, light and loop sound together, step recolours the lamp, and _update_screen fills the
 * screen. A prop with no visual skips these parts but still starts idle and runs its job.
 */
#include "machines/oven_station.h"

#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "machines/cookware_machine.h"
#include "machines/furnace_station.h"
#include "props/fire_flicker.h"
#include "props/placed_prop.h"

void OvenStation::setup(PlacedProp& prop) {
    Machine::setup(prop);
    if (engine::Node3D* visual = prop.look().visual()) {
        auto mat = std::make_shared<engine::StandardMaterial>();
        // Unshaded, so the window shows its full orange whatever light falls on it.
        mat->state.unshaded = true;
        mat->albedo_color = glm::vec4(1.0f, 0.58f, 0.22f, 1.0f);
        _glow = visual->make_child<engine::MeshInstance3D>("OvenGlow");
        _glow->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({0.54f, 0.22f}), mat);
        _glow->position = {0.0f, OVEN_WINDOW_Y, OVEN_WINDOW_Z};
        _glow->cast_shadow = false;
        _glow->visible = false;
        _fire = visual->make_child<FireFlicker>(prop.net_id + 23);
        _fire->set_name("OvenLight");
        _fire->base_energy = 1.3;
        _fire->flicker_amplitude = 0.2;
        _fire->flicker_speed = 2.0;
        _fire->fire_range = 4.5;
        _fire->color_base = {1.0f, 0.6f, 0.28f};
        _fire->color_hot = {1.0f, 0.7f, 0.4f};
        if (_fire->light()) _fire->light()->range = 4.5f;
        // At z 0.434 + 0.45 = 0.884, the light stands in front of the glowing window, not in its
        // plane.
        _fire->position = {0.0f, OVEN_WINDOW_Y, OVEN_WINDOW_Z + 0.45f};
        if (prop.look().mesh()) FurnaceStation::own_light_layer(*prop.look().mesh(), *_fire);
        _screen.build(*visual, ScreenLayout::stove());
        _status = ScreenParts::lamp_quad(*visual, "StatusLight", STATUS_LIGHT_AT, 0.034f);
    }
    start_idle(prop);
}

void OvenStation::step(PlacedProp& prop, double delta) {
    job_step(prop, delta);
    freshen_power(prop);
    // Set after the job and power steps, so the lamp shows prop.powered as they leave it.
    ScreenParts::set_lamp(_status, prop.powered ? ScreenColours::LED_GREEN : ScreenColours::LED_RED);
}

void OvenStation::_burning_changed(PlacedProp& prop, bool on) {
    if (_glow) _glow->visible = on;
    FurnaceStation::show_fire_light(_fire, on);
    if (_ctx.loop_sound) _ctx.loop_sound(prop, "oven", on);
}

void OvenStation::_update_screen(PlacedProp& prop) {
    if (!_screen.built()) return;
    ScreenInput in = screen_input(prop, ScreenKind::STOVE);
    if (PlacedProp* pot = CookwareMachine::pot_on(prop))
        if (auto* cw = pot->machine_as<CookwareMachine>(); cw && cw->cook_left > 0.0) {
            // Reached only while cooking time remains; otherwise the pot fields stay as
            // screen_input gave them.
            in.pot_is_pan = pot->item == ItemIds::PAN;
            in.pot_left = cw->cook_left;
        }
    _screen.apply(StationScreen::view(in));
}
