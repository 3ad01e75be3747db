/*
 * Looks up a block's chip colour in a small table, scanning from the top, and falls back to the
 * last row for a block that has none.
 */
#include "player/chip_colors.h"

#include <array>

#include "planet/vox.h"

namespace {

struct ChipRow {
    int block;
    glm::dvec3 colour;
};

// The fallback row has to stay last, because of() returns back() when nothing matches; a new row
// goes above it and raises the size of 20.
constexpr std::array<ChipRow, 20> CHIP_ROWS = {{
    {Vox::LOG, {0.48, 0.34, 0.19}},
    {Vox::BIRCH_LOG, {0.88, 0.87, 0.82}},
    {Vox::ASPEN_LOG, {0.6, 0.66, 0.56}},
    {Vox::SPRUCE_LOG, {0.36, 0.25, 0.16}},
    {Vox::PLANKS, {0.66, 0.5, 0.29}},
    {Vox::TABLE, {0.66, 0.5, 0.29}},
    {Vox::BIRCH_PLANKS, {0.86, 0.76, 0.56}},
    {Vox::ASPEN_PLANKS, {0.72, 0.7, 0.58}},
    {Vox::SPRUCE_PLANKS, {0.78, 0.52, 0.3}},
    {Vox::LEAVES, {0.16, 0.44, 0.15}},
    {Vox::BIRCH_LEAVES, {0.46, 0.64, 0.24}},
    {Vox::ASPEN_LEAVES, {0.46, 0.64, 0.24}},
    {Vox::SPRUCE_LEAVES, {0.1, 0.3, 0.2}},
    {Vox::STONE, {0.52, 0.52, 0.54}},
    {Vox::COBBLE, {0.52, 0.52, 0.54}},
    {Vox::FURNACE, {0.52, 0.52, 0.54}},
    {Vox::SAND, {0.87, 0.81, 0.6}},
    {Vox::SNOW, {0.94, 0.96, 0.99}},
    {Vox::GRASS, {0.28, 0.6, 0.24}},
    {Vox::AIR, {0.45, 0.32, 0.21}},  // the row for every other block
}};

}  // namespace

glm::dvec3 ChipColors::of(int block) {
    // Turned logs are reduced to their upright id first, since the table lists just those.
    const int b = Vox::log_base(block);
    for (const ChipRow& row : CHIP_ROWS)
        if (row.block == b) return row.colour;
    return CHIP_ROWS.back().colour;
}
