#pragma once
// A small planet of blocks for the bot's cell tests: stone up to a ground
// layer everywhere on every face, and single cells set on top of it.
#include <unordered_map>

#include "planet/block_cell.h"
#include "planet/geom.h"
#include "planet/vox.h"

struct BlockGrid {
    int ground = 63;  // the top solid layer; a body stands at ground + 1
    std::unordered_map<BlockCell, int> cells;

    int get(int f, int i, int j, int y) const {
        if (y < 0 || y >= Geom::LAYERS) return Vox::AIR;
        if (i < 0 || j < 0 || i >= Geom::COLS || j >= Geom::COLS) {
            const ColumnRef c = Geom::wrap_column(f, i, j);
            f = c.face;
            i = c.i;
            j = c.j;
        }
        auto it = cells.find({f, i, j, y});
        if (it != cells.end()) return it->second;
        return y <= ground ? Vox::STONE : Vox::AIR;
    }
    void set(int f, int i, int j, int y, int b) { cells[{f, i, j, y}] = b; }
    // A column whose top solid layer is `top` (air above up to ground + 8).
    void column(int f, int i, int j, int top) {
        for (int y = std::min(top, ground) - 6; y <= std::max(top, ground) + 8; ++y)
            set(f, i, j, y, y <= top ? Vox::STONE : Vox::AIR);
    }
    auto reader() const {
        return [this](int f, int i, int j, int y) { return get(f, i, j, y); };
    }
};
