// Paints the plant pictures and the fishing pictures (the rod cast, the float
// and the worm on its hook) procedurally, from a fixed seed, so the
// same files come out on every run:
//   plant_sprites [out_dir]      (default: assets/sprayts)
// Each picture is RGBA with a clear background; the plants' shaders keep the
// texels whose alpha is 0.5 or more.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/rng.h"

namespace {

// Channels run from 0 to 1. Painters may go past 1 when they shade, since Canvas::set clamps.
struct Rgb {
    double r, g, b;
};

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// An RGBA picture, row by row from the top, that starts fully clear. Painting sets alpha to 255
// and replaces what was there without blending, so the order of the calls decides what lies in
// front.
class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _px(size_t(w * h * 4), 0) {}
    int w() const { return _w; }
    int h() const { return _h; }

    // A pixel is painted when its centre lies within the radius. A dot of radius 0.5 at (10.5,
    // 10.5) colours just pixel (10, 10).
    void dot(double x, double y, double radius, Rgb c) {
        const int x0 = int(std::floor(x - radius)), x1 = int(std::ceil(x + radius));
        const int y0 = int(std::floor(y - radius)), y1 = int(std::ceil(y + radius));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const double dx = px + 0.5 - x, dy = py + 0.5 - y;
                if (dx * dx + dy * dy <= radius * radius) set(px, py, c);
            }
    }
    // A line of dots from (x0, y0) to (x1, y1), its width and colour lerped.
    void stroke(double x0, double y0, double x1, double y1, double w0, double w1, Rgb c0, Rgb c1) {
        // About two dots per pixel of length, so the line has no gaps: a length of 10 gives 21
        // dots. The minimum of 2 keeps the division below valid for a stroke of no length.
        const int n = std::max(2, int(std::hypot(x1 - x0, y1 - y0) * 2.0));
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n;
            // Widths are diameters, hence the half.
            dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, std::max(0.5, (w0 + (w1 - w0) * t) * 0.5), mix(c0, c1, t));
        }
    }
    void set(int x, int y, Rgb c) {
        // Pixels outside are dropped, so painters can let leaning blades and round ends run over
        // the edge.
        if (x < 0 || y < 0 || x >= _w || y >= _h) return;
        uint8_t* p = &_px[size_t((y * _w + x) * 4)];
        // Adding 0.5 rounds to the nearest byte: a channel of 0.5 becomes 128.
        p[0] = uint8_t(std::clamp(c.r, 0.0, 1.0) * 255.0 + 0.5);
        p[1] = uint8_t(std::clamp(c.g, 0.0, 1.0) * 255.0 + 0.5);
        p[2] = uint8_t(std::clamp(c.b, 0.0, 1.0) * 255.0 + 0.5);
        p[3] = 255;
    }
    bool save(const std::filesystem::path& path) const {
        return stbi_write_png(path.string().c_str(), _w, _h, 4, _px.data(), _w * 4) != 0;
    }

private:
    int _w, _h;
    std::vector<uint8_t> _px;
};

// Blades that lean from the bottom edge; y grows downwards in the picture.
void blades(Canvas& c, engine::Rng& rng, int count, Rgb base, Rgb tip, double min_h, double max_h) {
    // Height is a share of the picture, while lean is a share of the blade's own height, so short
    // blades do not lie flat.
    for (int n = 0; n < count; ++n) {
        const double x = rng.randf_range(c.w() * 0.08, c.w() * 0.92);
        const double h = rng.randf_range(min_h, max_h) * c.h();
        const double lean = rng.randf_range(-0.35, 0.35) * h;
        const double shade = rng.randf_range(0.8, 1.1);
        const Rgb b{base.r * shade, base.g * shade, base.b * shade};
        const Rgb t{tip.r * shade, tip.g * shade, tip.b * shade};
        // The joint sits at 55% of the height but only 40% of the lean, so the upper part tilts
        // more and the blade seems to curve. With h = 40 and lean = 10 it is 4 across and 22 up,
        // and the tip 10 across and 40 up. Both strokes share width and colour there, which hides
        // the seam.
        const double mx = x + lean * 0.4, my = c.h() - h * 0.55;
        c.stroke(x, c.h() - 1, mx, my, 3.2, 2.2, b, mix(b, t, 0.5));
        c.stroke(mx, my, x + lean, c.h() - h, 2.2, 0.8, mix(b, t, 0.5), t);
    }
}

