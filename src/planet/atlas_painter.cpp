/*
 * Paints the block atlas procedurally, one tile after another, with the canvas as the only state
 * the painters share. Random texture comes from generators started afresh with fixed seeds, so a
 * tile does not depend on how many numbers another tile drew. Within a tile the order of draws
 * matters: an added, dropped or reordered draw changes the pixels after it. Most details are
 * layered, with a base filling the whole tile first and marks written over it, so a base painter
 * must never run after its overlay.
 */
#include "planet/atlas_painter.h"

#include <cmath>
#include <cstdlib>

using tile_color::darken;
using tile_color::lighten;
using tile_color::shift;
using engine::Rng;

namespace {

constexpr int N = AtlasCanvas::TILE_PX;

// Pixels row by row (y outer, x inner), the order every painter draws in
// unless it says otherwise.
template <class Fn>
void rows(Fn&& fn) {
    // The nesting decides which random number lands on which pixel, so swapping the loops would
    // change every tile drawn through here.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) fn(x, y);
}

// Pixels column by column (x outer, y inner).
template <class Fn>
void columns(Fn&& fn) {
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) fn(x, y);
}

double uniform(Rng& rng, double lo, double hi) { return rng.randf_range(lo, hi); }
int integer(Rng& rng, int lo, int hi) { return int(rng.randi_range(lo, hi)); }
// Takes one draw whatever p is, so tuning a probability keeps the sequence in step unless the
// branch it picks draws too.
bool chance(Rng& rng, double p) { return rng.randf() < p; }

// True on four full lines, not just a square outline: (0, 1) is on ring 0 and also on ring 1,
// because y == 1. Callers that use both rings must therefore test ring 0 first.
bool on_ring(int x, int y, int ring) { return x == ring || y == ring || x == N - 1 - ring || y == N - 1 - ring; }

// 7.5 is the midpoint of pixel indexes 0 to 15, so the four middle pixels are equally far away
// (about 0.71) and the corners lie at about 10.6. It is tied to 16-pixel tiles.
double centre_distance(int x, int y) { return std::hypot(x - 7.5, y - 7.5); }

}  // namespace

void AtlasPainter::paint_tiles(AtlasCanvas& canvas) {
    _grass_top(canvas);
    _grass_side(canvas);
    _speckle(canvas, 2, {0.45, 0.32, 0.21}, 0.075, 7002);
    {
        // _stone draws from a generator its caller owns, which lets plain stone and the stone
        // under each ore use different seeds.
        Rng rng(7003);
        _stone(canvas, 3, rng);
    }
    _speckle(canvas, 4, {0.87, 0.81, 0.6}, 0.05, 7004);
    _bark(canvas);
    _end_rings(canvas);
    _leaves(canvas);
    // Seed 7108 is used again for both workbench tiles, which gives them the same boards as this
    // one.
    _planks(canvas, 8, 7108);
    _water(canvas);
    _speckle(canvas, 11, {0.22, 0.22, 0.24}, 0.13, 7011);
    _ore(canvas, 12, {0.82, 0.74, 0.66}, 7012);
    _ore(canvas, 13, {0.85, 0.47, 0.24}, 7013);
    _ore(canvas, 14, {0.95, 0.8, 0.24}, 7014);
    _ore(canvas, 32, {0.55, 0.92, 1.0}, 7032);
    // Must follow the ore on tile 32, whose stone pass rewrites every pixel.
    _diamond_glints(canvas);
    _workbench_top(canvas);
    _workbench_side(canvas);
    _furnace_side(canvas);
    _furnace_top(canvas);
    _snow(canvas);
    _stone_brick(canvas);
    _metal_block(canvas);
    _glass(canvas);
    _water_sparkles(canvas);  // after the water itself: it lightens what is there
    _farmland(canvas);
    _panel(canvas, 29);
    _cutter_side(canvas);
    _resin(canvas);
    _slag(canvas);
    _birch_bark(canvas);
    _rings(canvas, 34, {0.86, 0.8, 0.66}, {0.93, 0.92, 0.88}, 7134);
    _fine_leaves(canvas, 35, {0.36, 0.62, 0.22}, 7135, 0.16);
    _aspen_bark(canvas);
    _rings(canvas, 37, {0.8, 0.76, 0.62}, {0.58, 0.62, 0.52}, 7137);
    _fine_leaves(canvas, 38, {0.4, 0.54, 0.26}, 7138, 0.24);
    _spruce_bark(canvas);
    _rings(canvas, 40, {0.7, 0.52, 0.32}, {0.3, 0.2, 0.12}, 7140);
    _needles(canvas);
    _tinted_planks(canvas, 42, {0.86, 0.76, 0.56}, 7142);
    _tinted_planks(canvas, 43, {0.72, 0.7, 0.58}, 7143);
    _tinted_planks(canvas, 44, {0.78, 0.52, 0.3}, 7144);
}


