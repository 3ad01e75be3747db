#pragma once
// Which crafting stations stand around the hero: workbench blocks in a box of
// 11 × 11 × 5 cells around the hero's cell, and station props closer than
// TABLE_RANGE.
#include <functional>
#include <span>

#include <glm/vec3.hpp>

#include "items/stations.h"
#include "planet/block_cell.h"

class StationScan {
public:
    static constexpr double TABLE_RANGE = 4.5;  // metres
    static constexpr int BOX_COLUMNS = 5;       // di, dj in -5..5
    static constexpr int BOX_LAYERS = 2;        // dy in -2..2

    struct PropSpot {
        int item = 0;
        glm::dvec3 position{0.0};
    };
    // Reads a block; columns past a face edge are the reader's to wrap.
    using BlockReader = std::function<int(int face, int i, int j, int y)>;

    static Stations scan(const BlockCell& hero_cell, const glm::dvec3& hero_pos, const BlockReader& read,
                         std::span<const PropSpot> props);
};