void grass(Canvas& c, engine::Rng& rng, bool flowers) {
    blades(c, rng, 70, {0.16, 0.36, 0.09}, {0.45, 0.72, 0.24}, 0.35, 0.95);
    if (!flowers) return;
    const Rgb petals[] = {{0.95, 0.92, 0.35}, {0.92, 0.92, 0.95}, {0.62, 0.45, 0.9}, {0.9, 0.35, 0.4}};
    for (int n = 0; n < 9; ++n) {
        const double x = rng.randf_range(c.w() * 0.12, c.w() * 0.88), y = rng.randf_range(c.h() * 0.12, c.h() * 0.5);
        c.stroke(x, c.h() - 1, x + rng.randf_range(-3, 3), y, 1.6, 1.2, {0.2, 0.42, 0.12}, {0.3, 0.55, 0.18});
        const Rgb p = petals[rng.randi_range(0, 3)];
        // Five petals 72 degrees apart. Their dots are wide enough to overlap, and the yellow
        // centre goes on last to stay on top.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2.0 * 3.14159265 / 5.0;
            c.dot(x + std::cos(a) * 2.6, y + std::sin(a) * 2.6, 2.0, p);
        }
        c.dot(x, y, 1.5, {0.95, 0.75, 0.2});
    }
}

void reeds(Canvas& c, engine::Rng& rng) {
    for (int n = 0; n < 7; ++n) {
        const double x = rng.randf_range(c.w() * 0.2, c.w() * 0.8);
        const double top = rng.randf_range(0.05, 0.3) * c.h();
        const double lean = rng.randf_range(-6.0, 6.0);
        c.stroke(x, c.h() - 1, x + lean, top, 2.6, 1.4, {0.24, 0.38, 0.14}, {0.45, 0.58, 0.26});
        // A brown head below the tip.
        const double hy = top + c.h() * 0.06;
        // The head starts 6% of the height below the tip and is 12% long. Its ends take 0.95 and
        // 0.9 of the lean to keep it on the slanted stem.
        c.stroke(x + lean * 0.95, hy, x + lean * 0.9, hy + c.h() * 0.12, 5.0, 5.0, {0.42, 0.26, 0.13}, {0.34, 0.2, 0.1});
    }
    // Painted last, so the short blades stand in front of the stems.
    blades(c, rng, 16, {0.2, 0.36, 0.12}, {0.5, 0.66, 0.3}, 0.3, 0.75);
}

void strands(Canvas& c, engine::Rng& rng, int count, Rgb base, Rgb tip) {
    for (int n = 0; n < count; ++n) {
        double x = rng.randf_range(c.w() * 0.15, c.w() * 0.85);
        const double h = rng.randf_range(0.5, 0.95) * c.h();
        const double phase = rng.randf_range(0.0, 6.28), amp = rng.randf_range(2.0, 5.0);
        double px = x, py = c.h() - 1;
        for (int k = 1; k <= 24; ++k) {
            const double t = k / 24.0;
            // The sway is multiplied by t, so a strand stays rooted at x whatever its phase and
            // swings by the full amp only near the tip. The 7 radians make a little more than one
            // wave.
            const double nx = x + std::sin(phase + t * 7.0) * amp * t, ny = c.h() - 1 - h * t;
            // The first colour is the one the previous segment ended with, so the gradient has no
            // steps.
            c.stroke(px, py, nx, ny, 3.4 - 2.0 * t, 3.4 - 2.0 * t, mix(base, tip, t - 1.0 / 24), mix(base, tip, t));
            px = nx;
            py = ny;
        }
    }
}

