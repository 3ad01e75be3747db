#pragma once
// The column fill: bedrock, stone, the biome's blocks, beaches, seas, caves,
// halls and lakes, levelled and stamped where the city, the derelict site, the
// spawn town and the training ground stand. Draws no random numbers.
#include <cstdint>

#include "planet/chunk_key.h"

class Terrain;
struct NoiseSet;

class TerrainColumns {
public:
    // Fills the 32768 cells of a chunk (all air on entry) and returns the lowest
    // layer it wrote.
    static int fill(const Terrain& terrain, const NoiseSet& ns, uint8_t* data, const ChunkKey& key);
    // The highest non-air layer of any column, 0 for an empty chunk.
    static int top_layer(const uint8_t* data);
};
