// intro_video --out=FILE --font=TTF [--logo=PNG]: renders the intro, 4.5 s at
// 30 frames a second, 960 × 540. Stars drift, a planet of blocks rises from
// below with its day side lit, and the game's name fades in above it, then
// all fades out. With --logo it also writes the menu's logo: the same name,
// 480 × 89, on a clear background.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <stb_truetype.h>

#include "engine/core/command_line.h"
#include "engine/render/image.h"
#include "engine/video/theora_writer.h"

namespace {

constexpr int W = 960, H = 540, FPS = 30;
constexpr double LENGTH = 4.5;
constexpr const char* TITLE = "ЛЮМИВАРДЕН";

struct Rgb {
    double r, g, b;
};

double smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A fixed hash of two whole numbers into 0..1.
double hash01(int64_t a, int64_t b) {
    uint64_t h = uint64_t(a) * 0x9E3779B97F4A7C15ull ^ (uint64_t(b) + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return double(h % 1000003) / 1000003.0;
}

std::vector<uint32_t> utf8_codes(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            out.push_back(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// The title as a coverage mask, W wide.
std::vector<float> title_mask(const std::string& font_path, int& mask_h) {
    mask_h = 110;
    std::vector<float> mask(size_t(W) * size_t(mask_h), 0.0f);
    std::ifstream in(font_path, std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return mask;
    const float scale = stbtt_ScaleForPixelHeight(&font, 84.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const std::vector<uint32_t> codes = utf8_codes(TITLE);
    const float spacing = 10.0f;
    float width = 0.0f;
    for (uint32_t c : codes) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, int(c), &adv, &lsb);
        width += float(adv) * scale + spacing;
    }
    float x = (float(W) - width) * 0.5f;
    const int baseline = int(float(ascent) * scale) + 8;
    for (uint32_t c : codes) {
        int adv = 0, lsb = 0, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&font, int(c), &adv, &lsb);
        stbtt_GetCodepointBitmapBox(&font, int(c), scale, scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        std::vector<unsigned char> glyph(size_t(std::max(gw, 0)) * size_t(std::max(gh, 0)));
        if (gw > 0 && gh > 0) stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, int(c));
        for (int gy = 0; gy < gh; ++gy)
            for (int gx = 0; gx < gw; ++gx) {
                const int px = int(x) + x0 + gx, py = baseline + y0 + gy;
                if (px < 0 || px >= W || py < 0 || py >= mask_h) continue;
                mask[size_t(py) * W + size_t(px)] = std::max(mask[size_t(py) * W + size_t(px)], glyph[size_t(gy) * size_t(gw) + size_t(gx)] / 255.0f);
            }
        x += float(adv) * scale + spacing;
    }
    return mask;
}

// The planet: a sphere seen from the side, its surface painted in square
// blocks of land and sea, lit from the upper left, turning slowly.
Rgb planet_at(double nx, double ny, double nz, double turn) {
    const double lon = std::atan2(nx, nz) + turn, lat = std::asin(std::clamp(ny, -1.0, 1.0));
    const int bi = int(std::floor(lon * 9.0)), bj = int(std::floor(lat * 9.0));
    const double land = hash01(bi / 2, bj / 2) * 0.6 + hash01(bi, bj) * 0.4;
    Rgb c = land > 0.52 ? Rgb{0.32, 0.62, 0.26} : Rgb{0.16, 0.36, 0.68};
    if (land > 0.52 && land < 0.56) c = {0.82, 0.76, 0.50};  // beaches
    if (std::abs(lat) > 1.15) c = {0.92, 0.95, 0.98};         // caps
    // Block edges a touch darker, so the ground reads as blocks.
    const double fu = lon * 9.0 - std::floor(lon * 9.0), fv = lat * 9.0 - std::floor(lat * 9.0);
    const double edge = (fu < 0.06 || fv < 0.06) ? 0.82 : 1.0;
    const double light = std::max(0.0, -0.55 * nx + 0.55 * ny + 0.62 * nz);
    const double k = (0.12 + 0.95 * light) * edge;
    return {c.r * k, c.g * k, c.b * k};
}

// The title fitted into the logo's box with a margin, warm white with a dark
// rim, sampled smoothly from the mask.
void write_logo(const std::vector<float>& mask, int mask_h, const std::string& path) {
    constexpr int LW = 480, LH = 89, MARGIN = 6;
    int x0 = W, x1 = -1, y0 = mask_h, y1 = -1;
    for (int y = 0; y < mask_h; ++y)
        for (int x = 0; x < W; ++x)
            if (mask[size_t(y) * W + size_t(x)] > 0.02f) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < x0) return;
    const double scale = std::max(double(x1 - x0 + 1) / (LW - 2 * MARGIN), double(y1 - y0 + 1) / (LH - 2 * MARGIN));
    const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
    auto cover = [&](double fx, double fy) {
        const double mx = cx + (fx - LW * 0.5) * scale, my = cy + (fy - LH * 0.5) * scale;
        const int ix = int(std::floor(mx)), iy = int(std::floor(my));
        const double tx = mx - ix, ty = my - iy;
        auto at = [&](int x, int y) {
            return x < 0 || x >= W || y < 0 || y >= mask_h ? 0.0 : double(mask[size_t(y) * W + size_t(x)]);
        };
        return (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) + (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
    };
    engine::Image img(LW, LH, engine::ImageFormat::RGBA8);
    const glm::vec3 fill(1.0f, 0.90f, 0.66f), edge(0.10f, 0.16f, 0.30f);
    for (int y = 0; y < LH; ++y)
        for (int x = 0; x < LW; ++x) {
            const double a = cover(x + 0.5, y + 0.5);
            double rim = 0.0;
            for (int k = 0; k < 8; ++k)
                rim = std::max(rim, cover(x + 0.5 + 2.0 * std::cos(k * 0.785), y + 0.5 + 2.0 * std::sin(k * 0.785)));
            const double alpha = std::max(a, rim * 0.85);
            const glm::vec3 c = alpha > 0.0 ? glm::mix(edge, fill, float(a / alpha)) : edge;
            img.set_pixel(x, y, glm::vec4(c, float(alpha)));
        }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!img.save_png(path)) std::fprintf(stderr, "intro_video: cannot write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(argc, argv, {"out", "font", "logo"});
    const std::string out = cl.value_or("out", "intro.ogv");
    int mask_h = 0;
    const std::vector<float> mask = title_mask(cl.value_or("font", "assets/fonts/DejaVuSans.ttf"), mask_h);
    if (const std::optional<std::string> logo = cl.value("logo")) write_logo(mask, mask_h, *logo);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    engine::TheoraWriter writer(W, H, FPS, 40);
    if (!writer.open(out)) {
        std::fprintf(stderr, "intro_video: cannot write %s\n", out.c_str());
        return 1;
    }
    const int frames = int(LENGTH * FPS);
    std::vector<uint8_t> px(size_t(W) * size_t(H) * 4);
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / FPS;
        const double fade = smooth(0.0, 0.6, t) * (1.0 - smooth(LENGTH - 0.7, LENGTH, t));
        const double rise = 1.0 - std::pow(1.0 - smooth(0.0, 3.0, t), 2.0);
        const double cx = W * 0.5, cy = H * (1.25 - 0.45 * rise), radius = H * 0.42;
        const double title = smooth(1.6, 2.6, t);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Rgb c{0.015, 0.02, 0.05 + 0.05 * double(y) / H};
                // Stars on a coarse grid, drifting left.
                const int sx = int(std::floor((x + t * 12.0) / 6.0)), sy = y / 6;
                const double s = hash01(sx, sy);
                if (s > 0.985) {
                    const double tw = 0.6 + 0.4 * std::sin(t * 3.0 + s * 40.0);
                    const double v = (s - 0.985) / 0.015 * tw;
                    c = {c.r + v, c.g + v, c.b + v * 1.1};
                }
                const double dx = (x - cx) / radius, dy = (cy - y) / radius, d2 = dx * dx + dy * dy;
                if (d2 <= 1.0) {
                    c = planet_at(dx, dy, std::sqrt(1.0 - d2), t * 0.25);
                } else {
                    // A thin blue haze around the limb.
                    const double halo = std::exp(-(std::sqrt(d2) - 1.0) * 28.0) * 0.5;
                    c = {c.r + 0.25 * halo, c.g + 0.5 * halo, c.b + 0.9 * halo};
                }
                const int my = y - int(H * 0.16);
                if (my >= 0 && my < mask_h) {
                    const double a = mask[size_t(my) * W + size_t(x)] * title;
                    c = {c.r + (1.0 - c.r) * a, c.g + (0.93 - c.g) * a, c.b + (0.78 - c.b) * a};
                }
                uint8_t* p = &px[(size_t(y) * W + size_t(x)) * 4];
                p[0] = uint8_t(std::clamp(c.r * fade, 0.0, 1.0) * 255.0);
                p[1] = uint8_t(std::clamp(c.g * fade, 0.0, 1.0) * 255.0);
                p[2] = uint8_t(std::clamp(c.b * fade, 0.0, 1.0) * 255.0);
                p[3] = 255;
            }
        if (!writer.add_frame(px)) {
            std::fprintf(stderr, "intro_video: encoding failed at frame %d\n", f);
            return 1;
        }
    }
    if (!writer.close()) {
        std::fprintf(stderr, "intro_video: cannot finish %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "intro_video: %d frames into %s\n", frames, out.c_str());
    return 0;
}
