#pragma once
// The seeded painters of the block atlas: each tile is made from a base colour
// and a few rules (speckle, grain, rings, seams, ore blobs, glints), each
// painter with a generator of its own fixed seed, so every call paints the
// same pixels on every machine.
#include "engine/core/rng.h"
#include "planet/atlas_canvas.h"

class AtlasPainter {
public:
    // Paints every painted tile in its fixed order (later steps overwrite
    // earlier ones; the water sparkles read the painted water back).
    static void paint_tiles(AtlasCanvas& canvas);

private:
    // Rules shared by several tiles.
    static void _speckle(AtlasCanvas& canvas, int tile, TileColor base, double a, int64_t seed);
    static void _stone(AtlasCanvas& canvas, int tile, engine::Rng& rng);
    static void _planks(AtlasCanvas& canvas, int tile, int64_t seed);
    static void _ore(AtlasCanvas& canvas, int tile, TileColor ore_color, int64_t seed);
    static void _masonry(AtlasCanvas& canvas, int tile);
    static void _panel(AtlasCanvas& canvas, int tile);
    static void _rings(AtlasCanvas& canvas, int tile, TileColor wood, TileColor rim, int64_t seed);
    static void _fine_leaves(AtlasCanvas& canvas, int tile, TileColor base, int64_t seed, double dark_share);
    static void _tinted_planks(AtlasCanvas& canvas, int tile, TileColor base, int64_t seed);

    static void _grass_top(AtlasCanvas& canvas);
    static void _grass_side(AtlasCanvas& canvas);
    static void _bark(AtlasCanvas& canvas);
    static void _end_rings(AtlasCanvas& canvas);
    static void _leaves(AtlasCanvas& canvas);
    static void _water(AtlasCanvas& canvas);
    static void _diamond_glints(AtlasCanvas& canvas);
    static void _workbench_top(AtlasCanvas& canvas);
    static void _workbench_side(AtlasCanvas& canvas);
    static void _furnace_side(AtlasCanvas& canvas);
    static void _furnace_top(AtlasCanvas& canvas);
    static void _snow(AtlasCanvas& canvas);
    static void _stone_brick(AtlasCanvas& canvas);
    static void _metal_block(AtlasCanvas& canvas);
    static void _glass(AtlasCanvas& canvas);
    static void _water_sparkles(AtlasCanvas& canvas);
    static void _farmland(AtlasCanvas& canvas);
    static void _cutter_side(AtlasCanvas& canvas);
    static void _resin(AtlasCanvas& canvas);
    static void _slag(AtlasCanvas& canvas);
    static void _birch_bark(AtlasCanvas& canvas);
    static void _aspen_bark(AtlasCanvas& canvas);
    static void _spruce_bark(AtlasCanvas& canvas);
    static void _needles(AtlasCanvas& canvas);
};
