/*
 * Draws copper wiring as flat plates: one per wire, up to four stubs on a device, and a ghost wire
 * piece that bridges a small gap. rebuild_wire_net collects the live props around a point, lets
 * WireNet choose each wire's sprite and stores the resulting arms in its WireState. Device stubs
 * are refreshed after that because they read the stored arms. Updating a stub ends in a bridge
 * check, which can add or drop a ghost wire and so lead to another rebuild.
 */
#include "machines/wire_looks.h"

#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "machines/grid_controller.h"
#include "machines/machine.h"
#include "machines/wire_net.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"

namespace {

// Half the width of a conduit, used when it has no cell to take a block size from.
constexpr double CONDUIT_HALF = 0.53;

// Null means the prop has no machine; the live checks below count such a prop as alive.
WireState* state_of(const PlacedProp& p) {
    auto* m = p.machine_as<Machine>();
    return m ? &m->wire : nullptr;
}

glm::mat3 quarter_turns(int k) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), float(k * std::numbers::pi / 2), glm::vec3(0, 1, 0)));
}

std::shared_ptr<engine::StandardMaterial> plate_material(MachineContext& ctx, const char* tex) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->state.unshaded = true;
    m->state.cull = engine::CullMode::Disabled;
    m->state.transparency = engine::Transparency::AlphaScissor;
    m->state.alpha_scissor = 0.5f;
    m->filter = engine::TextureFilter::Nearest;
    // The texture loader may be unset or find nothing. The plate then has no alpha to cut out, so
    // it becomes an opaque coloured square.
    if (auto t = ctx.texture ? ctx.texture(tex) : nullptr) {
        m->albedo_texture = t;
    } else {
        m->state.transparency = engine::Transparency::Opaque;
        m->albedo_color = glm::vec4(0.78f, 0.45f, 0.25f, 1.0f);
    }
    return m;
}

const char* sprite_tex(WireSprite s) {
    return s == WireSprite::STRAIGHT   ? WireLooks::TEX_STRAIGHT
           : s == WireSprite::CORNER_A ? WireLooks::TEX_CORNER_A
                                       : WireLooks::TEX_CORNER_B;
}

// Mesh and material are made anew each time, so changing one plate's sprite cannot affect another.
void set_plate(engine::MeshInstance3D* mi, MachineContext& ctx, const char* tex, double size) {
    mi->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::plane({float(size), float(size)}),
                                             plate_material(ctx, tex));
    mi->set_name(mi->name());
}

double wire_lift(const PlacedProp& w) {
    const glm::dvec3 up = glm::normalize(w.position);
    // A mount counts as a wall when it leans more than about 26 degrees from the vertical (cosine
    // below 0.9). The length test comes first because a zero mount cannot be normalised; such a
    // wire gets the floor lift.
    const bool wall = glm::length(w.wire_mount) > 0.1 && std::abs(glm::dot(glm::normalize(w.wire_mount), up)) < 0.9;
    return wall ? WireNet::WALL_LIFT : 0.03;
}

WireTile tile_of(const PlacedProp& p) { return {p.position, p.wire_mount}; }

WireDevice device_of(const PlacedProp& p) {
    WireDevice d;
    d.kind = p.item;
    d.position = p.position;
    d.anchor = GridController::wire_anchor(p);
    d.mount = p.wire_mount;
    d.on_wire = p.item == ItemIds::POWER_SWITCH && WireLooks::wire_under(p);
    return d;
}

// The stub height of a device: a mounted one on its wire plane, else the
// wire plane of the layer it stands in.
double stub_lift(const PlacedProp& p) {
    if (p.item == ItemIds::ELECTRIC_LAMP || p.item == ItemIds::POWER_SWITCH) return wire_lift(p);
    const double r = glm::length(p.position);
    const double h = r - Geom::layer_radius(0);
    // The 0.02 absorbs small errors at a layer boundary: a height of 2.99 gives floor(3.01) = 3
    // and not 2.
    const double lift = Geom::layer_radius(int(std::floor(h + 0.02))) + 0.03 - r;
    // A device that stands well off its layer would get a stub far above or below it, so beyond
    // 0.2 either way a small fixed lift is used.
    return (lift < -0.2 || lift > 0.2) ? 0.04 : lift;
}

}  // namespace