// One draw per pixel sets a single shift for the whole colour, so the grain varies within a either
// way of the base.
void AtlasPainter::_speckle(AtlasCanvas& canvas, int tile, TileColor base, double a, int64_t seed) {
    Rng rng(seed);
    rows([&](int x, int y) { canvas.set(tile, x, y, shift(base, uniform(rng, -a, a))); });
}

void AtlasPainter::_stone(AtlasCanvas& canvas, int tile, Rng& rng) {
    rows([&](int x, int y) {
        double v = uniform(rng, -0.06, 0.06);
        // About 7 pixels in 100 become dark pits. The extra 0.12 stacks on the noise, putting a
        // pit between -0.18 and -0.06.
        if (chance(rng, 0.07)) v -= 0.12;
        canvas.set(tile, x, y, shift({0.52, 0.52, 0.54}, v));
    });
}

void AtlasPainter::_planks(AtlasCanvas& canvas, int tile, int64_t seed) {
    Rng rng(seed);
    rows([&](int x, int y) {
        const int row = y / 4;
        TileColor c = shift({0.66, 0.5, 0.29}, uniform(rng, -0.04, 0.04));
        // Each board is four pixels high and its last row is the seam. Joints alternate between x
        // = 5 and x = 12: y = 6 is in row 1, so its joint is at 12. The seam is tested first, so a
        // joint does not darken it again.
        if (y % 4 == 3)
            c = darken(c, 0.35);
        else if (row % 2 == 0 && x == 5)
            c = darken(c, 0.3);
        else if (row % 2 == 1 && x == 12)
            c = darken(c, 0.3);
        canvas.set(tile, x, y, c);
    });
}

void AtlasPainter::_ore(AtlasCanvas& canvas, int tile, TileColor ore_color, int64_t seed) {
    {
        Rng rng(seed);
        _stone(canvas, tile, rng);
    }
    // A second generator keeps the blobs independent of the number of draws the stone takes.
    Rng rng(seed + 500);
    const int blobs = integer(rng, 4, 6);
    for (int k = 0; k < blobs; ++k) {
        // Centres from 2 to 13 leave room for the largest radius, 2, so a blob spans 0 to 15 at
        // most. Blobs may overlap, and the later one wins.
        const int cx = integer(rng, 2, 13);
        const int cy = integer(rng, 2, 13);
        const int radius = integer(rng, 1, 2);
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                // The + 1 fattens the disc. Radius 1 keeps its corners (2 > 2 is false) and fills
                // 3 x 3; radius 2 keeps (2, 1), as 5 > 5 is false, but loses (2, 2), leaving 21
                // pixels.
                if (dx * dx + dy * dy > radius * radius + 1) continue;
                const int x = cx + dx, y = cy + dy;
                if (!AtlasCanvas::inside(tile, x, y)) continue;
                // Pixels at the full radius form a dark rim and take no draw; only the inner ones
                // use up random numbers.
                if (std::abs(dx) == radius || std::abs(dy) == radius)
                    canvas.set(tile, x, y, darken(ore_color, 0.3));
                else
                    canvas.set(tile, x, y, shift(ore_color, uniform(rng, -0.05, 0.05)));
            }
        }
    }
}

