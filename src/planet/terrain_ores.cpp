/*
 * Turns stone of an already filled chunk into ore in three passes over the same cell array.
 * add_ores places the veins itself and then calls the deep iron and diamond passes, in that order,
 * because diamonds may replace iron already laid. Each pass has its own generator, so changing the
 * draws in one leaves the random sequence of the others alone. The planet's ore factor scales the
 * number of attempts in all three.
 */
#include "planet/terrain_ores.h"

#include <cmath>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/terrain.h"

namespace {

int64_t key_hash(const ChunkKey& k) { return engine::hash_ints({k.face, k.ci, k.cj}); }

// Starting at layer 1 matters: a vein centred at y = 2 can be offset down to 1, and a deep walk
// can step lower still.
bool in_chunk(int x, int z, int y) {
    return x >= 0 && x < Geom::CHUNK && z >= 0 && z < Geom::CHUNK && y >= 1 && y < Geom::LAYERS;
}

int draw(engine::Rng& rng, int lo, int hi) { return int(rng.randi_range(lo, hi)); }

}  // namespace

int64_t TerrainOres::vein_seed(const ChunkKey& key, int64_t world_seed) { return key_hash(key) * 31 + world_seed + 7; }

int64_t TerrainOres::deep_iron_seed(const ChunkKey& key, int64_t world_seed) {
    return key_hash(key) * 53 + world_seed + 1931;
}

int64_t TerrainOres::diamond_seed(const ChunkKey& key, int64_t world_seed) {
    return key_hash(key) * 71 + world_seed + 4409;
}

void TerrainOres::add_ores(const Terrain& terrain, uint8_t* data, const ChunkKey& key) {
    engine::Rng rng(vein_seed(key, terrain.world_seed()));
    const int attempts = 26 * terrain.profile().ore_factor();
    for (int a = 0; a < attempts; ++a) {
        // The declarators run left to right, which fixes the draw order; reordering them would
        // move every vein of existing worlds.
        const int lx = draw(rng, 0, 15), lj = draw(rng, 0, 15), y = draw(rng, 2, 62);
        if (data[Geom::cidx(lx, lj, y)] != Vox::STONE) continue;  // a vein centred in a cave or dirt is skipped
        BlockId ore;
        if (y < 22) ore = rng.randf() < 0.45 ? Vox::GOLD_ORE : Vox::IRON_ORE;
        else if (y < 46) ore = rng.randf() < 0.7 ? Vox::IRON_ORE : Vox::COPPER_ORE;
        else ore = Vox::COPPER_ORE;
        const int size = draw(rng, 3, 7);
        // Offsets are taken from the centre, not from the last cell, so a vein stays within 3 x 3
        // x 3 cells, and repeated offsets leave fewer ores than size.
        for (int s = 0; s < size; ++s) {
            const int x = lx + draw(rng, -1, 1), z = lj + draw(rng, -1, 1), yy = y + draw(rng, -1, 1);
            if (!in_chunk(x, z, yy)) continue;
            uint8_t& cell = data[Geom::cidx(x, z, yy)];
            if (cell == Vox::STONE) cell = uint8_t(ore);
        }
    }
    add_deep_iron(terrain, data, key);
    add_diamonds(terrain, data, key);
}

void TerrainOres::add_deep_iron(const Terrain& terrain, uint8_t* data, const ChunkKey& key) {
    engine::Rng rng(deep_iron_seed(key, terrain.world_seed()));
    const int per_round = IRON_EXTRA + IRON_CORE;
    const int attempts = per_round * terrain.profile().ore_factor();
    for (int a = 0; a < attempts; ++a) {
        // With 22 + 6 = 28 attempts a round, remainders 0..21 are skewed walks and 22..27 are core
        // walks.
        const bool core = a % per_round >= IRON_EXTRA;
        int y;
        double deep;
        if (core) {
            y = draw(rng, 2, IRON_CORE_TOP);
            deep = 1.0 - y / 64.0;
        } else {
            // A roll of 0.5 gives 0.287 * 58 = 16.7, so y = 18; deep is then 0.72 and the attempt
            // is kept with a chance of about 0.80.
            y = 2 + int(std::floor(std::pow(rng.randf(), 1.8) * 58.0));  // skewed toward the bottom
            deep = 1.0 - y / 64.0;
            if (!(rng.randf() <= 0.3 + 0.7 * deep)) continue;
        }
        int x = draw(rng, 0, 15), z = draw(rng, 0, 15);
        int size = draw(rng, 3, 5) + int(std::floor(deep * 8.0));
        // Core walks replace the size but have still spent the draw above, so skipping that draw
        // would shift the rest of the sequence.
        if (core) size = draw(rng, 10, 16);
        for (int s = 0; s < size; ++s) {
            // A walk that leaves the chunk goes on and may come back; only its outside steps are
            // lost.
            if (in_chunk(x, z, y)) {
                uint8_t& cell = data[Geom::cidx(x, z, y)];
                if (cell == Vox::STONE) cell = uint8_t(Vox::IRON_ORE);
            }
            switch (draw(rng, 0, 5)) {
                case 0: ++x; break;
                case 1: --x; break;
                case 2: ++z; break;
                case 3: --z; break;
                case 4: ++y; break;
                default: --y; break;
            }
        }
    }
}

void TerrainOres::add_diamonds(const Terrain& terrain, uint8_t* data, const ChunkKey& key) {
    engine::Rng rng(diamond_seed(key, terrain.world_seed()));
    const int attempts = terrain.profile().ore_factor();
    for (int a = 0; a < attempts; ++a) {
        if (rng.randf() > DIAMOND_CHANCE) continue;
        int x = draw(rng, 0, 15), z = draw(rng, 0, 15), y = draw(rng, 2, DIAMOND_TOP);
        const int n = draw(rng, 1, 3);
        for (int s = 0; s < n; ++s) {
            if (in_chunk(x, z, y)) {
                uint8_t& cell = data[Geom::cidx(x, z, y)];
                // Iron is accepted too, since the deep iron pass has already taken much of the
                // stone down here.
                if (cell == Vox::STONE || cell == Vox::IRON_ORE) cell = uint8_t(Vox::DIAMOND_ORE);
            }
            // Steps only increase a coordinate, so no cell is visited twice. DIAMOND_TOP limits
            // the start alone: three cells from y = 12 can reach 14.
            switch (draw(rng, 0, 2)) {
                case 0: ++x; break;
                case 1: ++z; break;
                default: ++y; break;
            }
        }
    }
}