// The dead flag takes a wire out of the net before it is actually freed. Ghost bridge pieces do
// pass this test; real_wire is the one that excludes them.
bool WireLooks::is_live_wire(const PlacedProp& p) {
    if (p.item != ItemIds::COPPER_WIRE || p.is_queued_for_deletion()) return false;
    const WireState* s = state_of(p);
    return !s || !s->dead;
}

bool WireLooks::is_live_device(const PlacedProp& p) {
    if (!WireNet::is_device(p.item) || p.is_queued_for_deletion()) return false;
    const WireState* s = state_of(p);
    return !s || !s->dead;
}

bool WireLooks::wire_under(const PlacedProp& prop) {
    for (PlacedProp* p : prop.all_props())
        if (p != &prop && is_live_wire(*p) && glm::length(p->position - prop.position) <= WireNet::SWITCH_ON_WIRE)
            return true;
    return false;
}

// Straight and unturned is just the starting look; rebuild_wire_net later picks the sprite and
// rotation from the neighbours.
void WireLooks::build_plate(PlacedProp& wire, MachineContext& ctx) {
    auto* mi = dynamic_cast<engine::MeshInstance3D*>(wire.look().mesh());
    if (!mi) return;
    set_plate(mi, ctx, TEX_STRAIGHT, WireNet::TILE_SIZE);
    mi->position = {0.0f, float(wire_lift(wire)), 0.0f};
    mi->basis = glm::mat3(1.0f);
}

// Makes one hidden stub per direction, which update_device_stub then reuses. Call it once per
// device: a second call would add four more nodes and overwrite the stored pointers to the first.
void WireLooks::build_stubs(PlacedProp& device, MachineContext& ctx) {
    WireState* s = state_of(device);
    if (!s || !device.look().visual()) return;
    for (int d = 0; d < 4; ++d) {
        auto* mi = device.look().visual()->make_child<engine::MeshInstance3D>("WireStub" + std::to_string(d));
        set_plate(mi, ctx, TEX_STUB, WireNet::TILE_SIZE);
        mi->position = {0.0f, 0.04f, 0.0f};
        mi->visible = false;
        mi->cast_shadow = false;
        s->stubs[size_t(d)] = mi;
    }
}

void WireLooks::net_refresh(PlacedProp& prop, MachineContext& ctx) {
    if (!prop.parent()) return;
    rebuild_wire_net(prop, prop.position, ctx);
    // rebuild_wire_net returns early when no live wire is near, so the stubs are refreshed here
    // too. Otherwise a device would keep its stub after the last wire had gone.
    refresh_device_stubs(prop, prop.position, ctx);
}

void WireLooks::rebuild_wire_net(PlacedProp& any, const glm::dvec3& at, MachineContext& ctx) {
    std::vector<PlacedProp*> wires;
    std::vector<PlacedProp*> devices;
    for (PlacedProp* p : any.all_props()) {
        const double d = glm::length(p->position - at);
        if (is_live_wire(*p) && d <= WireNet::NET_RADIUS) wires.push_back(p);
        // Devices a little farther still meet the outermost tiles.
        if (is_live_device(*p) && d <= WireNet::NET_RADIUS + WireNet::NEIGHBOR_DIST) devices.push_back(p);
    }
    if (wires.empty()) return;
    std::vector<WireTile> tiles;
    for (PlacedProp* w : wires) tiles.push_back(tile_of(*w));
    std::vector<WireDevice> devs;
    for (PlacedProp* d : devices) devs.push_back(device_of(*d));
    // The results are matched to the wires by index, so tiles must be filled in the same order as
    // `wires`.
    const std::vector<WireLook> looks = WireNet::rebuild(tiles, devs);
    for (size_t k = 0; k < wires.size(); ++k) {
        PlacedProp& w = *wires[k];
        if (WireState* s = state_of(w)) {
            s->look = looks[k].arms;
            s->pick = looks[k].pick;
        }
        auto* mi = dynamic_cast<engine::MeshInstance3D*>(w.look().mesh());
        if (!mi) continue;
        set_plate(mi, ctx, sprite_tex(looks[k].pick.sprite), WireNet::TILE_SIZE);
        mi->position = {0.0f, float(wire_lift(w)), 0.0f};
        mi->basis = quarter_turns(looks[k].pick.rotation);
    }
    // This has to follow the loop above, since the stubs read the arms just stored there.
    refresh_device_stubs(any, at, ctx);
}

