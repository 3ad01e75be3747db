#pragma once
// The block texture atlas: 8 x 8 tiles of 16 x 16 pixels, painted in memory by
// seeded painters, then a few tiles replaced by image files from the resource
// folder when those are present. Not cached: every call paints a fresh, equal
// copy (Vox::build_atlas is this).
#include "planet/atlas_canvas.h"
#include "planet/rgba_image.h"

class BlockAtlas {
public:
    // The fill that shows through the transparent pixels of a leaves image:
    // leaves are opaque blocks, so their tile must not show holes.
    static constexpr TileColor LEAF_SEAL{0.13, 0.32, 0.12, 1.0};

    static RgbaImage build();

    // The image overrides, after the painters, in their fixed order.
    static void apply_overrides(AtlasCanvas& canvas);
    // Every pixel of the tile with alpha below 0.95 becomes the fill blended
    // toward its own colour by its alpha, fully opaque.
    static void seal(AtlasCanvas& canvas, int tile, TileColor fill);
    // Tile `dst` becomes a copy of `src` with its red, green and blue
    // multiplied by `tint` (each capped at 1), alpha 1.
    static void tinted_copy(AtlasCanvas& canvas, int src, int dst, TileColor tint);
};
