/*
 * Keeps a chunk's blocks in one flat array, filled by layer range or cell by cell.
 */
#pragma once
// The cells of one test chunk, owned by the test.
#include <cstdint>
#include <vector>

#include "planet/geom.h"
#include "planet/vox.h"

struct FixtureChunk {
    std::vector<uint8_t> data = std::vector<uint8_t>(Geom::CHUNK_CELLS, 0);
    int max_y = 0;

    void fill(int y0, int y1, int blk) {
        // Column 2, layer 5 lands at 2 * 128 + 5 = 261.
        for (int col = 0; col < 256; ++col)
            for (int y = y0; y <= y1; ++y) data[size_t(col) * 128 + size_t(y)] = uint8_t(blk);
        if (y1 > max_y) max_y = y1;
    }
    // Writing through this reference leaves max_y unchanged, unlike fill.
    uint8_t& at(int lx, int lj, int y) { return data[size_t(Geom::cidx(lx, lj, y))]; }
};