void WireLooks::refresh_device_stubs(PlacedProp& any, const glm::dvec3& at, MachineContext& ctx) {
    for (PlacedProp* p : any.all_props())
        if (is_live_device(*p) && glm::length(p->position - at) <= WireNet::NET_RADIUS) update_device_stub(*p, ctx);
}

void WireLooks::drop_bridge(PlacedProp& device) {
    WireState* s = state_of(device);
    if (!s) return;
    if (auto* b = dynamic_cast<PlacedProp*>(s->bridge.get())) {
        // Marked dead before it is queued for freeing, so the live checks skip it from here on.
        if (WireState* bs = state_of(*b)) bs->dead = true;
        b->queue_free();
    }
    // Both references are cleared together, which lets bridge_check look for a new target.
    s->bridge = {};
    s->bridge_to = {};
}

namespace {

// Conduit stubs are rebuilt from nothing on each update. The old ones are removed before the early
// return, so a dead conduit is left with none.
void update_conduit_stubs(PlacedProp& c, MachineContext& ctx, WireState& s) {
    for (engine::Node* n : s.conduit_stubs)
        if (n->parent()) n->parent()->remove_child(n);
    s.conduit_stubs.clear();
    if (s.dead || !c.parent() || !c.look().visual()) return;
    const glm::dvec3 up = glm::normalize(c.position);
    const glm::dvec3 centre = c.position + up * 0.5;
    const double half = c.has_cell() ? Geom::block_size_at(c.cell.face, c.cell.i, c.cell.j) / 2 : CONDUIT_HALF;
    // The transpose serves as the inverse, which holds while the basis is a pure rotation. It
    // takes world directions into the conduit's own space.
    const glm::dmat3 inv = glm::transpose(c.basis);
    for (PlacedProp* w : c.all_props()) {
        if (w == &c || !WireLooks::is_live_wire(*w)) continue;
        const glm::dvec3 off = w->position - centre;
        const double len = glm::length(off);
        if (len < 0.2 || len > 1.4) continue;
        const glm::dvec3 m = WireNet::mount_or_up(w->position, w->wire_mount);
        glm::dvec3 f = m;
        // A floor or ceiling wire does not tell by its mount which side of the conduit it meets,
        // so the side comes from its horizontal offset; one almost straight above or below has no
        // clear side and is skipped. A wall wire's mount is used as the face direction itself.
        if (std::abs(glm::dot(m, up)) > 0.9) {
            const glm::dvec3 flat = off - up * glm::dot(off, up);
            if (glm::length(flat) < 0.3) continue;
            f = glm::normalize(flat);
        }
        // The wire has to lie on the outward side of that face, not beside or behind it.
        if (glm::dot(off, f) < 0.2) continue;
        WireFrame ff;
        // f is not parallel to up in either case above, so the cross product can be normalised.
        ff.x = glm::normalize(glm::cross(up, f));
        ff.n = f;
        ff.z = glm::cross(ff.x, f);
        const int d = WireNet::dir_code(off, ff);
        if (d < 0) continue;
        const WireState* ws = state_of(*w);
        // The wire's arm towards the conduit is opposite to the conduit's direction to the wire: d
        // = 1 gives back = 3. If the wire has stored a side for that arm it replaces the default.
        const int back = (d + 2) % 4;
        int side = (back + 1) % 4;
        if (ws)
            if (auto a = ws->look.find(back); a != ws->look.end()) side = a->second;
        const int k = (4 - d) % 4;
        auto* mi = c.look().visual()->make_child<engine::MeshInstance3D>("ConduitStub");
        set_plate(mi, ctx, WireLooks::TEX_STUB, WireNet::TILE_SIZE);
        mi->cast_shadow = false;
        const glm::dmat3 face_basis(ff.x, ff.n, ff.z);
        glm::mat3 turn = quarter_turns(k);
        // An unflipped stub turned k times has its line on side (3 - k) mod 4. For d = 1, k is 3
        // and that side is 0, the same as the default side, so only a side stored by the wire can
        // cause a flip. The half turn about x keeps the direction and swaps the side; it shows the
        // plate's underside, which is drawn because culling is off.
        if (side != (3 - k + 4) % 4) turn = turn * glm::mat3(glm::rotate(glm::mat4(1.0f), float(std::numbers::pi), glm::vec3(1, 0, 0)));
        mi->basis = glm::mat3(inv * face_basis) * turn;
        // From the centre out to the face and a little beyond, then made relative to the conduit's
        // position and turned into its own space.
        mi->position = glm::vec3(inv * (centre + f * (half + WireNet::WALL_LIFT) - c.position));
        s.conduit_stubs.push_back(mi);
    }
}

// A real wire: live, not a bridge piece.
bool real_wire(const PlacedProp& p) { return WireLooks::is_live_wire(p) && !p.ghost; }

// Tells whether a bridge piece fits in `mid`: the cell must not be solid, the block it would be
// fixed to must be, and no other prop may sit within 0.4 of the spot. A negative block value
// counts as a failure.
bool bridge_cell_ok(PlacedProp& device, const BlockCell& mid, const glm::dvec3& at, const glm::dvec3& mount,
                    MachineContext& ctx) {
    if (!ctx.block_at) return false;
    const int here = ctx.block_at(mid.face, mid.i, mid.j, mid.y);
    if (here < 0 || Vox::is_solid(here)) return false;
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 m = WireNet::mount_or_up(at, mount);
    BlockCell sup = mid;
    // The mount points away from its support. Upward means the block below, downward the block
    // above; otherwise it is the neighbour against the mount along the stronger grid axis, so a
    // mount along +i looks at i - 1.
    const double c = glm::dot(m, up);
    if (c > 0.9) {
        sup.y -= 1;
    } else if (c < -0.9) {
        sup.y += 1;
    } else {
        const auto axes = Geom::grid_axes(mid.face, mid.i + 0.5, mid.j + 0.5);
        const double ai = std::abs(glm::dot(axes[0], m)), aj = std::abs(glm::dot(axes[1], m));
        if (ai > aj)
            sup.i += glm::dot(axes[0], m) > 0 ? -1 : 1;
        else
            sup.j += glm::dot(axes[1], m) > 0 ? -1 : 1;
    }
    const int below = ctx.block_at(sup.face, sup.i, sup.j, sup.y);
    if (below < 0 || !Vox::is_solid(below)) return false;
    for (PlacedProp* p : device.all_props())
        if (p != &device && !p->is_queued_for_deletion() && glm::length(p->position - at) < 0.4) return false;
    return true;
}

bool is_bridge_item(int kind) {
    switch (kind) {
        case ItemIds::ELECTRIC_LAMP:
        case ItemIds::POWER_SWITCH:
        case ItemIds::SOCKET:
        case ItemIds::BATTERY:
        case ItemIds::STOVE:
        case Vox::CUTTER:
        case ItemIds::RECYCLER:
            return true;
        default:
            return false;
    }
}

// Keeps, drops or creates the device's single bridge piece. An existing bridge is dealt with
// before `shown` is looked at, because the visible stub may lead to the bridge itself.
void bridge_check(PlacedProp& device, WireState& s, bool shown, MachineContext& ctx) {
    if (!is_bridge_item(device.item) || device.ghost || !device.parent()) return;
    if (auto* b = dynamic_cast<PlacedProp*>(s.bridge.get())) {
        auto* to = dynamic_cast<PlacedProp*>(s.bridge_to.get());
        // The bridge stays while the wire it leads to is live and no real wire lies within 0.35 of
        // the piece, where it would take the bridge's place.
        bool keep = to && WireLooks::is_live_wire(*to);
        for (PlacedProp* p : device.all_props())
            if (keep && p != b && real_wire(*p) && glm::length(p->position - b->position) <= 0.35) keep = false;
        if (!keep) {
            // Copied before the piece is given up, since the rebuild is centred on that spot. That
            // rebuild can come back to this function, now with no bridge set, and place a new one.
            const glm::dvec3 at = b->position;
            WireLooks::drop_bridge(device);
            if (device.is_inside_tree()) WireLooks::rebuild_wire_net(device, at, ctx);
        }
        return;
    }
    // A device that already shows a stub is connected and needs no bridge.
    if (shown || s.dead || !device.has_cell()) return;
    const glm::dvec3 dm = WireNet::mount_or_up(device.position, device.wire_mount);
    PlacedProp* target = nullptr;
    double best = 1e9;
    for (PlacedProp* p : device.all_props()) {
        if (!real_wire(*p) || !p->has_cell() || p->cell.face != device.cell.face) continue;
        const double d = glm::length(p->position - device.position);
        if (d < WireNet::NEIGHBOR_DIST || d > WireNet::LINK_DIST) continue;
        // The wire must face nearly the same way as the device, within about 26 degrees, so that a
        // flat piece can join them.
        if (glm::dot(dm, WireNet::mount_or_up(p->position, p->wire_mount)) <= 0.9) continue;
        // On equal distances the wire later in the list wins.
        if (d <= best) {
            best = d;
            target = p;
        }
    }
    if (!target) return;
    const int di = target->cell.i - device.cell.i, dj = target->cell.j - device.cell.j, dy = target->cell.y - device.cell.y;
    std::vector<BlockCell> mids;
    const int steps = std::abs(di) + std::abs(dj) + std::abs(dy);
    // Exactly two grid steps leave a gap that one piece can fill; nearer or farther cells are not
    // bridged.
    if (steps != 2) return;
    BlockCell base = device.cell;
    // A straight gap has one middle cell: di = 2 gives i + 1. Round a corner there are two: di = 1
    // and dj = -1 offer (i + 1, j) and (i, j - 1), tried in that order, and the first that fits is
    // used.
    if (std::abs(di) == 2 || std::abs(dj) == 2 || std::abs(dy) == 2) {
        mids.push_back({base.face, base.i + di / 2, base.j + dj / 2, base.y + dy / 2});
    } else {
        if (di != 0) mids.push_back({base.face, base.i + di, base.j, base.y});
        if (dj != 0) mids.push_back({base.face, base.i, base.j + dj, base.y});
        if (dy != 0) mids.push_back({base.face, base.i, base.j, base.y + dy});
    }
    const BlockCell& tc = target->cell;
    const glm::dvec3 tcentre = Geom::block_center(tc.face, tc.i, tc.j, tc.y);
    for (const BlockCell& mid : mids) {
        // Shifts the target's position by the distance between cell centres, so the piece sits in
        // its cell just as the target sits in its own.
        const glm::dvec3 at = target->position + (Geom::block_center(mid.face, mid.i, mid.j, mid.y) - tcentre);
        if (!bridge_cell_ok(device, mid, at, target->wire_mount, ctx)) continue;
        auto* piece = device.make_child<PlacedProp>();
        // The ghost flag keeps the piece out of real_wire, so it can be neither a bridge target
        // nor a reason to drop the bridge. The flag and the fields below are set before setup
        // runs.
        piece->ghost = true;
        piece->services = device.prop_services();
        piece->planet = device.planet;
        piece->wire_mount = target->wire_mount;
        piece->position = at;
        piece->setup(ItemIds::COPPER_WIRE);
        piece->cell = mid;
        piece->set_transform(at, target->basis);
        // Under the device, not the World: it has no bodies, so nothing collides with it.
        s.bridge = piece;
        s.bridge_to = target;
        if (device.tree()) {
            // The rebuild is deferred because this can run inside a loop over the props that a
            // rebuild started. The device is looked up again through the reference when the call
            // runs, and nothing happens if that gives no prop. The context is held as a plain
            // pointer and must outlive the call.
            engine::NodeRef ref(&device);
            MachineContext* c = &ctx;
            device.tree()->call_deferred(&device, [ref, at, c] {
                if (auto* d = dynamic_cast<PlacedProp*>(ref.get())) WireLooks::rebuild_wire_net(*d, at, *c);
            });
        }
        return;
    }
}

}  // namespace