void lily(Canvas& c, engine::Rng& rng, bool flower) {
    const double cx = c.w() * 0.5, cy = c.h() * 0.5, r = c.w() * 0.42;
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            // The notch of a lily pad: a narrow wedge cut to the centre.
            if (d > r || (a > -0.25 && a < 0.08)) continue;
            // The sine is zero along fourteen evenly spaced radii, which become dark veins. The
            // one at angle 0 falls inside the notch and does not show.
            const double vein = std::abs(std::sin(a * 7.0)) < 0.08 ? 0.85 : 1.0;
            const double rim = d > r * 0.9 ? 0.8 : 1.0;
            c.set(x, y, Rgb{0.16 * vein * rim, (0.42 + 0.1 * (1.0 - d / r)) * vein * rim, 0.16 * vein * rim});
        }
    // The plain pad uses no random numbers; only the petals below do.
    if (!flower) return;
    for (int k = 0; k < 10; ++k) {
        const double a = k * 2.0 * 3.14159265 / 10.0 + rng.randf_range(-0.1, 0.1);
        c.stroke(cx, cy, cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, 5.5, 3.0, {0.98, 0.8, 0.88},
                 {0.95, 0.55, 0.75});
    }
    c.dot(cx, cy, r * 0.12, {0.98, 0.85, 0.3});
}

void cactus(Canvas& c, engine::Rng& rng) {
    const Rgb body{0.22, 0.48, 0.2}, light{0.36, 0.62, 0.3};
    const double cx = c.w() * 0.5, w = c.w() * 0.22;
    // Fills an upright bar, light in the middle and darker to the sides, with a round cap on top.
    // Half-pixel steps keep the truncation to int from leaving gaps. Dark ribs fall where the sine
    // is near zero, at t = 0 and about 0.67 to either side.
    const auto column = [&](double x, double y0, double y1, double width) {
        for (double y = y0; y <= y1; y += 0.5)
            for (double dx = -width * 0.5; dx <= width * 0.5; dx += 0.5) {
                const double t = dx / (width * 0.5);
                const double rib = std::abs(std::sin(t * 4.7)) < 0.25 ? 0.82 : 1.0;
                const Rgb col = mix(light, body, std::abs(t));
                c.set(int(x + dx), int(y), Rgb{col.r * rib, col.g * rib, col.b * rib});
            }
        c.dot(x, y0 + width * 0.1, width * 0.5, light);
    };
    column(cx, c.h() * 0.08, c.h() - 1, w);
    const double arm_y = c.h() * 0.45, arm_w = w * 0.75;
    column(cx - w * 1.35, c.h() * 0.25, arm_y, arm_w);
    column(cx + w * 1.35, c.h() * 0.32, arm_y + c.h() * 0.08, arm_w);
    // These strokes tie the foot of each arm to the middle of the trunk. They come after the
    // columns and so cover the ribs there.
    c.stroke(cx - w * 1.35, arm_y, cx, arm_y + 4.0, arm_w, arm_w, body, body);
    c.stroke(cx + w * 1.35, arm_y + c.h() * 0.08, cx, arm_y + c.h() * 0.08 + 4.0, arm_w, arm_w, body, body);
    // The spines are scattered over a box as wide as the arms, and set paints clear texels too, so
    // some can stand beside the body.
    for (int n = 0; n < 60; ++n)
        c.set(int(rng.randf_range(cx - w * 2.0, cx + w * 2.0)), int(rng.randf_range(c.h() * 0.1, c.h() - 2)),
              Rgb{0.92, 0.88, 0.7});
}

// Draws one branch and then three shorter ones from its end, until depth reaches 0. Depth 3 makes
// 1 + 3 + 9 + 27 = 40 strokes, the last 27 with a pale tip. A negative depth would never meet the
// end test. The angle is in radians from the right, and y is subtracted so that positive angles
// point up.
void twigs(Canvas& c, engine::Rng& rng, double x, double y, double len, double angle, int depth) {
    const double x1 = x + std::cos(angle) * len, y1 = y - std::sin(angle) * len;
    c.stroke(x, y, x1, y1, 1.0 + depth * 0.7, 0.6 + depth * 0.5, {0.42, 0.3, 0.18}, {0.55, 0.42, 0.26});
    if (depth == 0) {
        c.dot(x1, y1, 1.0, {0.85, 0.8, 0.6});
        return;
    }
    for (int k = 0; k < 3; ++k)
        twigs(c, rng, x1, y1, len * rng.randf_range(0.55, 0.75), angle + rng.randf_range(-0.8, 0.8), depth - 1);
}

