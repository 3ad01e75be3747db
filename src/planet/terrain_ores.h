#pragma once
// Ore veins in the stone of a chunk: copper, iron and gold by depth, then deep
// iron walks skewed toward the bottom, then a rare diamond walk. Every draw
// comes from a generator seeded by the chunk key and the world seed; nothing
// is written outside the chunk or into layer 0.
#include <cstdint>

#include "planet/chunk_key.h"

class Terrain;

class TerrainOres {
public:
    static constexpr int DIAMOND_TOP = 12;
    static constexpr double DIAMOND_CHANCE = 0.35;
    static constexpr int IRON_EXTRA = 22;
    static constexpr int IRON_CORE = 6;
    static constexpr int IRON_CORE_TOP = 9;

    // Veins, then deep iron, then diamonds.
    static void add_ores(const Terrain& terrain, uint8_t* data, const ChunkKey& key);
    static void add_deep_iron(const Terrain& terrain, uint8_t* data, const ChunkKey& key);
    static void add_diamonds(const Terrain& terrain, uint8_t* data, const ChunkKey& key);

    // The generator seeds of the three passes.
    static int64_t vein_seed(const ChunkKey& key, int64_t world_seed);
    static int64_t deep_iron_seed(const ChunkKey& key, int64_t world_seed);
    static int64_t diamond_seed(const ChunkKey& key, int64_t world_seed);
};
