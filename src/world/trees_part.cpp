/*
 * Fells trunks, decays the leaves they held, tracks saplings and tells the server which cells were
 * cleared. `start` comes first, since it stores the World and registers the three frame steps.
 * `fell_tree` removes logs and fills `_decay_queue`, which `update_decay` empties leaf by leaf;
 * both pass their cells through `report_cleared` into `_net_clear`, which `flush_net_clear` sends
 * in batches. Saplings without a net id count down here and grow, while those with one wait for
 * the server.
 */
#include "world/trees_part.h"

#include <algorithm>
#include <cmath>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "world/item_ids.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/mirror_check.h"
#include "world/object_net.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

glm::dvec3 leaf_colour(int b) {
    switch (b) {
        case Vox::BIRCH_LEAVES: return {0.42, 0.66, 0.24};
        case Vox::ASPEN_LEAVES: return {0.55, 0.62, 0.22};
        case Vox::SPRUCE_LEAVES: return {0.10, 0.30, 0.20};
        default: return {0.25, 0.45, 0.18};
    }
}

std::string column_key(int face, int i, int j) { return engine::strf("%d:%d:%d", face, i, j); }

}  // namespace

// After the swap `links` holds the former link, so its ownership passes to the caller.
std::unique_ptr<TreeWorld> TreesPart::set_tree_world(std::unique_ptr<TreeWorld> links) {
    std::swap(_links, links);
    return links;
}

void TreesPart::start(World& world) {
    _world = &world;
    world.add_frame_step(FrameStep::LEAF_DECAY, [this](double d) { update_decay(d); });
    world.add_frame_step(FrameStep::CLEAR_REPORTS, [this](double d) { flush_net_clear(d); });
    world.add_frame_step(FrameStep::SAPLINGS, [this](double d) { update_saplings(d); });
}

void TreesPart::leave_planet(World&) {
    // Reports still waiting belong to the planet they were cleared on: they
    // go now, with that planet's index, rather than being lost.
    if (!_net_clear.empty() && _client()) _send_clear(_net_clear_planet, _net_clear.size() / 4);
    _net_clear.clear();
    _net_clear_logs = 0;
    _net_clear_timer = 0.0;
    _saplings.clear();
    _decay_queue.clear();
    _decay_timer = 0.0;
    _tree_looted.clear();
}

// The reader captures the World pointer rather than this part, and reads 0 for any cell while no
// World is set.
TreeRules::Reader TreesPart::_reader() const {
    World* w = _world;
    return [w](int f, int i, int j, int y) { return w ? w->get_block_ijy(f, i, j, y) : 0; };
}

bool TreesPart::_client() const { return net && net->objects_client(); }

bool TreesPart::_may_clear(int face, int i, int j, int y) const {
    if (!_client() || !_world) return true;
    return _world->may_touch(Geom::block_center(face, i, j, y));
}

// Stops at the first log that may not or cannot be removed: with five planned logs and the third
// refused, two fall, two are dropped as a stack and 2 is returned.
int TreesPart::fell_tree(int face, int i, int j, int y) {
    if (!_world) return -1;
    const TreeRules::Fell plan = TreeRules::plan_fell(_reader(), face, i, j, y);
    if (plan.result <= 0) return plan.result;
    // The cut cell is already air but held leaves too, so it heads the list of removed cells.
    std::vector<BlockCell> gone{{face, i, j, y}};
    int count = 0;
    int top = y;
    for (const BlockCell& c : plan.logs) {
        if (!_may_clear(c.face, c.i, c.j, c.y)) break;  // the trunk stands from here up
        if (!_world->set_block_ijy(c.face, c.i, c.j, c.y, Vox::AIR)) break;
        report_cleared(c.face, c.i, c.j, c.y);
        gone.push_back(c);
        ++count;
        top = c.y;
    }
    // Logs are counted apart from the cells, because decayed leaves travel in the same list.
    _net_clear_logs += count;
    // Runs even when no log came down, since the cut cell alone can orphan leaves.
    queue_leaf_decay(face, i, j, top, gone);
    if (count == 0) return 0;
    const glm::dvec3 at = forest_floor(face, i, j, y).value_or(Geom::block_center(face, i, j, y));
    _drop(at, plan.wood, count);
    return count;
}

