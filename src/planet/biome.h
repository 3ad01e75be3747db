#pragma once
// What grows on top of a column: its surface blocks, a tree factor and the
// Russian name shown to the player.
#include <string_view>

#include "planet/vox.h"

struct Biome {
    BlockId surface = Vox::GRASS;
    BlockId sub = Vox::DIRT;  // the three blocks under the surface
    double trees = 1.0;       // tree factor: 0 none, below 1 thins, 1 or more never thins
    std::string_view name = "—";

    friend bool operator==(const Biome&, const Biome&) = default;
};
