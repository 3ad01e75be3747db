/*
 * Builds the atlas in one canvas: painters first, then image files over their tiles, then
 * conversion to an image. The order matters, since an override painted earlier would be
 * overwritten, and the leaf seal and plank tints read pixels that the overrides have just placed.
 */
#include "planet/block_atlas.h"

#include <algorithm>

#include "planet/atlas_painter.h"
#include "planet/tile_image_file.h"
#include "planet/vox.h"

RgbaImage Vox::build_atlas() { return BlockAtlas::build(); }

RgbaImage BlockAtlas::build() {
    AtlasCanvas canvas;
    AtlasPainter::paint_tiles(canvas);
    apply_overrides(canvas);
    return canvas.to_image();
}

void BlockAtlas::apply_overrides(AtlasCanvas& canvas) {
    TileImageFile::place(canvas, 15, "texture/crafting_table_top.png");
    TileImageFile::place(canvas, 22, "texture/crafting_table_bottom.png");
    TileImageFile::place(canvas, 16, "texture/crafting_table_side.png");
    TileImageFile::place(canvas, 5, "texture/wood.png");
    TileImageFile::place(canvas, 6, "texture/wood2.png");
    TileImageFile::place(canvas, 7, "texture/listva.png");
    // Runs whether or not an image was placed; opaque pixels pass through unchanged.
    seal(canvas, 7, LEAF_SEAL);
    // The species planks follow a supplied board image by tint, so that all
    // four planks keep one look; without the image they keep their painters.
    if (TileImageFile::place(canvas, 8, "texture/boards.png")) {
        // Factors above 1 brighten: a blue of 0.6 times 1.85 is 1.11, which is capped at 1.
        tinted_copy(canvas, 8, 42, {1.3, 1.5, 1.85});
        tinted_copy(canvas, 8, 43, {1.08, 1.36, 1.8});
        tinted_copy(canvas, 8, 44, {1.18, 1.02, 0.98});
    }
    TileImageFile::place(canvas, 25, "texture/brick.png");
}

// With fill red 0.13, a pixel of red 0.33 and alpha 0.5 becomes 0.23, and alpha 0 gives the fill
// itself. Pixels from 0.95 up keep both colour and alpha.
void BlockAtlas::seal(AtlasCanvas& canvas, int tile, TileColor fill) {
    for (int y = 0; y < AtlasCanvas::TILE_PX; ++y) {
        for (int x = 0; x < AtlasCanvas::TILE_PX; ++x) {
            const TileColor p = canvas.get(tile, x, y);
            if (p.a >= 0.95) continue;
            canvas.set(tile, x, y,
                       {fill.r + (p.r - fill.r) * p.a, fill.g + (p.g - fill.g) * p.a, fill.b + (p.b - fill.b) * p.a,
                        1.0});
        }
    }
}

void BlockAtlas::tinted_copy(AtlasCanvas& canvas, int src, int dst, TileColor tint) {
    for (int y = 0; y < AtlasCanvas::TILE_PX; ++y) {
        for (int x = 0; x < AtlasCanvas::TILE_PX; ++x) {
            const TileColor p = canvas.get(src, x, y);
            canvas.set(dst, x, y,
                       {std::min(p.r * tint.r, 1.0), std::min(p.g * tint.g, 1.0), std::min(p.b * tint.b, 1.0), 1.0});
        }
    }
}