std::vector<BlockCell> TreesPart::orphan_leaves(int face, int i, int j, const std::vector<BlockCell>& gone) const {
    std::vector<BlockCell> out;
    for (const TreeRules::Orphan& o : TreeRules::orphan_leaves(_reader(), face, i, j, gone)) out.push_back(o.cell);
    return out;
}

std::optional<glm::dvec3> TreesPart::forest_floor(int face, int i, int j, int y) const {
    return TreeRules::forest_floor(_reader(), face, i, j, y);
}

void TreesPart::queue_leaf_decay(int face, int i, int j, int y, std::vector<BlockCell> gone) {
    if (!_world) return;
    if (gone.empty()) gone.push_back({face, i, j, y});
    for (const BlockCell& c : orphan_leaves(face, i, j, gone)) _decay_queue.push_back(c);
    // Leaves are queued on every call, but loot only when the column is new to the set.
    // `_grow_tree` and `leave_planet` make a column eligible again.
    if (!_tree_looted.insert(column_key(face, i, j)).second) return;
    _drop_loot(face, i, j, y);
}

// The generator is seeded from the column and the world seed, not taken from `_rng`, whose state
// depends on earlier draws. The order of the draws is part of the result: swapping them changes
// what a column gives.
void TreesPart::_drop_loot(int face, int i, int j, int y) {
    // One column gives the same loot on every client of one world.
    engine::Rng rng(int64_t(engine::hash_ints({face, i, j, 0x7EE})) + _world->world_seed);
    const int sticks = int(rng.randi_range(0, 3));
    const int apples = is_apple_tree(face, i, j) ? int(rng.randi_range(0, 1)) : 0;
    const int saplings = int(rng.randi_range(0, 1));
    const glm::dvec3 at = forest_floor(face, i, j, y).value_or(Geom::block_center(face, i, j, y));
    _drop(at, ItemIds::STICK, sticks);
    _drop(at, ItemIds::APPLE, apples);
    _drop(at, ItemIds::SAPLING, saplings);
}

void TreesPart::_drop(const glm::dvec3& at, int item, int count) {
    if (count > 0 && _links) _links->drop_stack(at, item, count);
}

// Removes at most one leaf per call, then waits 0.2 to 0.36 s. Cells that cannot be removed are
// passed over in the same call, so they cause no pause.
void TreesPart::update_decay(double delta) {
    if (_decay_queue.empty()) return;
    _decay_timer -= delta;
    if (_decay_timer > 0.0) return;
    _decay_timer = _rng.randf_range(DECAY_MIN, DECAY_MAX);
    while (!_decay_queue.empty()) {
        const BlockCell c = _decay_queue.front();
        _decay_queue.pop_front();
        // Read again because the cell may have changed while it was queued. A cell skipped below
        // has left the queue and is not retried.
        const int b = _world->get_block_ijy(c.face, c.i, c.j, c.y);
        if (!Vox::is_leaves(b) || !_may_clear(c.face, c.i, c.j, c.y)) continue;
        if (!_world->set_block_ijy(c.face, c.i, c.j, c.y, Vox::AIR)) continue;
        report_cleared(c.face, c.i, c.j, c.y);
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        _world->burst(centre, leaf_colour(b), 5, 0.08, 1.2);
        if (_links) _links->drop_hanging_apples(centre);
        return;
    }
    // Only skipped cells were left: nothing was removed, so no time is spent.
    _decay_timer = 0.0;
}