void moss(Canvas& c, engine::Rng& rng) {
    for (int n = 0; n < 420; ++n) {
        const double x = rng.randf_range(2.0, c.w() - 2.0);
        const double t = (x - c.w() * 0.5) / (c.w() * 0.5);
        // A parabola shapes the mound: its top is at 25% of the height from the upper edge in the
        // middle and at 85% by the sides.
        const double top = c.h() * (0.25 + 0.6 * t * t);
        const double y = rng.randf_range(top, c.h() - 1.0);
        const double g = rng.randf_range(0.0, 1.0);
        c.dot(x, y, rng.randf_range(1.0, 2.2), mix(Rgb{0.12, 0.34, 0.3}, Rgb{0.3, 0.62, 0.5}, g));
    }
}

// The shared signature lets main run every painter alike. Painters that need more arguments are
// wrapped in lambdas, and some leave the generator unused.
struct Picture {
    const char* file;
    int w, h;
    std::function<void(Canvas&, engine::Rng&)> paint;
};

}  // namespace

// A fishing rod from the grip at the bottom left to its tip at (tx, ty),
// bowed when `bent` (cast).
void rod(Canvas& c, engine::Rng&, double tx, double ty, bool bent) {
    const double gx = 10.0, gy = c.h() - 8.0;
    const int n = 40;
    double px = gx, py = gy;
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n;
        // A cast rod bows towards the water: its middle lifts above the chord.
        const double bow = bent ? std::sin(t * 3.14159265) * 14.0 : std::sin(t * 3.14159265) * 4.0;
        // The bow is zero at both ends, so the rod still ends at (tx, ty), where the line is
        // attached. In the middle a cast rod is moved 14 pixels up and 5.6 to the right.
        const double x = gx + (tx - gx) * t + bow * 0.4, y = gy + (ty - gy) * t - bow;
        const double w0 = 7.0 - 5.5 * (t - 1.0 / n), w1 = 7.0 - 5.5 * t;
        const Rgb wood{0.45, 0.3, 0.16}, tip{0.75, 0.62, 0.4};
        c.stroke(px, py, x, y, w0, w1, mix(wood, tip, t - 1.0 / n), mix(wood, tip, t));
        px = x;
        py = y;
    }
    // The cork grip and the reel.
    c.stroke(gx, gy, gx + (tx - gx) * 0.16, gy + (ty - gy) * 0.16, 9.0, 8.0, {0.62, 0.48, 0.3}, {0.7, 0.55, 0.34});
    // A fifth of the way along the straight line from grip to tip, then shifted right and down so
    // that the reel hangs below the rod.
    const double rx = gx + (tx - gx) * 0.2 + 4.0, ry = gy + (ty - gy) * 0.2 + 5.0;
    c.dot(rx, ry, 6.0, {0.3, 0.32, 0.36});
    c.dot(rx, ry, 2.5, {0.6, 0.62, 0.66});
    c.dot(tx, ty, 1.6, {0.85, 0.2, 0.15});
}

void fishing_float(Canvas& c, engine::Rng&) {
    const double cx = c.w() * 0.5;
    c.stroke(cx, 4.0, cx, c.h() * 0.35, 2.0, 2.0, {0.95, 0.95, 0.9}, {0.95, 0.95, 0.9});  // antenna
    for (int y = int(c.h() * 0.35); y < int(c.h() * 0.95); ++y) {
        const double t = (y - c.h() * 0.35) / (c.h() * 0.6);
        // The body is widest at t = 0.4. From t = 0.8 the min holds the sine at its end, which
        // leaves a thin stem 2 pixels to each side. Those 2 pixels also keep the division in the
        // shading below away from zero.
        const double half = std::sin(std::min(t * 1.25, 1.0) * 3.14159265) * c.w() * 0.22 + 2.0;
        const Rgb col = t < 0.45 ? Rgb{0.9, 0.16, 0.1} : Rgb{0.96, 0.95, 0.9};
        for (int x = int(cx - half); x <= int(cx + half); ++x) {
            const double shade = 0.8 + 0.2 * std::cos((x - cx) / half * 1.4);
            c.set(x, y, {col.r * shade, col.g * shade, col.b * shade});
        }
    }
}

