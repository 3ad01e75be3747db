#pragma once
// The stable random number of a cell and a salt: a chunk dressed again looks
// the same, and every feature draws with salts of its own.
#include <cstdint>

#include "engine/core/hash.h"
#include "planet/block_cell.h"

class CaveRnd {
public:
    // In [0, 1], both ends possible.
    static double of(const GridCell& c, int64_t salt) {
        const int32_t h1 = engine::hash_ints({c.face, c.i, c.j, c.y});
        const int32_t h2 = engine::hash_ints({h1, salt});
        return double(uint32_t(h2) & 0xFFFFu) / 65535.0;
    }
};
