#pragma once
// What a generation task hands back to the main thread.
#include <cstdint>
#include <vector>

#include "planet/chunk_key.h"

struct GenResult {
    ChunkKey key;
    std::vector<uint8_t> data;  // Geom::CHUNK_CELLS block ids, index Geom::cidx
    int min_y = 0;              // lowest non-air layer the column fill wrote
    int max_y = 0;              // highest non-air layer after every pass
};
