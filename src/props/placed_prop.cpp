/*
 * Runs one placed prop of whatever kind its item number says, joining its colliders (_body), its
 * model (_look), an optional machine and, for a launch pad, the pad's own parts. setup builds
 * these from the item, set_transform moves collider and model together, and _process advances the
 * timers and kind-specific behaviour each frame. _exit_tree undoes what the prop has told others:
 * plants, machine, climbers, fence neighbours and physics. The bodies and the plants need a World
 * as parent, so without one those steps do nothing.
 */
#include "props/placed_prop.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/int_math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "planet/geom.h"
#include "props/bed_sleeper.h"
#include "props/launch_pad.h"
#include "world/ladder_climber.h"
#include "props/prop_frame.h"
#include "props/prop_kinds.h"
#include "props/prop_machine.h"
#include "props/prop_services.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

// Takes the bit pattern and not the rounded value, so that positions 1.2 and 1.7, which both cast
// to 1, still seed differently.
int64_t bits_of(double v) {
    int64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

PlacedProp::~PlacedProp() = default;

World* PlacedProp::world() const { return dynamic_cast<World*>(parent()); }

engine::PhysicsWorld* PlacedProp::_physics() const {
    World* w = world();
    return w ? &w->physics() : nullptr;
}

double PlacedProp::_rand01() { return _rng.randf(); }

// Gives 0 both without services and when no clock function is set.
double PlacedProp::now_ms() const {
    PropServices* s = prop_services();
    return s && s->now_ms ? s->now_ms() : 0.0;
}

// For a mounted item wire_mount must be set first, since its basis is worked out from it.
void PlacedProp::align_to_surface() {
    set_transform(position, PropKinds::is_mounted(item) ? PropFrame::mount_basis(position, wire_mount)
                                                      : PropFrame::surface_basis(position));
}

void PlacedProp::set_transform(const glm::dvec3& p, const glm::dmat3& b) {
    position = p;
    basis = b;
    _sync_visual();
    _sync_bodies();
}

void PlacedProp::set_object_shown(bool shown) {
    visible = shown;
    _look.show(shown);
}

// The position must be set before this call, since the plants and the random seed depend on it.
// The same item at the same spot gets the same seed. Old bodies are freed first, so a repeated
// setup leaves none behind, and the machine comes last, when body and model exist.
void PlacedProp::setup(int it) {
    item = it;
    _plants_changed();  // set up where it stands, once its position is known
    add_to_group(PROPS_GROUP);
    if (item == ItemIds::SAFE) add_to_group(CLAIM_GROUP);
    _rng.set_seed(engine::hash_ints({bits_of(position.x), bits_of(position.y), bits_of(position.z), item}));
    // Controllers spread their grid passes over the second.
    grid_timer = _rand01();
    _free_bodies();
    _body.build(item);
    _build_model();
    if (item == ItemIds::POWER_SWITCH) _look.build_switch(open);
    if (item == ItemIds::ELECTRIC_LAMP) _look.build_lamp();
    _sync_visual();
    _sync_bodies();
    if (PropServices* s = prop_services(); s && s->make_machine) {
        _machine = s->make_machine(*this);
        if (_machine) _machine->setup(*this);
    }
}

void PlacedProp::_build_model() {
    // Needs _body.build to have run, because the model is sized from the collider's size and lift.
    _look.build(*this, item, _body.size(), _body.lift(), prop_services());
    if (item == ItemIds::LAUNCH_PAD) {
        // The rocket stages hang on the slab once the pad is built.
        _pad = std::make_unique<LaunchPad>();
        _pad->build(*_look.visual(), ShipStages::pad_stage(bio));
    }
}

void PlacedProp::_sync_visual() { _look.place(position, basis, visible); }

void PlacedProp::_sync_bodies() {
    // Outside the tree nothing is placed; setup and set_transform still update the model.
    engine::PhysicsWorld* ph = is_inside_tree() ? _physics() : nullptr;
    if (ph) _body.place(*ph, position, basis, static_cast<void*>(this));
}

void PlacedProp::_free_bodies() { _body.free(_physics()); }

// Outside the tree only the cell is stored and no refit is queued.
void PlacedProp::set_cell(const BlockCell& c) {
    cell = c;
    if (!is_inside_tree()) return;
    if (item == ItemIds::CONDUIT) {
        // The deferred call holds a NodeRef and not this, so a prop freed before it runs is
        // skipped.
        engine::NodeRef self(this);
        tree()->call_deferred(this, [self] {
            if (auto* p = static_cast<PlacedProp*>(self.get())) p->_fit_cell_mesh();
        });
    }
    if (PropKinds::is_fence_like(item)) {
        // After this frame's work: the caller orients the prop first.
        engine::NodeRef self(this);
        tree()->call_deferred(this, [self] {
            if (auto* p = static_cast<PlacedProp*>(self.get())) p->fit_fence(true);
        });
    }
}

// The zone is a sphere centred on the collider's middle, lift along the prop's own up axis from
// its base; a point exactly on its edge counts as inside.
bool PlacedProp::zone_contains(const glm::dvec3& p) const {
    return glm::length(p - (position + basis[1] * _body.lift())) <= _body.zone_radius();
}

// The list includes this prop itself once setup has put it in the group, so callers looking for
// others must skip it.
std::vector<PlacedProp*> PlacedProp::all_props() const {
    std::vector<PlacedProp*> out;
    if (!is_inside_tree()) return out;
    for (engine::Node* n : tree()->get_nodes_in_group(PROPS_GROUP))
        if (auto* p = dynamic_cast<PlacedProp*>(n)) out.push_back(p);
    return out;
}

// A furnace or stove counts as burning with either burn time left or a job queued, since _process
// does not run _burn_left down while jobs wait.
bool PlacedProp::burning_near(const glm::dvec3& at, double radius) const {
    const bool fire = item == Vox::FURNACE || item == ItemIds::STOVE;
    return fire && (_burn_left > 0.0 || !smelt_jobs.empty()) && glm::length(at - position) <= radius;
}

NetPropRow PlacedProp::row() const {
    PropRowFields f;
    f.item = item;
    f.position = position;
    f.basis = basis;
    f.wire_mount = wire_mount;
    if (has_cell()) f.cell = cell;
    if (has_support()) f.support = support;
    f.built_by = built_by;
    return PropRows::make(f);
}

void PlacedProp::_process(double delta) {
    // A machine replaces the simple smelting below entirely. Without one, only the front job
    // advances, and at most one finishes per frame: with 0.01 s left and a delta of 0.05, the
    // spare 0.04 is dropped and the next job starts on the following frame.
    if (_machine) {
        _machine->step(*this, delta);
    } else if (!smelt_jobs.empty()) {
        SmeltJob& j = smelt_jobs.front();
        j.left -= delta;
        if (j.left <= 0.0) {
            // The output is added before the erase, which would leave j dangling.
            Contents::add(bio, j.out, j.count);
            smelt_jobs.erase(smelt_jobs.begin());
        }
    } else if (_burn_left > 0.0) {
        _burn_left = std::max(0.0, _burn_left - delta);
    }
    if (item == ItemIds::FISH_TRAP) trap_tick(delta);
    if (_pad) _pad->tick(delta, ShipStages::pad_stage(bio), _pad_has_ship());
    _look.step_hinge(delta);
    if (item == ItemIds::ELECTRIC_LAMP) {
        // A consumer no grid pass reached for 3.5 s has lost its power.
        if (powered && !stove_in_grid(now_ms())) powered = false;
        _look.set_lamp_lit(powered);
    }
    if (item == ItemIds::LADDER && is_inside_tree()) {
        // Each climber counts the zones it is in: one event per entry and exit.
        std::vector<engine::NodeRef> now;
        for (engine::Node* n : tree()->get_nodes_in_group("player")) {
            auto* c = dynamic_cast<LadderClimber*>(n);
            if (c && zone_contains(c->climber_position())) now.emplace_back(n);
        }
        auto has = [](const std::vector<engine::NodeRef>& v, engine::Node* n) {
            for (const engine::NodeRef& r : v)
                if (r.get() == n) return true;
            return false;
        };
        // Compares last frame's climbers with this frame's: from {A, B} to {B, C}, A is told
        // false, C is told true and B hears nothing. The unchecked casts hold because only nodes
        // that passed the LadderClimber cast are put in the list. A climber freed since then gives
        // null here and is skipped.
        for (const engine::NodeRef& r : _climbers_inside)
            if (engine::Node* n = r.get(); n && !has(now, n)) dynamic_cast<LadderClimber*>(n)->set_ladder(false);
        for (const engine::NodeRef& r : now)
            if (!has(_climbers_inside, r.get())) dynamic_cast<LadderClimber*>(r.get())->set_ladder(true);
        _climbers_inside = std::move(now);
    }
    // A positive value is a sleep in progress. Reaching zero sets it to -1 and clears both
    // references, so the sleeper is woken and the user notified just once.
    if (_sleep_left > 0.0) {
        _sleep_left -= delta;
        if (_sleep_left <= 0.0) {
            _sleep_left = -1.0;
            if (_sleeper) {
                _sleeper->snore(false);
                _sleeper->wake_on_bed(position);
            }
            if (_sleep_user) _notify(_sleep_user, "Вы проспали до утра");
            _sleeper = nullptr;
            _sleep_user = nullptr;
        }
    }
}

// The chunk under the prop dresses again: no grass through a bed just set
// down, and the grass back where one was taken away.
void PlacedProp::_plants_changed() {
    auto* w = dynamic_cast<World*>(parent());
    if (!w) return;
    const BlockCell c = Geom::block_at(position);
    // floor_div keeps negative cells in the right chunk: cell -1 belongs to chunk -1, where plain
    // C++ division would round toward zero and give 0.
    w->blocks().plants_dirty(
        ChunkKey{c.face, int(engine::floor_div(c.i, Geom::CHUNK)), int(engine::floor_div(c.j, Geom::CHUNK))});
}

void PlacedProp::_exit_tree() {
    _plants_changed();
    if (_machine) _machine->leaving(*this);
    // Without this, climbers still in the zone would keep counting a ladder that is gone. Clearing
    // the list lets _process announce them afresh if the prop enters the tree again.
    for (const engine::NodeRef& r : _climbers_inside)
        if (engine::Node* n = r.get()) dynamic_cast<LadderClimber*>(n)->set_ladder(false);
    _climbers_inside.clear();
    // Only a real removal refits the neighbours; merely leaving the tree does not. The refit is
    // deferred so that it runs after this exit, and each neighbour is held by NodeRef in case it
    // is freed as well.
    if (PropKinds::is_fence_like(item) && is_queued_for_deletion() && tree()) {
        // The neighbours lose their arms toward this one.
        for (PlacedProp* n : _fence_neighbors()) {
            engine::NodeRef ref(n);
            tree()->call_deferred(n, [ref] {
                if (auto* p = static_cast<PlacedProp*>(ref.get())) p->fit_fence(false);
            });
        }
    }
    _free_bodies();
}
