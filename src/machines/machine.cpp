/*
 * Gives machines their shared player, clock and power helpers, and keeps the wiring look of copper
 * wires and grid devices in step as they come and go. setup builds a prop's own pieces and then
 * asks for a refresh; leaving marks it dead and has the look rebuilt around the gap. That later
 * work may outlive the prop, so the deferred calls hold node refs and a copied position.
 */
#include "machines/machine.h"

#include <glm/geometric.hpp>

#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "machines/wire_looks.h"
#include "machines/machine_world.h"
#include "props/placed_prop.h"
#include "props/prop_services.h"
#include "props/prop_user.h"
#include "world/world.h"

PropUser* Machine::local_player() const { return _ctx.scene ? _ctx.scene->local_player() : nullptr; }

PropUser* Machine::player_near(const glm::dvec3& at, double radius) const {
    PropUser* p = local_player();
    if (!p) return nullptr;
    return glm::length(p->user_position() - at) < radius ? p : nullptr;
}

void Machine::note(PropUser* by, const std::string& text) {
    if (by && by->has_hud()) by->notify(text);
}

double Machine::now_ms(const PlacedProp& prop) {
    PropServices* s = prop.prop_services();
    return s && s->now_ms ? s->now_ms() : 0.0;
}

// Can only take power away; granting it is left to others. Without a clock now_ms gives 0.
void Machine::freshen_power(PlacedProp& prop) {
    if (prop.powered && !prop.stove_in_grid(now_ms(prop))) prop.powered = false;
}

void Machine::setup(PlacedProp& prop) {
    const bool wire_kind = prop.item == ItemIds::COPPER_WIRE;
    const bool device = WireNet::is_device(prop.item);
    if (!wire_kind && !device) return;
    if (wire_kind) WireLooks::build_plate(prop, _ctx);
    if (device && prop.item != ItemIds::CONDUIT) WireLooks::build_stubs(prop, _ctx);
    if (!prop.is_inside_tree()) return;
    if ((device || prop.wire_batch) && _ctx.queue_wire_refresh && !prop.ghost) {
        _ctx.queue_wire_refresh(prop);
        return;
    }
    // The prop may be freed before the deferred call runs; the ref then yields null and the cast
    // skips the refresh.
    engine::NodeRef ref(&prop);
    MachineContext* ctx = &_ctx;
    prop.tree()->call_deferred(&prop, [ref, ctx] {
        if (auto* p = dynamic_cast<PlacedProp*>(ref.get())) WireLooks::net_refresh(*p, *ctx);
    });
}

void Machine::leaving(PlacedProp& prop) {
    const bool wire_kind = prop.item == ItemIds::COPPER_WIRE;
    if (!wire_kind && !WireNet::is_device(prop.item)) return;
    wire.dead = true;
    WireLooks::drop_bridge(prop);
    // Removed for good (not a planet switch freeing the whole planet): the
    // look is rebuilt around the gap once this frame's frees are done.
    if (!prop.is_queued_for_deletion() || prop.ghost || !prop.tree()) return;
    // The call is tied to the World because the prop itself will be gone by then.
    World* world = prop.world();
    if (!world) return;
    engine::NodeRef wref(world);
    const glm::dvec3 at = prop.position;
    MachineContext* ctx = &_ctx;
    prop.tree()->call_deferred(world, [wref, at, ctx] {
        auto* w = wref.get();
        if (!w) return;
        // The first prop not being freed serves as the way into the World, whatever its kind; one
        // rebuild around the position is enough, hence the return.
        for (engine::Node* n : w->children())
            if (auto* p = dynamic_cast<PlacedProp*>(n); p && !p->is_queued_for_deletion()) {
                WireLooks::rebuild_wire_net(*p, at, *ctx);
                WireLooks::refresh_device_stubs(*p, at, *ctx);
                return;
            }
    });
}
