#include "world/world_blocks.h"

#include <chrono>

#include "engine/core/int_math.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/land_claims.h"
#include "planet/vox.h"
#include "planet/world_object.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/notice_sink.h"
#include "world/ship_marker.h"
#include "world/world.h"

namespace {

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WorldBlocks::WorldBlocks(World& world)
    : _world(world), _access(_index, _journal, *this), _own_net(std::make_unique<OfflineBlockNet>()) {
    _net = _own_net.get();
    _started_at = steady_seconds();
    clock = [this] { return steady_seconds() - _started_at; };
    planet_index = [] { return 0; };
    _journal.set_active(world.profile.name);
}

WorldBlocks::~WorldBlocks() = default;

void WorldBlocks::start(World& world) {
    // Every way a chunk node leaves the World drops it from the index.
    world.child_exiting_tree.connect(world.alive_token(), [this](engine::Node* n) {
        if (auto* c = dynamic_cast<Chunk*>(n)) {
            const ChunkCells* cells = _index.find(c->key());
            if (cells && cells->data == c->data.data()) _index.drop(c->key());
        }
    });
}

void WorldBlocks::clear_planet(World&) {
    _index.clear();
    plants_dirty_set.clear();
}

void WorldBlocks::prepare_planet(World& world) { _journal.set_active(world.profile.name); }

void WorldBlocks::chunk_has_data(World&, Chunk& chunk) {
    if (chunk.data.size() != size_t(Geom::CHUNK_CELLS)) return;
    _journal.replay(chunk.key(), chunk.data.data(), chunk.max_y);
    _index.put(chunk.key(), chunk.data.data(), &chunk.max_y, chunk.alive_token());
}

void WorldBlocks::chunk_unloaded(World&, const ChunkKey& key) { _index.drop(key); }

void WorldBlocks::mark_dirty(const ChunkKey& key) { _world.pipeline().mark_dirty(key); }

void WorldBlocks::water_disturb(int face, int i, int j, int y) {
    if (on_water_disturb) on_water_disturb(face, i, j, y);
}

void WorldBlocks::grass_spread_disturb(int face, int i, int j, int y) {
    if (on_grass_disturb) on_grass_disturb(face, i, j, y);
}

void WorldBlocks::mark_plants_dirty(int face, int i, int j) {
    const ColumnRef w = Geom::wrap_column(face, i, j);
    const ChunkKey key{w.face, int(engine::floor_div(w.i, Geom::CHUNK)), int(engine::floor_div(w.j, Geom::CHUNK))};
    // Only a chunk that has built its plants has any to rebuild; one whose
    // build still runs dresses blocks from before this edit, so it is rebuilt too.
    const Chunk* c = _index.find(key) ? _world.pipeline().chunk(key) : nullptr;
    if (c && (c->grass_built() || c->flora_pending())) plants_dirty_set.insert(key);
}

void WorldBlocks::_notify(const char* text) const {
    engine::Node* scene = _world.parent();
    if (auto* hud = scene ? dynamic_cast<NoticeSink*>(scene->find_child("HUD")) : nullptr) hud->notify(text);
}

BlockWrite WorldBlocks::player_write_block(int face, int i, int j, int y, int blk) {
    const bool placing = blk != Vox::AIR;
    if (_world.tut_on && tutorial_locked && tutorial_locked(face, i, j, y, placing)) {
        if (_tut_note.should_show(clock ? clock() : 0.0)) _notify(placing ? TEXT_TUT_BUILD : TEXT_TUT_BREAK);
        return BlockWrite::REFUSED;
    }
    if (net().net_client()) {
        if (const glm::dvec3 at = Geom::block_center(face, i, j, y); !may_touch(at)) {
            _notify(touch_refusal(at));
            return BlockWrite::REFUSED;
        }
        // The cell changes when the server's broadcast comes back; what the
        // edit gives the player waits for it (await_server_edit).
        net().ask_block(planet_index(), face, i, j, y, blk);
        return BlockWrite::SENT;
    }
    const bool ok = _access.set_block_ijy(face, i, j, y, blk);
    if (ok && !placing) cave_note(face, i, j, y);
    if (ok) _world.notify_block_written(face, i, j, y, blk);
    return ok ? BlockWrite::WRITTEN : BlockWrite::REFUSED;
}

void WorldBlocks::await_server_edit(const BlockCell& cell, int blk, std::function<void(bool)> done) {
    if (!done) return;
    expire_awaits();
    _awaits.push_back({cell, blk, (clock ? clock() : 0.0) + AWAIT_LIMIT, std::move(done)});
}

void WorldBlocks::server_refused_edit() {
    expire_awaits();
    if (_awaits.empty()) return;
    std::function<void(bool)> done = std::move(_awaits.front().done);
    _awaits.pop_front();
    done(false);
}

void WorldBlocks::expire_awaits() {
    const double now = clock ? clock() : 0.0;
    while (!_awaits.empty() && _awaits.front().due <= now) {
        std::function<void(bool)> done = std::move(_awaits.front().done);
        _awaits.pop_front();
        done(false);
    }
}

bool WorldBlocks::apply_net_block(int planet, int face, int i, int j, int y, int blk) {
    if (planet != planet_index()) return false;
    // The server agreed to one of our own edits: what it gives is due now.
    for (auto it = _awaits.begin(); it != _awaits.end(); ++it) {
        if (it->cell != BlockCell{face, i, j, y} || it->blk != blk) continue;
        std::function<void(bool)> done = std::move(it->done);
        _awaits.erase(it);
        done(true);
        break;
    }
    if (_access.apply_net_edit(face, i, j, y, blk) != BlockAccess::NetEdit::WRITTEN) return false;
    mark_plants_dirty(face, i, j);
    return true;
}

void WorldBlocks::cave_note(int face, int i, int j, int y) { _world.notify_block_dug(face, i, j, y); }

const char* WorldBlocks::touch_refusal(const glm::dvec3& pos) const {
    return net().net_online() && net().net_spawn_guarded(pos) ? TEXT_SPAWN_GUARD : TEXT_CLAIM;
}

bool WorldBlocks::may_touch(const glm::dvec3& pos) const {
    if (!net().net_online()) return true;
    if (net().net_spawn_guarded(pos)) return false;
    const int64_t owner = claim_owner_at(pos);
    return owner == 0 || owner == net().net_account();
}

const std::vector<std::pair<const engine::Node*, const WorldObject*>>& WorldBlocks::_claim_members(
    const engine::SceneTree& tree) const {
    // The cast from a node to its WorldObject side costs more than the claim
    // test itself: done once each time the group changes, not per test. A
    // member that leaves the tree (or is destroyed) changes the group first.
    const uint64_t version = tree.group_version(WorldObject::CLAIM_GROUP);
    if (version != _claimers_version || &tree != _claimers_tree) {
        _claimers.clear();
        for (engine::Node* n : tree.get_nodes_in_group(WorldObject::CLAIM_GROUP))
            if (const auto* o = dynamic_cast<const WorldObject*>(n)) _claimers.emplace_back(n, o);
        _claimers_version = version;
        _claimers_tree = &tree;
    }
    return _claimers;
}

int64_t WorldBlocks::claim_owner_at(const glm::dvec3& pos, int64_t only) const {
    // Safes keep their own group: the test costs the claims, not every child.
    bool safe_here = false;
    if (const engine::SceneTree* tree = _world.tree()) {
        for (const auto& [n, o] : _claim_members(*tree)) {
            if (n->parent() != &_world) continue;
            const int64_t owner = o->claim_owner();
            if (owner == 0) continue;
            const ClaimAnchor a{o->object_position(), o->object_basis()[0], owner};
            if (!LandClaims::claims(a, pos, 0)) continue;
            if (only == 0 || owner == only) return owner;
            safe_here = true;
        }
    }
    // A standing ship claims only land no safe holds, as the server judges
    // it; ships answer no owner while they fly.
    if (safe_here) return 0;
    for (const auto& [id, ship] : _world.net_ships) {
        const auto* m = dynamic_cast<const ShipMarker*>(ship.get());
        if (!m || m->ship_phase() != 0 || m->ship_owner() == 0) continue;
        const ClaimAnchor a{m->marker_position(), m->marker_east(), m->ship_owner()};
        if (LandClaims::claims(a, pos, only)) return a.owner;
    }
    return 0;
}
