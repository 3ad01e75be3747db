#pragma once
// The cells a placed prop takes, so that no block is set into them: its own
// cell, the cell above a tall prop (a door, a fence, a gate), and for a bed
// every cell whose centre lies within BED_REACH of the bed's position. The
// hand that sets blocks and the server that judges them read this one rule.
#include <glm/vec3.hpp>

#include "planet/block_cell.h"

namespace PropFootprint {

inline constexpr double BED_REACH = 0.9;
// How far from its position a prop's taken cells' centres lie at most: its
// own cell (the position is in it or on one of its faces), the cell above
// it, a bed's reach. A lookup of the props that take a cell looks no
// farther than this from the cell's centre.
inline constexpr double NEAR = 3.0;

// A door, a fence or a gate: a prop two cells tall.
bool is_tall(int item);

// Whether a prop of `item`, filed at `prop_cell` (layer 0 or below for a
// prop without a cell) and standing at `prop_position`, takes `cell`.
bool takes(int item, const BlockCell& prop_cell, const glm::dvec3& prop_position, const BlockCell& cell);

}  // namespace PropFootprint
