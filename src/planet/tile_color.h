#pragma once
// The colour arithmetic of the block atlas painters. Components are reals in
// [0, 1] while painting; the atlas stores them as 8 bits at the end.
#include <algorithm>

struct TileColor {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    friend bool operator==(const TileColor&, const TileColor&) = default;
};

namespace tile_color {

constexpr double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The colour with every channel clamped to [0, 1].
constexpr TileColor clamped(TileColor c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

// Red, green and blue each plus d, clamped; alpha 1.
constexpr TileColor shift(TileColor base, double d) {
    return {clamp01(base.r + d), clamp01(base.g + d), clamp01(base.b + d), 1.0};
}

// Red, green and blue times (1 - k); alpha kept.
constexpr TileColor darken(TileColor c, double k) { return {c.r * (1.0 - k), c.g * (1.0 - k), c.b * (1.0 - k), c.a}; }

// Red, green and blue moved toward 1 by the fraction k; alpha kept.
constexpr TileColor lighten(TileColor c, double k) {
    return {c.r + (1.0 - c.r) * k, c.g + (1.0 - c.g) * k, c.b + (1.0 - c.b) * k, c.a};
}

}  // namespace tile_color