void TreesPart::report_cleared(int face, int i, int j, int y) {
    if (!_client()) return;
    const ColumnRef col = Geom::wrap_column(face, i, j);
    // The planet is noted with the first waiting cell, so the report still carries the right index
    // if it is sent while leaving.
    if (_net_clear.empty()) _net_clear_planet = _world->blocks().planet_index();
    _net_clear.insert(_net_clear.end(), {int32_t(col.face), int32_t(col.i), int32_t(col.j), int32_t(y)});
}

void TreesPart::flush_net_clear(double delta) {
    if (_net_clear.empty()) return;
    _net_clear_timer -= delta;
    // Sends once the wait has run out or 160 cells have gathered, whichever comes first. The timer
    // only runs while cells are waiting.
    if (_net_clear_timer > 0.0 && _net_clear.size() / 4 < size_t(NET_CLEAR_BATCH)) return;
    _net_clear_timer = NET_CLEAR_WAIT;
    // No longer a client: the waiting cells have no server to go to and are dropped, along with
    // their log count.
    if (!_client()) {
        _net_clear.clear();
        _net_clear_logs = 0;
        return;
    }
    _send_clear(_net_clear_planet, _net_clear.size() / 4);
}

// Splits the list into messages of at most 160 cells: 350 cells go as 160, 160 and 30. Uses `net`
// unchecked, so callers test `_client()` first.
void TreesPart::_send_clear(int planet, size_t cells) {
    for (size_t at = 0; at < cells; at += NET_CLEAR_BATCH) {
        const size_t n = std::min(size_t(NET_CLEAR_BATCH), cells - at);
        engine::NetInt32s batch(_net_clear.begin() + std::ptrdiff_t(at * 4),
                                _net_clear.begin() + std::ptrdiff_t((at + n) * 4));
        net->ask_server("ask_clear", {engine::NetValue(planet), engine::NetValue(std::move(batch)),
                                      engine::NetValue(_net_clear_logs)});
        _net_clear_logs = 0;  // the log count goes with the first message only
    }
    _net_clear.clear();
}

// A `left` of zero or more is kept as the remaining time; a negative one draws a random time.
// Online, a negative `net_id` means the planting began here: it gets a new id and the server is
// asked. An id passed in marks a sapling the server already knows, so no request goes out.
bool TreesPart::plant_sapling(int face, int i, int j, int y, double left, int64_t net_id) {
    if (!_world || _world->get_block_ijy(face, i, j, y) != Vox::AIR) return false;
    const BlockCell cell{face, i, j, y};
    // A sapling's cell stays air while it grows: one sapling a cell.
    for (const SaplingRecord& r : _saplings)
        if (!r.gone && r.cell == cell) return false;
    SaplingRecord r;
    r.cell = cell;
    r.node = _links ? _links->make_sapling_marker(*_world, cell) : nullptr;
    r.left = left >= 0.0 ? left : _rng.randf_range(GROW_MIN, GROW_MAX);
    if (net && net->objects_online() && net_id < 0) {
        net_id = net->new_prop_id();
        r.planted_here = true;
        net->ask_server("ask_sapling", {engine::NetValue(_world->blocks().planet_index()), engine::NetValue(net_id),
                                        engine::NetValue(face), engine::NetValue(i), engine::NetValue(j),
                                        engine::NetValue(y)});
    }
    r.net = net_id;
    _saplings.push_back(std::move(r));
    return true;
}

