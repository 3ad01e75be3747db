/*
 * Keeps all tiles in one row-major array of real colours. Bounds are checked per tile before
 * indexing, and rounding to bytes waits until export.
 */
#include "planet/atlas_canvas.h"

#include <cmath>

AtlasCanvas::AtlasCanvas() : _px(size_t(SIZE_PX * SIZE_PX), TileColor{0.0, 0.0, 0.0, 1.0}) {}

// Callers check inside() first. Tile 10, pixel (3, 2): grid column 2, row 1, so px = 35, py = 18,
// index 18 * 128 + 35 = 2339.
int AtlasCanvas::_index(int tile, int x, int y) {
    const int px = (tile % GRID) * TILE_PX + x;
    const int py = (tile / GRID) * TILE_PX + y;
    return py * SIZE_PX + px;
}

TileColor AtlasCanvas::get(int tile, int x, int y) const {
    if (!inside(tile, x, y)) return TileColor{0.0, 0.0, 0.0, 1.0};
    return _px[size_t(_index(tile, x, y))];
}

void AtlasCanvas::set(int tile, int x, int y, TileColor c) {
    if (!inside(tile, x, y)) return;
    _px[size_t(_index(tile, x, y))] = tile_color::clamped(c);
}

RgbaImage AtlasCanvas::to_image() const {
    RgbaImage image(SIZE_PX, SIZE_PX);
    const auto byte = [](double v) { return uint8_t(std::lround(tile_color::clamp01(v) * 255.0)); };
    for (size_t k = 0; k < _px.size(); ++k) {
        image.rgba[k * 4 + 0] = byte(_px[k].r);
        image.rgba[k * 4 + 1] = byte(_px[k].g);
        image.rgba[k * 4 + 2] = byte(_px[k].b);
        image.rgba[k * 4 + 3] = byte(_px[k].a);
    }
    return image;
}