void worm_hook(Canvas& c, engine::Rng& rng) {
    // The hook: a shank down the middle and a barb curling up at the bottom.
    const Rgb steel{0.62, 0.64, 0.68};
    c.stroke(c.w() * 0.5, 1.0, c.w() * 0.5, c.h() * 0.72, 1.6, 1.6, steel, steel);
    for (int k = 0; k < 12; ++k) {
        const double a0 = 3.14159265 * k / 12.0, a1 = 3.14159265 * (k + 1) / 12.0;
        // The circle's centre is one radius left of the shank, so angle 0 meets the shank's lower
        // end. As y grows downwards, the half circle dips below it and comes up on the left.
        const double r = c.w() * 0.18, cx = c.w() * 0.5 - r, cy = c.h() * 0.72;
        c.stroke(cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a1) * r, cy + std::sin(a1) * r, 1.6, 1.6,
                 steel, steel);
    }
    // The worm wound round the shank.
    for (int k = 0; k < 5; ++k) {
        const double y = c.h() * (0.25 + 0.1 * k);
        // The side flips each turn, so a stroke starts on the side where the last one ended, 2% of
        // the height lower, and the five read as one winding body.
        const double side = (k % 2 ? 1.0 : -1.0) * c.w() * 0.16;
        c.stroke(c.w() * 0.5 - side, y, c.w() * 0.5 + side, y + c.h() * 0.08, 3.6, 3.6,
                 {0.78 + rng.randf_range(-0.05, 0.05), 0.42, 0.42}, {0.7, 0.36, 0.38});
    }
}

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "assets/sprayts";
    std::error_code ec;
    // The error code only keeps this call from throwing. A folder that could not be made shows up
    // below as pictures that cannot be written.
    std::filesystem::create_directories(out, ec);
    // The order matters: each picture takes the next seed, 4101 for the first. An entry put in the
    // middle changes the random shapes of those after it, so new ones belong at the end.
    const Picture pictures[] = {
        {"grass.png", 128, 64, [](Canvas& c, engine::Rng& r) { grass(c, r, false); }},
        {"grass2.png", 128, 64, [](Canvas& c, engine::Rng& r) { grass(c, r, true); }},
        {"reeds.png", 64, 128, reeds},
        {"algae.png", 64, 96,
         [](Canvas& c, engine::Rng& r) { strands(c, r, 9, {0.1, 0.3, 0.12}, {0.32, 0.58, 0.24}); }},
        {"lily.png", 64, 64, [](Canvas& c, engine::Rng& r) { lily(c, r, false); }},
        {"lily_flower.png", 64, 64, [](Canvas& c, engine::Rng& r) { lily(c, r, true); }},
        {"arida_cactus.png", 64, 128, cactus},
        {"arida_thorn.png", 64, 64,
         [](Canvas& c, engine::Rng& r) {
             // Four stems fan out from one root at 0.9, 1.35, 1.8 and 2.25 radians, evenly to both
             // sides of upright.
             for (int k = 0; k < 4; ++k) twigs(c, r, c.w() * 0.5, c.h() - 1, c.h() * 0.28, 0.9 + k * 0.45, 3);
         }},
        {"cave_moss.png", 128, 64, moss},
        {"glow_algae.png", 64, 96,
         [](Canvas& c, engine::Rng& r) { strands(c, r, 10, {0.1, 0.45, 0.5}, {0.45, 0.98, 0.9}); }},
        // The line leaves the cast rod at pixel (158, 18); the rod itself is
        // an item picture (item_sprites).
        {"fishing_rod_cast.png", 192, 128, [](Canvas& c, engine::Rng& r) { rod(c, r, 158.0, 18.0, true); }},
        {"fishing_float.png", 32, 96, fishing_float},
        {"worm_on_a_hook.png", 32, 48, worm_hook},
    };
    // A failed write does not stop the remaining pictures, but it makes the exit code 1.
    int failed = 0;
    int64_t seed = 4100;
    for (const Picture& p : pictures) {
        Canvas c(p.w, p.h);
        engine::Rng rng(++seed);
        p.paint(c, rng);
        if (!c.save(out / p.file)) {
            std::fprintf(stderr, "plant_sprites: cannot write %s\n", (out / p.file).string().c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