void TreesPart::update_saplings(double delta) {
    // `k` advances only when a record stays, because erasing moves the next one into its place.
    for (size_t k = 0; k < _saplings.size();) {
        SaplingRecord& r = _saplings[k];
        if (!r.node) {
            // The server is told only if the marker vanished on this side; `gone` means the
            // removal came through `remove_net_sapling`.
            if (r.net >= 0 && !r.gone && net && net->objects_online())
                net->ask_server("ask_sapling_gone",
                                {engine::NetValue(_world->blocks().planet_index()), engine::NetValue(r.net)});
            _saplings.erase(_saplings.begin() + std::ptrdiff_t(k));
            continue;
        }
        if (r.net >= 0) {  // online the server decides when it grows
            ++k;
            continue;
        }
        r.left -= delta;
        if (r.left > 0.0) {
            ++k;
            continue;
        }
        // Copied out because `r` refers into the vector and is no longer valid after the erase.
        const BlockCell c = r.cell;
        if (engine::Node* n = r.node.get()) n->queue_free();
        _saplings.erase(_saplings.begin() + std::ptrdiff_t(k));
        _grow_tree(c.face, c.i, c.j, c.y);
    }
}

void TreesPart::_grow_tree(int face, int i, int j, int y) {
    // A block set into the cell meanwhile stops the growth; the caller has already erased the
    // sapling.
    if (_world->get_block_ijy(face, i, j, y) != Vox::AIR) return;
    for (const auto& [cell, blk] : TreeRules::tree_cells(_reader(), face, i, j, y, _world->world_seed))
        _world->set_block_ijy(cell.face, cell.i, cell.j, cell.y, blk);
    // A new tree gives its sticks, apple and sapling again when it falls.
    _tree_looted.erase(column_key(face, i, j));
}

// Only works out the blocks: it neither places them nor removes the sapling. Another planet, an
// unknown id or a filled cell gives empty lists. A tree of 20 blocks returns 80 integers in
// `cells` and 20 in `blocks`, in the same order.
TreesPart::TreeBlocks TreesPart::net_grow_sapling(int planet, int64_t id) const {
    TreeBlocks out;
    if (!_world || planet != _world->blocks().planet_index()) return out;
    const auto it = std::find_if(_saplings.begin(), _saplings.end(), [id](const SaplingRecord& r) { return r.net == id; });
    if (it == _saplings.end()) return out;
    const BlockCell& c = it->cell;
    if (_world->get_block_ijy(c.face, c.i, c.j, c.y) != Vox::AIR) return out;
    for (const auto& [cell, blk] : TreeRules::tree_cells(_reader(), c.face, c.i, c.j, c.y, _world->world_seed)) {
        out.cells.insert(out.cells.end(), {cell.face, cell.i, cell.j, cell.y});
        out.blocks.push_back(blk);
    }
    return out;
}

void TreesPart::spawn_net_sapling(int planet, int64_t id, int face, int i, int j, int y) {
    if (!_world) return;
    // A sapling grows on the block below it: its cell is never the lowest layer.
    if (!MirrorCheck::planet(planet) || !MirrorCheck::cell(face, i, j, y, false) || y < 1)
        return _world->warn_net_row("sapling");
    // Rows for another planet, or for an id already held, are ignored without a warning, so a
    // repeated row plants nothing twice.
    if (planet != _world->blocks().planet_index()) return;
    for (const SaplingRecord& r : _saplings)
        if (r.net == id) return;
    plant_sapling(face, i, j, y, -1.0, id);
}

// Marks the record instead of erasing it; the next `update_saplings` finds no marker and drops it,
// and `gone` keeps that from being reported back.
void TreesPart::remove_net_sapling(int planet, int64_t id) {
    if (!_world || planet != _world->blocks().planet_index()) return;
    for (SaplingRecord& r : _saplings) {
        if (r.net != id) continue;
        r.gone = true;
        if (engine::Node* n = r.node.get()) n->queue_free();
        r.node = nullptr;
    }
}

void TreesPart::refuse_net_sapling(int planet, int64_t id) {
    if (!_world || planet != _world->blocks().planet_index()) return;
    bool refund = false;
    // Decided before the removal, which sets `gone`. For the same reason a second refusal of the
    // same id gives nothing back.
    for (const SaplingRecord& r : _saplings)
        if (r.net == id && r.planted_here && !r.gone) refund = true;
    remove_net_sapling(planet, id);
    if (refund && _links) _links->give_back(ItemIds::SAPLING);
}
