/*
 * Collects the props around a controller into plain data, has PowerGrid::pass work out the power
 * flow, and writes the results back into the props. The step timer paces this, and the local
 * player's distance can hold a pass back. A controller of the spawn town takes the shortcut in
 * _town_grid instead and does no such pass. Both ways store the result in _last and end in _show.
 */
#include "machines/grid_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/font.h"
#include "engine/render/label_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "world/item_ids.h"
#include "items/power_ratings.h"
#include "machines/charging_socket.h"
#include "machines/cookware_machine.h"
#include "machines/screen_parts.h"
#include "machines/machine_world.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"
#include "structures/spawn_town.h"

glm::dvec3 GridController::wire_anchor(const PlacedProp& prop) {
    if (prop.item == ItemIds::CONTROLLER && prop.has_cell()) {
        const BlockCell& c = prop.cell;
        return Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * (Geom::layer_radius(c.y) + 0.03);
    }
    return prop.position;
}

// The search goes on past idle pots, so one cooking pot among several is enough. A pot paused
// without power still has time left and so still counts as busy.
bool GridController::stove_busy(const PlacedProp& stove) {
    for (PlacedProp* p : stove.all_props()) {
        if (p->item != ItemIds::POT && p->item != ItemIds::PAN) continue;
        if (glm::length(p->position - stove.position) > CookwareMachine::STOVE_REACH) continue;
        if (auto* c = p->machine_as<CookwareMachine>(); c && c->cook_left > 0.0) return true;
    }
    return false;
}

void GridController::setup(PlacedProp& prop) {
    Machine::setup(prop);
    // No real charge is -1, so the first sync sends its value even when the charge is 0.
    prop.last_sent_charge = -1;
    if (engine::Node3D* visual = prop.look().visual()) {
        _display = visual->make_child<engine::Label3D>("Display");
        _display->font = engine::Font::shared_default();
        _display->font_size = 32.0f;
        _display->pixel_size = 0.00092f;
        _display->billboard = engine::BillboardMode::Disabled;
        _display->modulate = glm::vec4(0.55f, 1.0f, 0.7f, 1.0f);
        _display->text = PowerGrid::NO_GRID_TEXT;
        _display->position = CTL_SCREEN + glm::vec3(0.2f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k)
            _leds[size_t(k)] = ScreenParts::lamp_quad(*visual, k == 0 ? "LedSun" : k == 1 ? "LedBattery" : "LedGrid",
                                                      {CTL_LED_X[k], CTL_LED_Y, CTL_LED_Z}, 0.022f);
    }
}

bool GridController::_grid_near(const PlacedProp& prop) const {
    // With no local player there is no one to be far from, so the grid keeps running.
    PropUser* p = local_player();
    return !p || glm::length(p->user_position() - prop.position) < PowerGrid::GRID_NEAR;
}

void GridController::step(PlacedProp& prop, double delta) {
    prop.grid_timer -= delta;
    // A timer at -0.02 restarts at 0.98 with a period of 1 s. After a 3 s frame the sum is still
    // negative and the floor makes it 0, so missed passes are dropped except for one on the next
    // frame.
    if (prop.grid_timer > 0.0) return;
    // The overshoot carries over, so passes keep to once a second whatever the frame length.
    prop.grid_timer = std::max(prop.grid_timer + PowerGrid::GRID_SCAN_PERIOD, 0.0);
    if (prop.parent() && _grid_near(prop)) update_power_grid(prop);
}

GridInput GridController::gather(const PlacedProp& c) {
    GridInput in;
    in.controller = c.position;
    in.controller_anchor = wire_anchor(c);
    in.stored_charge = c.stored_charge;
    for (PlacedProp* p : c.all_props()) {
        // This filter and the range test below must stay the same as in update_power_grid, which
        // finds a device's prop by its place in this list.
        if (p == &c || p->ghost || p->is_queued_for_deletion()) continue;
        if (glm::length(p->position - c.position) > PowerGrid::HUB_SCAN_RANGE) continue;
        GridDevice g;
        g.kind = p->item;
        g.position = p->position;
        g.anchor = wire_anchor(*p);
        g.open = p->open;
        if (p->item == ItemIds::STOVE) g.busy = stove_busy(*p);
        if (p->item == ItemIds::SOCKET)
            if (auto* s = p->machine_as<ChargingSocket>()) g.charging = s->charging();
        if (p->item == Vox::CUTTER) g.has_jobs = !p->smelt_jobs.empty();
        if (p->item == ItemIds::RECYCLER) g.burning = p->is_burning();
        in.devices.push_back(g);
    }
    return in;
}

