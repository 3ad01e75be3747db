#pragma once
// Tree felling, leaf decay and saplings as a part of the World: a trunk cut
// at its foot falls whole and lands as one stack of logs, the leaves no log
// holds vanish one by one, a tree gives its sticks, apple and sapling once,
// and planted saplings grow into small trees. Online, the cells cleared here
// are reported to the server in batches, and a sapling's growth is decided
// by the server.
//
// It names no other subsystem: dropping a stack, the sapling's marker and
// the hanging apples are asked of the TreeWorld the game's trees link sets.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/scene/node_ref.h"
#include "planet/block_cell.h"
#include "planet/tree_rules.h"
#include "world/tree_world.h"
#include "world/world_component.h"

class ObjectNet;

class TreesPart final : public WorldComponent {
public:
    static constexpr int NET_CLEAR_BATCH = 160;
    static constexpr double NET_CLEAR_WAIT = 0.5;
    static constexpr double DECAY_MIN = 0.2;
    static constexpr double DECAY_MAX = 0.36;
    static constexpr double APPLE_REACH = 1.6;
    static constexpr double APPLE_LIFT = 0.23;
    static constexpr double GROW_MIN = 75.0;
    static constexpr double GROW_MAX = 130.0;
    static constexpr double DEFAULT_LEFT = 90.0;  // a saved sapling without its time

    struct SaplingRecord {
        BlockCell cell;
        double left = 0.0;
        engine::NodeRef node;
        int64_t net = -1;
        bool gone = false;
        bool planted_here = false;  // online: this client asked for it
    };
    // The packed lists of a grown tree: four integers a cell, one block each.
    struct TreeBlocks {
        std::vector<int32_t> cells;
        std::vector<int32_t> blocks;
        bool empty() const { return cells.empty(); }
    };

    explicit TreesPart(int64_t seed = 1) : _rng(seed) {}

    std::string_view component_name() const override { return "trees"; }
    void start(World& world) override;
    void leave_planet(World& world) override;
    void clear_planet(World& world) override { leave_planet(world); }

    // The rest of the game as the trees see it, set once by the trees link;
    // returns the one it replaces (a test keeps it to put back).
    std::unique_ptr<TreeWorld> set_tree_world(std::unique_ptr<TreeWorld> links);
    // Whether a trunk column bears apples; none without the link.
    bool is_apple_tree(int face, int i, int j) const { return _links && _links->is_apple_tree(face, i, j); }
    // The online layer; offline when null.
    ObjectNet* net = nullptr;

    // The hero's felling: logs felled above the cut cell (already air); 0
    // when nothing falls; -1 when the column is no tree.
    int fell_tree(int face, int i, int j, int y);
    // Queues the leaves orphaned by the removed trunk cells (the one cell
    // when `gone` is empty) and gives the column's loot once.
    void queue_leaf_decay(int face, int i, int j, int y, std::vector<BlockCell> gone = {});
    std::vector<BlockCell> orphan_leaves(int face, int i, int j, const std::vector<BlockCell>& gone) const;
    std::optional<glm::dvec3> forest_floor(int face, int i, int j, int y) const;

    bool plant_sapling(int face, int i, int j, int y, double left = -1.0, int64_t net_id = -1);
    TreeBlocks net_grow_sapling(int planet, int64_t id) const;
    void spawn_net_sapling(int planet, int64_t id, int face, int i, int j, int y);
    void remove_net_sapling(int planet, int64_t id);
    // The server refused a sapling this client planted: it goes, and the
    // sapling item comes back.
    void refuse_net_sapling(int planet, int64_t id);

    // Frame steps.
    void update_decay(double delta_seconds);
    void flush_net_clear(double delta_seconds);
    void update_saplings(double delta_seconds);
    void report_cleared(int face, int i, int j, int y);

    const std::deque<BlockCell>& decay_queue() const { return _decay_queue; }
    const std::set<std::string>& tree_looted() const { return _tree_looted; }
    const std::vector<SaplingRecord>& saplings() const { return _saplings; }
    const std::vector<int32_t>& pending_clear() const { return _net_clear; }
    int pending_logs() const { return _net_clear_logs; }
    double decay_timer() const { return _decay_timer; }

private:
    void _grow_tree(int face, int i, int j, int y);
    TreeRules::Reader _reader() const;
    bool _client() const;
    // Online, a cell the local player may not touch (a claim, the spawn
    // guard) is left as it is.
    bool _may_clear(int face, int i, int j, int y) const;
    void _send_clear(int planet, size_t cells);
    void _drop_loot(int face, int i, int j, int y);
    void _drop(const glm::dvec3& at, int item, int count);

    World* _world = nullptr;
    std::unique_ptr<TreeWorld> _links;
    engine::Rng _rng;
    std::deque<BlockCell> _decay_queue;
    double _decay_timer = 0.0;
    std::set<std::string> _tree_looted;
    std::vector<int32_t> _net_clear;
    int _net_clear_logs = 0;
    double _net_clear_timer = 0.0;
    int _net_clear_planet = 0;  // the planet the waiting cells belong to
    std::vector<SaplingRecord> _saplings;
};
