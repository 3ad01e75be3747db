/*
 * Keeps an image as one flat byte array, with pixel (x, y) starting at byte (y * width + x) * 4.
 * get_pixel and set_pixel convert between bytes and floats, while blit moves the bytes as they
 * are, alpha included, without blending. load() reads a file and passes its bytes to decode(),
 * which has stb_image unpack them and copies the result.
 */
#include "engine/image/image.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <stb_image.h>

#include "engine/files/json_file.h"

namespace engine {

namespace {

uint8_t to_byte(float v) {
    // The negated test matters: every comparison with NaN is false, so v <= 0 would let NaN
    // through to lround.
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return uint8_t(std::lround(v * 255.0f));
}

}  // namespace

PixelImage::PixelImage(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    // Each factor is widened first: 30000 by 30000 pixels need 3.6 billion bytes, more than an int
    // holds.
    _bytes.assign(size_t(width) * size_t(height) * 4, 0);
}

Rgba PixelImage::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const uint8_t* p = &_bytes[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void PixelImage::set_pixel(int x, int y, Rgba color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_bytes[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    p[0] = to_byte(color.r);
    p[1] = to_byte(color.g);
    p[2] = to_byte(color.b);
    p[3] = to_byte(color.a);
}

void PixelImage::blit(const PixelImage& src, int src_x, int src_y, int w, int h, int dst_x, int dst_y) {
    for (int dy = 0; dy < h; ++dy) {
        const int sy = src_y + dy, ty = dst_y + dy;
        if (sy < 0 || sy >= src._height || ty < 0 || ty >= _height) continue;
        for (int dx = 0; dx < w; ++dx) {
            const int sx = src_x + dx, tx = dst_x + dx;
            if (sx < 0 || sx >= src._width || tx < 0 || tx >= _width) continue;
            const uint8_t* s = &src._bytes[(size_t(sy) * size_t(src._width) + size_t(sx)) * 4];
            std::copy(s, s + 4, &_bytes[(size_t(ty) * size_t(_width) + size_t(tx)) * 4]);
        }
    }
}

std::optional<PixelImage> PixelImage::decode(std::string_view file_bytes) {
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (file_bytes.empty() || file_bytes.size() > size_t(INT_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the decoder return RGBA whatever the file holds, so its buffer
    // has w * h * 4 bytes, the size of out._bytes.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file_bytes.data()),
                                            int(file_bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    PixelImage out(w, h);
    if (!out.empty()) std::copy(pixels, pixels + out._bytes.size(), out._bytes.begin());
    stbi_image_free(pixels);
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<PixelImage> PixelImage::load(const std::filesystem::path& path) {
    // Read the bytes ourselves: the decoder's own file opening would go
    // through a narrow C path, while std::filesystem keeps UTF-8 names intact.
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

}  // namespace engine
