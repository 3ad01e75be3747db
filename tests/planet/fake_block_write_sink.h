#pragma once
// The tests' block write sink: it records every report a block write makes,
// in order, and does nothing else with them.
#include <vector>

#include "planet/block_cell.h"
#include "planet/block_write_sink.h"

struct FakeBlockWriteSink : BlockWriteSink {
    std::vector<ChunkKey> dirty;
    std::vector<ChunkKey> plants;
    std::vector<BlockCell> water_woken;
    std::vector<BlockCell> grass_woken;
    void mark_dirty(const ChunkKey& key) override { dirty.push_back(key); }
    void plants_dirty(const ChunkKey& key) override { plants.push_back(key); }
    void water_disturb(int f, int i, int j, int y) override { water_woken.push_back({f, i, j, y}); }
    void grass_spread_disturb(int f, int i, int j, int y) override { grass_woken.push_back({f, i, j, y}); }
    void reset() {
        dirty.clear();
        plants.clear();
        water_woken.clear();
        grass_woken.clear();
    }
};