void AtlasPainter::_masonry(AtlasCanvas& canvas, int tile) {
    // Seeding by tile number gives each masonry tile its own noise.
    Rng rng(7200 + tile);
    rows([&](int x, int y) {
        double v = 0.46 + uniform(rng, -0.05, 0.05);
        // Joints lie at x = 0 and 8 and at y = 0, 5, 10 and 15, unstaggered. The single test
        // darkens a crossing only once.
        if (x % 8 == 0 || y % 5 == 0) v -= 0.14;
        v = tile_color::clamp01(v);
        canvas.set(tile, x, y, {v, 0.98 * v, 0.95 * v});
    });
}

void AtlasPainter::_panel(AtlasCanvas& canvas, int tile) {
    Rng rng(7700 + tile);
    const TileColor base{0.3, 0.31, 0.34};
    rows([&](int x, int y) {
        // Drawn for border pixels too, although they discard it, so the inner noise does not
        // depend on the border's shape.
        const TileColor c = shift(base, uniform(rng, -0.03, 0.03));
        canvas.set(tile, x, y, on_ring(x, y, 0) ? darken(base, 0.4) : c);
    });
}

void AtlasPainter::_rings(AtlasCanvas& canvas, int tile, TileColor wood, TileColor rim, int64_t seed) {
    Rng rng(seed);
    rows([&](int x, int y) {
        const double r = centre_distance(x, y);
        // The sine makes a light and a dark ring about every 2.86 pixels (2 pi / 2.2) outwards
        // from the centre.
        TileColor c = shift(wood, uniform(rng, -0.03, 0.03) + 0.05 * std::sin(2.2 * r));
        // The outermost pixels are at least 7.5 from the centre and so are always rim, which also
        // rounds off the corners. Rim pixels take a second draw for their own noise.
        if (r > 7.0) c = shift(rim, uniform(rng, -0.03, 0.03));
        canvas.set(tile, x, y, c);
    });
}

void AtlasPainter::_fine_leaves(AtlasCanvas& canvas, int tile, TileColor base, int64_t seed, double dark_share) {
    Rng rng(seed);
    rows([&](int x, int y) {
        TileColor c = shift(base, uniform(rng, -0.08, 0.08));
        // One draw decides both cases, so they cannot overlap while dark_share stays at or below
        // 0.93. With 0.16, about 16% of pixels go dark, 7% go light and the rest keep the base
        // noise.
        const double q = rng.randf();
        if (q < dark_share)
            c = darken(c, 0.38);
        else if (q > 0.93)
            c = lighten(c, 0.22);
        canvas.set(tile, x, y, c);
    });
}

void AtlasPainter::_tinted_planks(AtlasCanvas& canvas, int tile, TileColor base, int64_t seed) {
    Rng rng(seed);
    rows([&](int x, int y) {
        const int row = y / 4;
        TileColor c = shift(base, uniform(rng, -0.04, 0.04));
        // Faint grain that moves three pixels left per board: x = 0, 7, 14 in row 0, then 4 and 11
        // in row 1. It stacks with the seams and joints below; in row 3, x = 12 is both grain and
        // joint and is darkened twice.
        if ((x + 3 * row) % 7 == 0) c = darken(c, 0.08);
        if (y % 4 == 3)
            c = darken(c, 0.38);
        else if (row % 2 == 0 && x == 5)
            c = darken(c, 0.3);
        else if (row % 2 == 1 && x == 12)
            c = darken(c, 0.3);
        canvas.set(tile, x, y, c);
    });
}


void AtlasPainter::_grass_top(AtlasCanvas& canvas) {
    Rng rng(7100);
    rows([&](int x, int y) {
        const double d = uniform(rng, -0.07, 0.07);
        // Green takes the full noise, red and blue half of it: d = 0.06 gives 0.31, 0.66, 0.27.
        TileColor c = tile_color::clamped({0.28 + d / 2, 0.6 + d, 0.24 + d / 2});
        if (chance(rng, 0.12)) c = darken(c, 0.18);
        canvas.set(0, x, y, c);
    });
}

