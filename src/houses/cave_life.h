#pragma once
// Cave life: dresses dug tunnels with webs, puddles and bugs. For now it keeps
// the bookkeeping the World drives (which chunks are meshed, which cells were
// dug) and places nothing.
#include <cstddef>
#include <deque>
#include <unordered_set>

#include "engine/scene/node.h"
#include "planet/block_cell.h"
#include "planet/chunk_key.h"

class World;

class CaveLife final : public engine::Node {
public:
    static constexpr size_t MAX_DUG = 30000;

    CaveLife() : engine::Node("CaveLife") {}

    World* world = nullptr;

    // Queued once while it is queued.
    void chunk_meshed(const ChunkKey& key) {
        if (_queued_set.insert(key).second) _queue.push_back(key);
    }
    void chunk_unloaded(const ChunkKey& key) {
        if (_queued_set.erase(key)) std::erase(_queue, key);
    }
    void clear_all() {
        _queue.clear();
        _queued_set.clear();
    }
    void note_dug(int face, int i, int j, int y) {
        _dug.push_back(BlockCell{face, i, j, y});
        if (_dug.size() > MAX_DUG) _dug.erase(_dug.begin(), _dug.begin() + 100);
    }

    size_t queued_count() const { return _queue.size(); }
    size_t dug_count() const { return _dug.size(); }

private:
    std::deque<ChunkKey> _queue;
    std::unordered_set<ChunkKey> _queued_set;
    std::deque<BlockCell> _dug;
};
