#pragma once
// BlockWriteSink: what a block write tells the rest of the planet (the
// pipeline's dirty list, plants, water flow and grass regrowth).
#include "planet/chunk_key.h"

class BlockWriteSink {
public:
    virtual ~BlockWriteSink() = default;
    // A loaded chunk with data whose mesh is stale (the list keeps no repeats).
    virtual void mark_dirty(const ChunkKey& key) = 0;
    // Water in the chunk was replaced by something else: rebuild its plants.
    virtual void plants_dirty(const ChunkKey& key) = 0;
    // The cell changed: the water and the grass around it look again.
    virtual void water_disturb(int face, int i, int j, int y) = 0;
    virtual void grass_spread_disturb(int face, int i, int j, int y) = 0;
};

