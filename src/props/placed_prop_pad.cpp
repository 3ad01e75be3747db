// PlacedProp: the launch pad's link to the ships standing on it and the launch.
#include <glm/geometric.hpp>

#include "engine/scene/scene_tree.h"
#include "items/ship_stages.h"
#include "props/launch_pad.h"
#include "props/placed_prop.h"
#include "props/prop_services.h"
#include "props/prop_user.h"
#include "world/ship_marker.h"

// Links the launch pad to ship markers and turns a finished pad into a ship. The ship check counts
// undeleted markers in phase 0 within PAD_SHIP_NEAR. Launching goes to the server for a networked
// prop; otherwise it looks for a blocking ship, spawns one and only then empties the pad.
bool PlacedProp::_pad_has_ship() const {
    if (!is_inside_tree()) return false;
    for (engine::Node* n : tree()->get_nodes_in_group(ShipMarker::GROUP)) {
        if (n->is_queued_for_deletion()) continue;
        const auto* m = dynamic_cast<const ShipMarker*>(n);
        if (!m) continue;
        if (m->ship_phase() == 0 && glm::length(m->marker_position() - position) < LaunchPad::PAD_SHIP_NEAR)
            return true;
    }
    return false;
}

void PlacedProp::_pad_finish(PropUser* by) {
    PropServices* s = prop_services();
    if (net_chest() && s && s->networked()) {
        // The server checks the parts, empties the pad and sends the ship.
        if (s->ships) s->ships->ask_ship_build(planet, net_id);
        return;
    }
    if (!by || !s || !s->ships) return;
    if (engine::Node* p = parent()) {
        // Unlike the ship check above, this one looks at siblings under the same parent and
        // ignores the phase, so a marker in any phase blocks the launch.
        for (engine::Node* n : p->children()) {
            const auto* m = dynamic_cast<const ShipMarker*>(n);
            if (m && !n->is_queued_for_deletion() &&
                glm::length(m->marker_position() - position) < LaunchPad::PAD_BLOCK_NEAR) {
                _notify(by, LaunchPad::TEXT_OCCUPIED);
                return;
            }
        }
    }
    // Up points away from the origin; the fixed axis avoids normalising a zero vector.
    const glm::dvec3 up = glm::length(position) > 1e-9 ? glm::normalize(position) : glm::dvec3(0, 1, 0);
    // A failed spawn returns before the contents are cleared, so the player keeps the parts.
    if (!s->ships->spawn_ship(position + up * (LaunchPad::PAD_TOP + 0.1))) return;
    bio.clear();
    if (_pad) _pad->show_stage(0);
    if (s->refresh_pod) s->refresh_pod(*this);
    _notify(by, LaunchPad::TEXT_LAUNCHED);
}
