/*
 * Switches the hero between walking and piloting through a set of optional callbacks, each skipped
 * when unset. sit either enters at once or only sends a request, in which case nothing changes
 * until enter is called. enter and leave mirror each other.
 */
#include "player/ship_seat.h"

#include <glm/geometric.hpp>

#include "engine/scene/node.h"
#include "sky/pilot_seat.h"

PilotSeat* ShipSeat::in_reach(const std::vector<engine::Node*>& children, const glm::dvec3& hero_pos) {
    for (engine::Node* n : children) {
        auto* seat = dynamic_cast<PilotSeat*>(n);
        if (!seat || n->is_queued_for_deletion() || seat->seat_taken()) continue;
        if (glm::distance(seat->seat_global(), hero_pos) <= REACH) return seat;
    }
    return nullptr;
}

void ShipSeat::sit(PilotSeat& ship, engine::Node& hero) {
    const bool online = _l.online && _l.online();
    if (online && ship.seat_net_id() > 0 && !ship.seat_driven_here()) {
        if (_l.ask_seat) _l.ask_seat(ship.seat_net_id());
        return;
    }
    enter(ship, hero);
}

void ShipSeat::enter(PilotSeat& ship, engine::Node& hero) {
    // The state is set before the callbacks run, so in_ship() and ship() already answer for the
    // new seat.
    _in_ship = true;
    _ship = &ship;
    if (_l.body_shown) _l.body_shown(false);
    if (_l.physics) _l.physics(false);
    if (_l.close_crafting) _l.close_crafting();
    ship.take_pilot(hero);
    if (_l.touch_mode) _l.touch_mode(true);
    if (_l.capture_pointer) _l.capture_pointer();
}

void ShipSeat::leave() {
    // The ship pointer outlives leaving, so only in_ship() tells whether the hero is seated;
    // forget_ship must clear the pointer before that ship is destroyed.
    _in_ship = false;
    if (_l.body_shown) _l.body_shown(true);
    if (_l.rebuild_held) _l.rebuild_held();
    if (_l.physics) _l.physics(true);
    if (_l.own_camera) _l.own_camera();
    if (_l.fresh_facing) _l.fresh_facing();
    if (_l.touch_mode) _l.touch_mode(false);
    if (_l.capture_pointer) _l.capture_pointer();
}
