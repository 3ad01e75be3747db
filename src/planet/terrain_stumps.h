#pragma once
// Now and then a chunk of a wooded planet with biomes gets a tree stump or a
// fallen log, of the species that would grow there. At most one per chunk,
// three columns from the edge.
#include <cstdint>
#include <vector>

#include "planet/chunk_key.h"

class Terrain;
struct NoiseSet;

struct StumpSpot {
    int lx = 0;  // local column, 3..12 on both axes
    int lj = 0;
    bool fallen = false;  // a fallen log instead of a standing stump
    bool along_i = false; // the fallen log's axis
    int length = 3;       // the fallen log's length, 3 or 4
    int tall = 1;         // the standing stump's height, 1 or 2

    friend bool operator==(const StumpSpot&, const StumpSpot&) = default;
};

class TerrainStumps {
public:
    static constexpr double STUMP_CHANCE = 0.45;

    static void add_stumps(const Terrain& terrain, const NoiseSet& ns, uint8_t* data, const ChunkKey& key);
    // The chunk's stump records (none or one); empty on a planet without trees
    // or biomes. The mushroom spawner reads them too.
    static std::vector<StumpSpot> stump_spots(const Terrain& terrain, const ChunkKey& key);
    static int64_t stump_seed(const ChunkKey& key, int64_t world_seed);
};