void AtlasPainter::_grass_side(AtlasCanvas& canvas) {
    Rng rng(7101);
    int grass_depth = 0;
    // Needs column order: the depth is drawn at the top pixel and holds for the rest of that
    // column. In row order, the last depth drawn in row 0 would apply to every column below it.
    columns([&](int x, int y) {
        // The turf is 3 to 6 pixels deep, with soil beneath.
        if (y == 0) grass_depth = 3 + integer(rng, 0, 3);
        if (y < grass_depth)
            canvas.set(1, x, y, shift({0.26, 0.57, 0.22}, uniform(rng, -0.06, 0.06)));
        else
            canvas.set(1, x, y, shift({0.45, 0.32, 0.21}, uniform(rng, -0.07, 0.07)));
    });
}

void AtlasPainter::_bark(AtlasCanvas& canvas) {
    Rng rng(7105);
    columns([&](int x, int y) {
        // Dark bands win where both tests hold. Columns 0, 4, 8 and 12 are dark, while 7 and 14
        // are light; 0 is also a multiple of 7 but stays dark.
        const double band = x % 4 == 0 ? -0.06 : (x % 7 == 0 ? 0.05 : 0.0);
        canvas.set(5, x, y, shift({0.48, 0.34, 0.19}, uniform(rng, -0.04, 0.04) + band));
    });
}

void AtlasPainter::_end_rings(AtlasCanvas& canvas) {
    Rng rng(7106);
    rows([&](int x, int y) {
        const double r = centre_distance(x, y);
        TileColor c = shift({0.62, 0.46, 0.26}, uniform(rng, -0.03, 0.03) + 0.05 * std::sin(2.2 * r));
        // Unlike in _rings, the rim is one flat colour and takes no further draw.
        if (r > 7.0) c = {0.46, 0.32, 0.18};
        canvas.set(6, x, y, c);
    });
}

void AtlasPainter::_leaves(AtlasCanvas& canvas) {
    Rng rng(7107);
    rows([&](int x, int y) {
        TileColor c = shift({0.16, 0.44, 0.15}, uniform(rng, -0.09, 0.09));
        if (chance(rng, 0.18)) c = darken(c, 0.35);
        canvas.set(7, x, y, c);
    });
}

void AtlasPainter::_water(AtlasCanvas& canvas) {
    Rng rng(7109);
    rows([&](int x, int y) { canvas.set(9, x, y, shift({0.16, 0.38, 0.78}, uniform(rng, -0.05, 0.05))); });
}

void AtlasPainter::_diamond_glints(AtlasCanvas& canvas) {
    // Fixed spots, unrelated to where the ore blobs fell. All lie between 4 and 13, so every arm
    // of the crosses stays on the tile.
    constexpr int GLINTS[4][2] = {{4, 4}, {11, 6}, {6, 12}, {13, 13}};
    constexpr int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& g : GLINTS) {
        canvas.set(32, g[0], g[1], {1.0, 1.0, 1.0});
        for (const auto& s : STEPS) canvas.set(32, g[0] + s[0], g[1] + s[1], {0.78, 0.97, 1.0});
    }
}

void AtlasPainter::_workbench_top(AtlasCanvas& canvas) {
    _planks(canvas, 15, 7108);
    for (int k = 0; k < N; ++k) {
        // The grooves at 5 and 10, with the frame painted afterwards, leave nine fields of 4 x 4
        // pixels: 1 to 4, 6 to 9 and 11 to 14 each way.
        for (const int line : {5, 10}) {
            canvas.set(15, line, k, {0.3, 0.21, 0.12});
            canvas.set(15, k, line, {0.3, 0.21, 0.12});
        }
    }
    // Comes after the grooves so that the frame covers their ends.
    for (int k = 0; k < N; ++k) {
        canvas.set(15, 0, k, {0.34, 0.24, 0.13});
        canvas.set(15, N - 1, k, {0.34, 0.24, 0.13});
        canvas.set(15, k, 0, {0.34, 0.24, 0.13});
        canvas.set(15, k, N - 1, {0.34, 0.24, 0.13});
    }
}

