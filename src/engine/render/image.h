#pragma once
// A CPU-side picture: RGBA8 (colour) or one 32-bit float per pixel (masks,
// height fields). Pixels are addressed top row first. Every operation that can
// fail returns an empty image or false; nothing throws.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

enum class ImageFormat { RGBA8, RF };
enum class ResizeFilter { Bilinear, Lanczos };

class Image {
public:
    Image() = default;
    Image(int width, int height, ImageFormat format);

    // Empty image (and a warning) when the file is missing or not a PNG.
    static Image load_png(const std::filesystem::path& path);
    // Empty image when the bytes are not a PNG.
    static Image decode_png(const unsigned char* bytes, size_t size);
    // A 2 x 2 magenta and black checker: what a missing texture shows.
    static Image placeholder();
    // RGBA8 rows, top first, 4 bytes a pixel.
    static Image from_rgba8(int width, int height, std::vector<uint8_t> rgba);

    bool save_png(const std::filesystem::path& path) const;

    bool empty() const { return _width <= 0 || _height <= 0; }
    int width() const { return _width; }
    int height() const { return _height; }
    glm::ivec2 size() const { return {_width, _height}; }
    ImageFormat format() const { return _format; }

    // Channels in 0..1 for RGBA8; RF reads (v, v, v, 1) and writes red only.
    // Out-of-range coordinates read zero and write nothing.
    glm::vec4 get_pixel(int x, int y) const;
    void set_pixel(int x, int y, const glm::vec4& value);
    void fill(const glm::vec4& value);

    // Copies a src_size rectangle at src_pos of src to dst_pos, clipped to both
    // images; the formats are converted as needed.
    void blit_rect(const Image& src, glm::ivec2 src_pos, glm::ivec2 src_size, glm::ivec2 dst_pos);
    Image converted(ImageFormat format) const;
    Image resized(int width, int height, ResizeFilter filter) const;

    const std::vector<uint8_t>& rgba8() const { return _rgba8; }
    const std::vector<float>& rf() const { return _rf; }
    std::vector<uint8_t>& rgba8_mut() { return _rgba8; }
    std::vector<float>& rf_mut() { return _rf; }

private:
    int _width = 0;
    int _height = 0;
    ImageFormat _format = ImageFormat::RGBA8;
    std::vector<uint8_t> _rgba8;
    std::vector<float> _rf;
};

}  // namespace engine
