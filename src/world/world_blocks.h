#pragma once
// The World's blocks: the flat index of loaded chunks, the edit journal, the
// block reads and writes with their dirty marking, the player's edits with
// the tutorial lock and land claims, and the server's broadcast edits. The
// World's block operations forward here; a dug cell and the player's offline
// writes are told to every part of the World.
#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_access.h"
#include "planet/block_write.h"
#include "planet/chunk_index.h"
#include "planet/edit_journal.h"
#include "planet/notice_debounce.h"
#include "world/block_net.h"
#include "world/world_component.h"

class Chunk;
class World;
class WorldObject;
namespace engine {
class Node;
class SceneTree;
}  // namespace engine

class WorldBlocks final : public WorldComponent, public BlockWriteSink {
public:
    static constexpr double TUT_NOTE_INTERVAL = 4.0;
    static constexpr const char* TEXT_TUT_BREAK = "Это часть полигона - её не сломать";
    static constexpr const char* TEXT_TUT_BUILD = "Здесь строить нельзя";
    static constexpr const char* TEXT_CLAIM = "Здесь чужой участок";
    // Said with the reach, so a player knows how far to walk off to build.
    static constexpr const char* TEXT_SPAWN_GUARD =
        "Точка высадки: здесь нельзя ни строить, ни ломать - это квадрат 110 × 110 м вокруг места высадки";
    static_assert(BlockNet::SPAWN_GUARD_SIDE == 110.0, "the text names the guard's side");

    explicit WorldBlocks(World& world);
    ~WorldBlocks() override;

    std::string_view component_name() const override { return "blocks"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void prepare_planet(World& world) override;
    // A chunk took its generated data: its edits are written over it and
    // block reads see it. A chunk going away leaves the index.
    void chunk_has_data(World& world, Chunk& chunk) override;
    void chunk_unloaded(World& world, const ChunkKey& key) override;

    BlockAccess& access() { return _access; }
    const BlockAccess& access() const { return _access; }
    EditJournal& journal() { return _journal; }
    const ChunkIndex& index() const { return _index; }

    bool player_set_block(int face, int i, int j, int y, int blk) {
        return player_write_block(face, i, j, y, blk) != BlockWrite::REFUSED;
    }
    BlockWrite player_write_block(int face, int i, int j, int y, int blk);
    // Online: what waits on the server's answer to a sent edit. The cell's
    // broadcast with that block calls done(true); a refusal (the oldest
    // waiting edit is the one refused: answers come in request order) or
    // AWAIT_LIMIT seconds without an answer call done(false).
    static constexpr double AWAIT_LIMIT = 5.0;
    void await_server_edit(const BlockCell& cell, int blk, std::function<void(bool)> done);
    void server_refused_edit();
    void expire_awaits();
    size_t awaiting() const { return _awaits.size(); }
    bool apply_net_block(int planet, int face, int i, int j, int y, int blk);
    void cave_note(int face, int i, int j, int y);
    bool may_touch(const glm::dvec3& pos) const;
    // Why may_touch refuses pos: the spawn guard's text or the claim's.
    const char* touch_refusal(const glm::dvec3& pos) const;
    int64_t claim_owner_at(const glm::dvec3& pos, int64_t only = 0) const;

    // Chunks whose grass and water plants must be rebuilt.
    std::unordered_set<ChunkKey> plants_dirty_set;
    void mark_plants_dirty(int face, int i, int j);

    // The online layer (the Net node online, a test's fake); offline unless set.
    void set_net(BlockNet* net) { _net = net ? net : _own_net.get(); }
    BlockNet& net() const { return *_net; }
    // The training ground's lock; the tutorial's part sets it (no lock
    // without one).
    std::function<bool(int face, int i, int j, int y, bool placing)> tutorial_locked;
    // The planet in play (the solar system's `active`), set by the sky's
    // part; 0 without one.
    std::function<int()> planet_index;
    // Seconds since start, for the notice pause.
    std::function<double()> clock;
    // The water flow and grass regrowth hook in here once they exist.
    std::function<void(int, int, int, int)> on_water_disturb;
    std::function<void(int, int, int, int)> on_grass_disturb;

    // BlockWriteSink
    void mark_dirty(const ChunkKey& key) override;
    void plants_dirty(const ChunkKey& key) override { plants_dirty_set.insert(key); }
    void water_disturb(int face, int i, int j, int y) override;
    void grass_spread_disturb(int face, int i, int j, int y) override;

private:
    // The claim group's members with their WorldObject side, for the version
    // of the group they were read at.
    const std::vector<std::pair<const engine::Node*, const WorldObject*>>& _claim_members(
        const engine::SceneTree& tree) const;
    mutable std::vector<std::pair<const engine::Node*, const WorldObject*>> _claimers;
    mutable uint64_t _claimers_version = ~uint64_t(0);
    mutable const engine::SceneTree* _claimers_tree = nullptr;

    void _notify(const char* text) const;

    World& _world;
    ChunkIndex _index;
    EditJournal _journal;
    BlockAccess _access;
    NoticeDebounce _tut_note{TUT_NOTE_INTERVAL};
    std::unique_ptr<BlockNet> _own_net;
    BlockNet* _net = nullptr;
    double _started_at = 0.0;
    struct Await {
        BlockCell cell;
        int blk = 0;
        double due = 0.0;
        std::function<void(bool)> done;
    };
    std::deque<Await> _awaits;
};