void AtlasPainter::_workbench_side(AtlasCanvas& canvas) {
    _planks(canvas, 16, 7108);
    for (int x = 0; x < N; ++x) {
        // The apron hides the boards from row 10 down, and the dark line at row 9 divides the two.
        for (int y = 10; y < N; ++y) canvas.set(16, x, y, {0.4, 0.28, 0.16});
        canvas.set(16, x, 9, {0.3, 0.21, 0.12});
    }
    // A saw blade hanging in the apron: a strip of steel with teeth below it.
    for (int x = 3; x <= 12; ++x) canvas.set(16, x, 12, {0.72, 0.72, 0.76});
    // The step of 2 leaves a gap after each tooth: 3, 5, 7, 9 and 11.
    for (int x = 3; x <= 11; x += 2) canvas.set(16, x, 13, {0.72, 0.72, 0.76});
}

void AtlasPainter::_furnace_side(AtlasCanvas& canvas) {
    _masonry(canvas, 17);
    // An opening of 8 x 6 pixels with a lighter outline. The embers go on afterwards, in the row
    // just above the bottom outline, with two flames over them.
    for (int y = 8; y <= 13; ++y) {
        for (int x = 4; x <= 11; ++x) {
            const bool outline = x == 4 || x == 11 || y == 8 || y == 13;
            canvas.set(17, x, y, outline ? TileColor{0.16, 0.14, 0.13} : TileColor{0.1, 0.09, 0.09});
        }
    }
    for (int x = 5; x <= 10; ++x) canvas.set(17, x, 12, {0.85, 0.35, 0.1});
    canvas.set(17, 6, 11, {0.95, 0.58, 0.16});
    canvas.set(17, 8, 11, {0.95, 0.58, 0.16});
}

void AtlasPainter::_furnace_top(AtlasCanvas& canvas) {
    _masonry(canvas, 18);
    for (int x = 3; x <= 12; ++x) {
        canvas.set(18, x, 3, {0.28, 0.27, 0.28});
        canvas.set(18, x, 12, {0.28, 0.27, 0.28});
    }
}

void AtlasPainter::_snow(AtlasCanvas& canvas) {
    Rng rng(7300);
    rows([&](int x, int y) {
        const double v = uniform(rng, -0.035, 0.02);
        // Blue can reach 1.01 here; set() clamps it.
        TileColor c{0.94 + v, 0.96 + v, 0.99 + v};
        if (chance(rng, 0.06)) c = {0.86, 0.9, 0.97};
        canvas.set(19, x, y, c);
    });
}

void AtlasPainter::_stone_brick(AtlasCanvas& canvas) {
    Rng rng(7400);
    rows([&](int x, int y) {
        const int row = y / 5;
        double v = 0.55 + uniform(rng, -0.035, 0.035);
        if (y % 5 == 0)
            v -= 0.2;
        else if (row % 2 == 0 && x % 8 == 0)
            v -= 0.2;
        else if (row % 2 == 1 && (x + 4) % 8 == 0)
            v -= 0.2;
        v = tile_color::clamp01(v);
        canvas.set(20, x, y, {v, 0.99 * v, 0.96 * v});
    });
}

void AtlasPainter::_metal_block(AtlasCanvas& canvas) {
    Rng rng(7500);
    const TileColor base{0.62, 0.64, 0.68};
    rows([&](int x, int y) {
        double v = uniform(rng, -0.03, 0.03);
        // A diagonal sheen every sixth pixel. The two frame rings replace it, since they start
        // again from the base colour.
        if ((x + y) % 6 == 0) v += 0.04;
        TileColor c = shift(base, v);
        if (on_ring(x, y, 0))
            c = darken(base, 0.35);
        else if (on_ring(x, y, 1))
            c = shift(base, 0.1);
        canvas.set(21, x, y, c);
    });
    constexpr int RIVETS[4][2] = {{3, 3}, {12, 3}, {3, 12}, {12, 12}};
    for (const auto& r : RIVETS) {
        canvas.set(21, r[0], r[1], darken(base, 0.45));
        // A light pixel directly above each rivet, still inside the frame: the upper pair's is at
        // y = 2.
        canvas.set(21, r[0], r[1] - 1, shift(base, 0.18));
    }
}

