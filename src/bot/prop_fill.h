#pragma once
// Whether a placed prop stands in a house's cell the way a block would: the
// wall or roof with it there is shut. A door shuts its opening over both its
// cells; any other prop shuts only its own cell, and only a body about the
// size of the cell does (a chest, a furnace, a work table). A bed, a lamp,
// a fence or a ladder in a wall's cell leaves a hole beside it.
#include "planet/block_cell.h"

class PropFill {
public:
    // The least share of the cell a prop's box spans along each axis to shut it.
    static constexpr double SHUTS_FROM = 0.75;

    // Whether a prop of `item` filed at `prop_cell`, taking `cell` (the
    // footprint's rule), shuts it.
    static bool shuts(int item, const BlockCell& prop_cell, const BlockCell& cell);
};
