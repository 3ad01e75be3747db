/*
 * Pixels live in one of two row-major buffers, bytes for RGBA8 or floats for RF, and the format
 * decides which one is filled. Files come in through decode_png and from_rgba8, which checks the
 * buffer length against the dimensions, and go out through save_png, which converts to RGBA8
 * first. Format conversion is a full-size blit that falls back to get_pixel and set_pixel, so
 * those two define how the formats map to each other. Resizing precomputes weights per output
 * column and row, then filters in two passes through a float buffer.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"

namespace engine {

namespace {

// Rounds to nearest after clamping, so 0.5 becomes 128 and a byte read by get_pixel as p / 255 is
// written back unchanged.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// One-dimensional resampling weights, shared by both filters: for each output
// sample the first input index and its weights (normalised to sum 1).
struct Taps {
    // May be negative, and first + w.size() may pass the input's end; whoever applies the taps
    // must clamp the index.
    int first = 0;
    std::vector<float> w;
};

float lanczos3(float x) {
    x = std::fabs(x);
    // The formula below is 0 / 0 at x = 0, where its limit is 1.
    if (x < 1e-6f) return 1.0f;
    if (x >= 3.0f) return 0.0f;
    const float pi = 3.14159265358979f;
    return 3.0f * std::sin(pi * x) * std::sin(pi * x / 3.0f) / (pi * pi * x * x);
}

std::vector<Taps> make_taps(int in_n, int out_n, ResizeFilter filter) {
    std::vector<Taps> taps(static_cast<size_t>(out_n));
    const float scale = float(in_n) / float(out_n);
    // When shrinking, widen the kernel so every input pixel contributes.
    const float support_scale = std::max(1.0f, scale);
    // Kernel reach in input pixels: 3 lobes for Lanczos, 1 for the bilinear tent, stretched when
    // shrinking.
    const float radius = (filter == ResizeFilter::Lanczos ? 3.0f : 1.0f) * support_scale;
    for (int o = 0; o < out_n; ++o) {
        // Maps pixel centres, not corners. Shrinking 4 to 2 gives scale 2, so output 0 is centred
        // at 0.5, halfway between inputs 0 and 1.
        const float centre = (float(o) + 0.5f) * scale - 0.5f;
        // The + 1 drops a sample exactly on the left edge, where the kernel is zero. For 4 to 2
        // bilinear, output 0 takes inputs -1 to 2 with weights 0.25, 0.75, 0.75, 0.25, normalised
        // to 0.125, 0.375, 0.375, 0.125.
        const int lo = int(std::floor(centre - radius)) + 1;
        const int hi = int(std::floor(centre + radius));
        Taps& t = taps[size_t(o)];
        t.first = lo;
        float sum = 0.0f;
        for (int i = lo; i <= hi; ++i) {
            const float d = (float(i) - centre) / support_scale;
            const float w = filter == ResizeFilter::Lanczos ? lanczos3(d) : std::max(0.0f, 1.0f - std::fabs(d));
            t.w.push_back(w);
            sum += w;
        }
        // Without normalising, flat areas would change brightness, as the raw weights sum to about
        // support_scale.
        if (std::fabs(sum) > 1e-8f)
            for (float& w : t.w) w /= sum;
    }
    return taps;
}

}  // namespace

Image::Image(int width, int height, ImageFormat format) : _format(format) {
    // Leaves a 0 x 0 image with no buffer, though the requested format is kept.
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    if (format == ImageFormat::RGBA8) _rgba8.assign(size_t(width) * size_t(height) * 4, 0);
    else _rf.assign(size_t(width) * size_t(height), 0.0f);
}

Image Image::from_rgba8(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return {};
    Image img;
    img._width = width;
    img._height = height;
    // The default format is already RGBA8, so only the size and the buffer need setting.
    img._rgba8 = std::move(rgba);
    return img;
}

Image Image::decode_png(const unsigned char* bytes, size_t size) {
    // The 1 GiB cap also keeps the cast of size to int in range.
    if (!bytes || size == 0 || size > size_t(1) << 30) return {};
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand to RGBA whatever the file holds; n only receives the
    // file's own channel count.
    unsigned char* px = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
    if (!px) return {};
    std::vector<uint8_t> data(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return from_rgba8(w, h, std::move(data));
}

Image Image::load_png(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) {
        log_warn(strf("[render] image not found: %s", path_to_utf8(path).c_str()));
        return {};
    }
    Image img = decode_png(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    if (img.empty()) log_warn(strf("[render] not a readable image: %s", path_to_utf8(path).c_str()));
    return img;
}

Image Image::placeholder() {
    Image img(2, 2, ImageFormat::RGBA8);
    img.set_pixel(0, 0, {1, 0, 1, 1});
    img.set_pixel(1, 1, {1, 0, 1, 1});
    img.set_pixel(1, 0, {0, 0, 0, 1});
    img.set_pixel(0, 1, {0, 0, 0, 1});
    return img;
}

bool Image::save_png(const std::filesystem::path& path) const {
    if (empty()) return false;
    const Image src = _format == ImageFormat::RGBA8 ? *this : converted(ImageFormat::RGBA8);
    // The error code keeps create_directories from throwing; if the folder could not be made, the
    // write below fails and returns false.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path_to_utf8(path).c_str(), _width, _height, 4, src._rgba8.data(), _width * 4) != 0;
}

glm::vec4 Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return glm::vec4(0.0f);
    const size_t i = size_t(y) * size_t(_width) + size_t(x);
    if (_format == ImageFormat::RF) return {_rf[i], _rf[i], _rf[i], 1.0f};
    const uint8_t* p = &_rgba8[i * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::set_pixel(int x, int y, const glm::vec4& v) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const size_t i = size_t(y) * size_t(_width) + size_t(x);
    if (_format == ImageFormat::RF) {
        _rf[i] = v.r;
        return;
    }
    uint8_t* p = &_rgba8[i * 4];
    p[0] = to_byte(v.r);
    p[1] = to_byte(v.g);
    p[2] = to_byte(v.b);
    p[3] = to_byte(v.a);
}

void Image::fill(const glm::vec4& v) {
    if (_format == ImageFormat::RF) {
        std::fill(_rf.begin(), _rf.end(), v.r);
        return;
    }
    const uint8_t px[4] = {to_byte(v.r), to_byte(v.g), to_byte(v.b), to_byte(v.a)};
    for (size_t i = 0; i < _rgba8.size(); i += 4) std::copy_n(px, 4, &_rgba8[i]);
}

void Image::blit_rect(const Image& src, glm::ivec2 src_pos, glm::ivec2 src_size, glm::ivec2 dst_pos) {
    // Clip the rectangle against the source, then the destination.
    int sx = src_pos.x, sy = src_pos.y, w = src_size.x, h = src_size.y, dx = dst_pos.x, dy = dst_pos.y;
    // A negative source start shortens the rectangle and moves the target by the same amount: sx =
    // -2, w = 5, dx = 0 becomes sx = 0, w = 3, dx = 2.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    // This can only raise sx and sy, so the source clip above still holds.
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    // The far edges come last because they depend on the final start positions.
    w = std::min({w, src._width - sx, _width - dx});
    h = std::min({h, src._height - sy, _height - dy});
    if (w <= 0 || h <= 0) return;
    const bool same = src._format == _format;
    for (int y = 0; y < h; ++y) {
        if (same && _format == ImageFormat::RGBA8) {
            std::copy_n(&src._rgba8[(size_t(sy + y) * size_t(src._width) + size_t(sx)) * 4], size_t(w) * 4,
                        &_rgba8[(size_t(dy + y) * size_t(_width) + size_t(dx)) * 4]);
        } else if (same) {
            std::copy_n(&src._rf[size_t(sy + y) * size_t(src._width) + size_t(sx)], size_t(w),
                        &_rf[size_t(dy + y) * size_t(_width) + size_t(dx)]);
        } else {
            // Converts per pixel: RF becomes opaque grey clamped to 0..1, and RGBA8 keeps just its
            // red channel.
            for (int x = 0; x < w; ++x) set_pixel(dx + x, dy + y, src.get_pixel(sx + x, sy + y));
        }
    }
}

Image Image::converted(ImageFormat format) const {
    if (format == _format || empty()) return *this;
    Image out(_width, _height, format);
    out.blit_rect(*this, {0, 0}, size(), {0, 0});
    return out;
}

Image Image::resized(int width, int height, ResizeFilter filter) const {
    if (empty() || width <= 0 || height <= 0) return {};
    if (width == _width && height == _height) return *this;
    const int channels = _format == ImageFormat::RGBA8 ? 4 : 1;
    // Coordinates past the border repeat the edge pixel, which is what lets the taps run outside
    // the image.
    auto read = [&](int x, int y, int c) -> float {
        x = std::clamp(x, 0, _width - 1);
        y = std::clamp(y, 0, _height - 1);
        const size_t i = size_t(y) * size_t(_width) + size_t(x);
        return channels == 4 ? float(_rgba8[i * 4 + size_t(c)]) / 255.0f : _rf[i];
    };
    // Separable: rows first into a float buffer, then columns.
    const std::vector<Taps> tx = make_taps(_width, width, filter);
    const std::vector<Taps> ty = make_taps(_height, height, filter);
    // New width by old height. Values stay unrounded and unclamped here, so Lanczos overshoot from
    // the first pass still counts in the second.
    std::vector<float> mid(size_t(width) * size_t(_height) * size_t(channels));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                float acc = 0.0f;
                const Taps& t = tx[size_t(x)];
                for (size_t k = 0; k < t.w.size(); ++k) acc += t.w[k] * read(t.first + int(k), y, c);
                mid[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)] = acc;
            }
    Image out(width, height, _format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                float acc = 0.0f;
                const Taps& t = ty[size_t(y)];
                for (size_t k = 0; k < t.w.size(); ++k) {
                    const int sy = std::clamp(t.first + int(k), 0, _height - 1);
                    acc += t.w[k] * mid[(size_t(sy) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)];
                }
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                // RGBA8 is clamped and rounded once, at the end; RF is stored as it is, so Lanczos
                // can leave values slightly outside the input's range.
                if (channels == 4) out._rgba8[i * 4 + size_t(c)] = to_byte(acc);
                else out._rf[i] = acc;
            }
    return out;
}

}  // namespace engine
