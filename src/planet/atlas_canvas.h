#pragma once
// The block atlas while it is painted: 8 x 8 tiles of 16 x 16 pixels, kept as
// real colours so that painters which read pixels back see what they wrote.
// Addressed per tile: pixel (x, y) of tile t is x to the right and y down from
// the tile's top-left corner.
#include <vector>

#include "planet/tile_color.h"
#include "planet/rgba_image.h"

class AtlasCanvas {
public:
    static constexpr int TILE_PX = 16;
    static constexpr int GRID = 8;
    static constexpr int SIZE_PX = TILE_PX * GRID;
    static constexpr int TILES = GRID * GRID;

    // Filled with opaque black.
    AtlasCanvas();

    static bool inside(int tile, int x, int y) {
        return tile >= 0 && tile < TILES && x >= 0 && y >= 0 && x < TILE_PX && y < TILE_PX;
    }
    // Opaque black outside the grid.
    TileColor get(int tile, int x, int y) const;
    // Stores the colour clamped to [0, 1]; a pixel outside the tile is ignored.
    void set(int tile, int x, int y, TileColor c);

    // Every component rounded to 8 bits.
    RgbaImage to_image() const;

private:
    static int _index(int tile, int x, int y);
    std::vector<TileColor> _px;
};
