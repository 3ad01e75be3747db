#pragma once
// Loaded test chunks whose block writes wake the water flow and the grass
// regrowth as the World's block write does.
#include <map>
#include <memory>

#include "planet/block_access.h"
#include "planet/grass_spread.h"
#include "planet/water_flow.h"
#include "fake_block_write_sink.h"
#include "planet_fixture_chunks.h"

// The sink records as the tests' sink does, then wakes the flows.
struct LivingGround final : FakeBlockWriteSink {
    ChunkIndex index;
    EditJournal journal;
    BlockAccess blocks{index, journal, *this};
    WaterFlow water;
    GrassSpread grass;
    std::map<ChunkKey, std::unique_ptr<FixtureChunk>> chunks;

    LivingGround() { journal.set_active("Терра"); }
    LivingGround(const LivingGround&) = delete;  // the block access points at this sink
    LivingGround& operator=(const LivingGround&) = delete;

    void water_disturb(int f, int i, int j, int y) override {
        FakeBlockWriteSink::water_disturb(f, i, j, y);
        water.disturb(blocks, f, i, j, y);
    }
    void grass_spread_disturb(int f, int i, int j, int y) override {
        FakeBlockWriteSink::grass_spread_disturb(f, i, j, y);
        grass.disturb(blocks, f, i, j, y);
    }

    // Stone up to `ground` in every column.
    FixtureChunk& load(const ChunkKey& k, int ground = 60) {
        auto c = std::make_unique<FixtureChunk>();
        c->fill(0, ground, Vox::STONE);
        FixtureChunk& ref = *c;
        index.put(k, ref.data.data(), &ref.max_y);
        chunks[k] = std::move(c);
        return ref;
    }
    void load_block(int face, int ci0, int cj0, int n, int ground = 60) {
        for (int cj = cj0; cj < cj0 + n; ++cj)
            for (int ci = ci0; ci < ci0 + n; ++ci) load(ChunkKey{face, ci, cj}, ground);
    }
    int at(int f, int i, int j, int y) const { return blocks.get_block_ijy(f, i, j, y); }
    // Fills a box without waking anything (the generated ground).
    void put_box(int f, int i0, int i1, int j0, int j1, int y0, int y1, int blk) {
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                for (int y = y0; y <= y1; ++y) {
                    const ChunkCells* c = index.find(ChunkKey{f, i / 16, j / 16});
                    c->data[Geom::cidx(i & 15, j & 15, y)] = uint8_t(blk);
                    if (y > *c->max_y) *c->max_y = y;
                }
    }
    // Steps the flow until it is idle (or the step budget runs out).
    int run_water(int sea_layer, int max_steps = 4000) {
        int steps = 0;
        while (!water.idle() && steps < max_steps) {
            water.update(WaterFlow::PERIOD, blocks, sea_layer);
            ++steps;
        }
        return steps;
    }
};
