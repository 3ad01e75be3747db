#pragma once
// Trees of a chunk: common trees, birches, aspens and spruces on grass and
// snow, with species chosen per 48 x 48-column grove and per column. Positions
// keep two columns from the chunk's edge, and whatever would still cross it is
// cut off, so a chunk never needs its neighbours.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/rng.h"
#include "planet/chunk_key.h"
#include "planet/vox.h"

class Terrain;
struct NoiseSet;

// One entry of a weighted list.
struct WeightedId {
    BlockId id;
    int weight;
};

// The weighted species list of a biome, in pick order.
struct BiomeSpecies {
    std::string_view biome;
    std::array<WeightedId, 4> species;
    int count;
};

class TerrainTrees {
public:
    static constexpr int GROVE = 48;

    static constexpr std::array<BiomeSpecies, 4> SPECIES_BY_BIOME = {{
        {"лес", {{{Vox::LOG, 3}, {Vox::BIRCH_LOG, 4}, {Vox::ASPEN_LOG, 2}, {Vox::SPRUCE_LOG, 3}}}, 4},
        {"равнина", {{{Vox::LOG, 4}, {Vox::BIRCH_LOG, 4}, {Vox::ASPEN_LOG, 1}, {Vox::AIR, 0}}}, 3},
        {"тундра", {{{Vox::SPRUCE_LOG, 6}, {Vox::BIRCH_LOG, 1}, {Vox::AIR, 0}, {Vox::AIR, 0}}}, 2},
        {"болото", {{{Vox::BIRCH_LOG, 4}, {Vox::ASPEN_LOG, 3}, {Vox::LOG, 1}, {Vox::AIR, 0}}}, 3},
    }};

    static void add_trees(const Terrain& terrain, const NoiseSet& ns, uint8_t* data, const ChunkKey& key);
    // The log of the tree that stands at a global column of a biome.
    static BlockId tree_species(const Terrain& terrain, int face, int gi, int gj, std::string_view biome);
    // The id of a weighted list at roll 0..1; the last entry when none is reached.
    static BlockId pick_weighted(std::span<const WeightedId> opts, double roll);
    // Birch, aspen and spruce: trunk and crown from the tree's generator.
    static void grow_species(uint8_t* data, int lx, int lj, int h, BlockId log, engine::Rng& rng);
    static void leaf_disc(uint8_t* data, int lx, int lj, int y, int r, double corner_skip, BlockId leaf,
                          engine::Rng& rng);
    // A leaf only inside the chunk and only into air.
    static void put_leaf(uint8_t* data, int x, int z, int y, BlockId leaf);

    static int64_t tree_seed(const ChunkKey& key, int64_t world_seed);

private:
    static void _grow_common(uint8_t* data, int lx, int lj, int h, engine::Rng& rng);
};