// Returns true when it has handled the pass. Membership goes by id alone, whatever the distance,
// and power is given without weighing supply against demand.
bool GridController::_town_grid(PlacedProp& prop) {
    if (prop.built_by != 0 || !SpawnTown::is_town_id(prop.net_id)) return false;
    PropServices* s = prop.prop_services();
    const double now = now_ms(prop);
    GridResult r;
    int busy = 0;
    for (PlacedProp* p : prop.all_props()) {
        if (!SpawnTown::is_town_id(p->net_id) || p == &prop) continue;
        switch (p->item) {
            // Here continue goes to the next prop, so panels and batteries are only counted; the
            // cases that break go on to the power write below the switch.
            case ItemIds::SOLAR_PANEL: ++r.panels; continue;
            case ItemIds::BATTERY: ++r.batteries; continue;
            case ItemIds::STOVE: ++r.stoves; busy += stove_busy(*p); break;
            case ItemIds::SOCKET: ++r.sockets; break;
            case ItemIds::ELECTRIC_LAMP: ++r.lamps; break;
            case ItemIds::RECYCLER: ++r.recyclers; break;
            default:
                if (p->item != Vox::CUTTER) continue;
                ++r.cutters;
                break;
        }
        p->powered = true;
        p->grid_seen_ms = now;
        p->grid_why.clear();
    }
    // A sun height of 0.2 gives 0.6, a third or more gives full output, and a sun below the
    // horizon or no sky gives 0.
    const double sun = s && s->sky ? std::clamp(3.0 * s->sky->sun_height(glm::normalize(prop.position)), 0.0, 1.0) : 0.0;
    prop.panels_linked = r.panels;
    prop.battery_linked = r.batteries;
    prop.power_gen = r.panels * PowerRatings::PANEL_WATTS * sun;
    prop.power_draw = PowerRatings::STOVE_WATTS * busy + PowerRatings::LAMP_WATTS * r.lamps;
    r.capacity = r.batteries * PowerRatings::BATTERY_CAPACITY;
    // The charge is set to full on each pass, so generation and draw here serve as figures to show
    // and never drain it.
    prop.stored_charge = r.capacity;
    r.turbines = prop.turbines_linked;
    r.wind_gen = prop.wind_gen;
    r.power_gen = prop.power_gen + prop.wind_gen;
    r.power_draw = prop.power_draw;
    r.stored_charge = r.capacity;
    r.ok = true;
    _last = r;
    _show(r);
    return true;
}

void GridController::update_power_grid(PlacedProp& prop) {
    if (_town_grid(prop)) return;
    PropServices* s = prop.prop_services();
    GridInput in = gather(prop);
    in.has_sky = s && s->sky;
    if (in.has_sky) in.sun_height = s->sky->sun_height(glm::normalize(prop.position));
    if (in.has_sky && _ctx.scene) in.storm = _ctx.scene->storm();
    in.day_length = _ctx.scene ? _ctx.scene->day_length() : 0.0;
    const GridResult r = PowerGrid::pass(in);
    // The devices of the input are the scan order of the props gathered.
    std::vector<PlacedProp*> props;
    // Repeats gather's scan to recover the props behind the device indexes: a write for device 2
    // goes to props[2]. A different filter or order would power the wrong prop.
    for (PlacedProp* p : prop.all_props()) {
        if (p == &prop || p->ghost || p->is_queued_for_deletion()) continue;
        if (glm::length(p->position - prop.position) > PowerGrid::HUB_SCAN_RANGE) continue;
        props.push_back(p);
    }
    const double now = now_ms(prop);
    // Only props named in a write change; the time stamp records when a grid last reached them.
    for (const GridWrite& w : r.writes) {
        PlacedProp* p = props[size_t(w.device)];
        p->powered = w.powered;
        p->grid_seen_ms = now;
        p->grid_why = w.why;
    }
    prop.panels_linked = r.panels;
    prop.turbines_linked = r.turbines;
    prop.battery_linked = r.batteries;
    prop.power_gen = r.power_gen;
    prop.wind_gen = r.wind_gen;
    prop.power_draw = r.power_draw;
    prop.stored_charge = r.stored_charge;
    _last = r;
    // The sync reads prop.stored_charge, so it has to come after the new charge is written.
    _sync_charge(prop);
    _show(r);
}

void GridController::_sync_charge(PlacedProp& prop) {
    PropServices* s = prop.prop_services();
    if (prop.net_id < 0 || !s || !s->networked()) return;
    // For a controller built by a player, only those with the right to use it report its charge;
    // with built_by 0 this check does not apply.
    if (prop.built_by != 0 && !s->net->may_use_of(prop.built_by)) return;
    // Time is counted in passes, one scan period per call, so extra calls would shorten the wait.
    // It starts at 0, which lets the first pass send.
    _charge_sync_left -= PowerGrid::GRID_SCAN_PERIOD;
    if (_charge_sync_left > 0.0) return;
    _charge_sync_left = PowerGrid::CHARGE_SYNC;
    const int64_t wh = std::llround(prop.stored_charge);
    // Charges are compared after rounding, so going from 120.3 to 120.4 sends nothing. The wait
    // has already restarted by then, and a later change waits for its end.
    if (wh == prop.last_sent_charge) return;
    prop.last_sent_charge = wh;
    prop.push_net_state("chg", wh);
}

void GridController::_show(const GridResult& r) {
    const ControllerDisplay d = PowerGrid::display(r);
    if (_display) _display->text = d.text;
    // The lamps were made in the order sun, battery, grid, and the display's lights are matched to
    // them by index.
    for (int k = 0; k < 3; ++k) ScreenParts::set_lamp(_leds[size_t(k)], d.lights[size_t(k)]);
}
