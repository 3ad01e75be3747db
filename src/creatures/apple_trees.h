#pragma once
// Which trunk columns bear apples: about one in fourteen, by the column and
// the world seed alone, so the hanging apples, a felled tree's loot and the
// bots' search for apple trees all agree.
#include <cstdint>
#include <cstdlib>

#include "engine/core/hash.h"

class AppleTrees {
public:
    static constexpr int64_t ONE_IN = 14;

    static bool is_apple_tree(int face, int i, int j, int64_t world_seed) {
        const int64_t h = int64_t(engine::hash_ints({face, i, j})) + 13 * world_seed;
        return std::llabs(h) % ONE_IN == 0;
    }
};