void AtlasPainter::_glass(AtlasCanvas& canvas) {
    rows([&](int x, int y) {
        // The pane is fully transparent unless a case below applies. No random numbers are used.
        TileColor c{0.0, 0.0, 0.0, 0.0};
        if (on_ring(x, y, 0))
            c = {0.78, 0.88, 0.94, 0.85};
        else if (on_ring(x, y, 1))
            c = {0.72, 0.84, 0.92, 0.28};
        else if (y - x > 5 && y - x < 8 && x > 2 && y < 12)
            c = {0.92, 0.97, 1.0, 0.55};
        canvas.set(24, x, y, c);
    });
}

void AtlasPainter::_water_sparkles(AtlasCanvas& canvas) {
    Rng rng(8800);
    for (int k = 0; k < 22; ++k) {
        // Stops at 14 so that the right-hand neighbour is still on the tile.
        const int x = integer(rng, 0, 14);
        const int y = integer(rng, 0, 15);
        // Read before the write, so the neighbour gets a milder tint of the untouched colour, not
        // of the bright sparkle. A spot hit twice grows lighter again.
        const TileColor old = canvas.get(9, x, y);
        canvas.set(9, x, y, lighten(old, uniform(rng, 0.28, 0.5)));
        if (chance(rng, 0.5)) canvas.set(9, x + 1, y, lighten(old, 0.18));
    }
}

void AtlasPainter::_farmland(AtlasCanvas& canvas) {
    Rng rng(7111);
    rows([&](int x, int y) {
        const double v = uniform(rng, -0.06, 0.06);
        TileColor c = tile_color::clamped({0.4 + 0.5 * v, 0.28 + 0.4 * v, 0.17 + 0.3 * v});
        // Furrows repeat every four rows: two dark, one plain, one light.
        if (y % 4 == 0 || y % 4 == 1)
            c = darken(c, 0.28);
        else if (y % 4 == 3)
            c = lighten(c, 0.1);
        canvas.set(26, x, y, c);
    });
    // A second pass that darkens columns 0, 5, 10 and 15 on top of the furrows by reading back
    // what the first pass stored.
    rows([&](int x, int y) {
        if (x % 5 == 0) canvas.set(26, x, y, darken(canvas.get(26, x, y), 0.08));
    });
}

void AtlasPainter::_cutter_side(AtlasCanvas& canvas) {
    _panel(canvas, 28);
    const TileColor stripe{0.95, 0.35, 0.2};
    for (int k = 0; k < N; ++k) {
        canvas.set(28, k, k, stripe);
        // A darker edge to the right of the diagonal; the last row has no pixel left for it.
        if (k < N - 1) canvas.set(28, k + 1, k, darken(stripe, 0.25));
    }
}

void AtlasPainter::_resin(AtlasCanvas& canvas) {
    Rng rng(7900);
    rows([&](int x, int y) {
        const double v = uniform(rng, 0.0, 0.035);
        TileColor c{0.05 + v, 0.04 + v, 0.04 + v};
        if ((3 * x + 5 * y) % 17 == 0) c = {0.2, 0.18, 0.19};
        canvas.set(30, x, y, c);
    });
    // A glowing crack wandering across the tile.
    int x = 2, y = 11;
    // Moves one column right per step, so 14 steps from x = 2 end exactly at 15. The height
    // wanders by at most one pixel a step and is held within 1 to 14. Every third pixel is dim,
    // beginning with the first.
    for (int step = 0; step < 14; ++step) {
        const bool dim = step % 3 == 0;
        canvas.set(30, x, y, dim ? TileColor{0.7, 0.28, 0.05} : TileColor{0.95, 0.45, 0.08});
        x = std::min(x + 1, 15);
        y = std::clamp(y + integer(rng, -1, 1), 1, 14);
    }
    for (int k = 0; k < 3; ++k) {
        const int sx = integer(rng, 1, 14);
        // Sparks stay in the upper half, rows 1 to 7.
        const int sy = integer(rng, 1, 7);
        canvas.set(30, sx, sy, {1.0, 0.62, 0.15});
    }
}