// Works out the stubs of one device from its surroundings. Conduits take a separate path; for the
// rest the four stubs are hidden first and then shown as needed. A switch lying on a wire shows
// none and gets no bridge check.
void WireLooks::update_device_stub(PlacedProp& device, MachineContext& ctx) {
    WireState* s = state_of(device);
    if (!s) return;
    if (device.item == ItemIds::CONDUIT) {
        update_conduit_stubs(device, ctx, *s);
        return;
    }
    if (!s->stubs[0]) return;
    for (engine::MeshInstance3D* st : s->stubs) st->visible = false;
    if (device.item == ItemIds::POWER_SWITCH && wire_under(device)) return;
    std::vector<WireDevice> devs;
    int self = -1;
    std::vector<WireTile> tiles;
    std::vector<WireLook> looks;
    for (PlacedProp* p : device.all_props()) {
        const double d = glm::length(p->position - device.position);
        if (d > WireNet::PANEL_LINK_DIST + 1.0) continue;
        // The device is added without a live test, since its index is needed below; `self` stays
        // -1 if the list does not contain it.
        if (p == &device) {
            self = int(devs.size());
            devs.push_back(device_of(*p));
        } else if (is_live_device(*p)) {
            devs.push_back(device_of(*p));
        }
        if (is_live_wire(*p)) {
            tiles.push_back(tile_of(*p));
            WireLook l;
            // Arms come from the last rebuild and are not worked out here. A look is pushed even
            // without a state, so tiles and looks stay matched by index.
            if (const WireState* ws = state_of(*p)) l.arms = ws->look;
            looks.push_back(l);
        }
    }
    if (self < 0) return;
    const std::array<WireStub, 4> stubs = WireNet::device_stubs(self, devs, tiles, looks);
    const float lift = float(stub_lift(device));
    glm::vec3 at(0.0f, lift, 0.0f);
    // A controller's wires meet it at its anchor and not at its base, so the anchor's offset is
    // turned into the controller's own space.
    if (device.item == ItemIds::CONTROLLER && device.has_cell())
        at = glm::vec3(glm::transpose(device.basis) * (GridController::wire_anchor(device) - device.position));
    bool any = false;
    for (int d = 0; d < 4; ++d) {
        engine::MeshInstance3D* mi = s->stubs[size_t(d)];
        const WireStub& st = stubs[size_t(d)];
        mi->position = at;
        if (!st.shown) continue;
        any = true;
        mi->visible = true;
        // A stub that has to bend uses the wire corner sprite with its own rotation; mirroring
        // applies to the straight stub alone.
        if (st.corner) {
            set_plate(mi, ctx, sprite_tex(st.corner_pick.sprite), WireNet::TILE_SIZE);
            mi->basis = quarter_turns(st.corner_pick.rotation);
            continue;
        }
        set_plate(mi, ctx, TEX_STUB, WireNet::TILE_SIZE);
        glm::mat3 turn = quarter_turns(st.rotation);
        // The half turn about x keeps the stub's direction and moves its line to the other side.
        if (st.mirrored) turn = turn * glm::mat3(glm::rotate(glm::mat4(1.0f), float(std::numbers::pi), glm::vec3(1, 0, 0)));
        mi->basis = turn;
    }
    // Comes last because it needs to know whether a stub was shown.
    bridge_check(device, *s, any, ctx);
}