void AtlasPainter::_slag(AtlasCanvas& canvas) {
    Rng rng(7950);
    rows([&](int x, int y) {
        const double v = uniform(rng, -0.04, 0.04);
        TileColor c{0.24 + v, 0.17 + v, 0.13 + v};
        if (chance(rng, 0.12))
            c = {0.1, 0.08, 0.07};
        else if (chance(rng, 0.07))
            c = {0.55, 0.55, 0.58};
        canvas.set(31, x, y, c);
    });
    for (int k = 0; k < 4; ++k) {
        const int ex = integer(rng, 1, 14);
        const int ey = integer(rng, 1, 14);
        canvas.set(31, ex, ey, {0.95, 0.42, 0.08});
        canvas.set(31, ex + 1, ey, {0.6, 0.22, 0.05});
    }
}

void AtlasPainter::_birch_bark(AtlasCanvas& canvas) {
    Rng rng(7133);
    rows([&](int x, int y) { canvas.set(33, x, y, shift({0.9, 0.89, 0.85}, uniform(rng, -0.04, 0.03))); });
    for (int k = 0; k < 9; ++k) {
        const int row = integer(rng, 0, 15);
        const int start = integer(rng, 0, 12);
        const int length = integer(rng, 2, 6);
        // A dash that runs past the right edge is cut short: start 12 with length 6 paints only 12
        // to 15. Cut pixels take no draw.
        for (int x = start; x < start + length && x < N; ++x) {
            const bool dark = rng.randf() < 0.8;
            canvas.set(33, x, row, dark ? TileColor{0.12, 0.11, 0.1} : TileColor{0.32, 0.3, 0.28});
        }
    }
    for (int k = 0; k < 4; ++k) {
        const int sx = integer(rng, 1, 14);
        const int sy = integer(rng, 1, 14);
        canvas.set(33, sx, sy, {0.62, 0.6, 0.56});
    }
}

void AtlasPainter::_aspen_bark(AtlasCanvas& canvas) {
    Rng rng(7136);
    rows([&](int x, int y) {
        const double band = x % 5 == 0 ? 0.03 : 0.0;
        canvas.set(36, x, y, shift({0.6, 0.66, 0.56}, uniform(rng, -0.035, 0.035) + band));
    });
    const TileColor mark{0.24, 0.26, 0.22};
    for (int k = 0; k < 5; ++k) {
        // These ranges keep the whole mark on the tile: one pixel to each side and one below.
        const int mx = integer(rng, 2, 13);
        const int my = integer(rng, 1, 14);
        canvas.set(36, mx, my, mark);
        canvas.set(36, mx - 1, my, lighten(mark, 0.15));
        canvas.set(36, mx + 1, my, lighten(mark, 0.15));
        canvas.set(36, mx, my + 1, lighten(mark, 0.25));
    }
}

void AtlasPainter::_spruce_bark(AtlasCanvas& canvas) {
    Rng rng(7139);
    columns([&](int x, int y) {
        // Column 6 meets both tests and stays dark, which leaves only 1 and 11 as light bands.
        const double band = x % 3 == 0 ? -0.08 : (x % 5 == 1 ? 0.04 : 0.0);
        canvas.set(39, x, y, shift({0.36, 0.25, 0.16}, uniform(rng, -0.04, 0.04) + band));
    });
    for (int k = 0; k < 6; ++k) {
        const int cx = integer(rng, 0, 15);
        // Stops at 13, as each crack is two pixels tall.
        const int cy = integer(rng, 0, 13);
        canvas.set(39, cx, cy, {0.22, 0.15, 0.09});
        canvas.set(39, cx, cy + 1, {0.22, 0.15, 0.09});
    }
}

void AtlasPainter::_needles(AtlasCanvas& canvas) {
    Rng rng(7141);
    rows([&](int x, int y) {
        TileColor c = shift({0.12, 0.3, 0.15}, uniform(rng, -0.05, 0.05));
        // Two slanting patterns, with light winning where they meet. In row 1, light falls on x =
        // 3, 8 and 13 and dark on 3 and 10, so only 10 turns dark.
        if ((x + 2 * y) % 5 == 0)
            c = lighten(c, 0.18);
        else if ((2 * x + y) % 7 == 0)
            c = darken(c, 0.35);
        canvas.set(41, x, y, c);
    });
}
