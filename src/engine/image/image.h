#pragma once
// PixelImage: an RGBA image in memory, 8 bits a channel, rows from the top.
// (The renderer has its own Image for GPU uploads; one program links both, so
// the two need different names.) Decoding lives here so that callers never
// touch the decoder library; nothing here needs a GPU, so headless programs
// can load and paint images too.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A colour with channels in 0..1.
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    bool operator==(const Rgba&) const = default;
};

class PixelImage {
public:
    PixelImage() = default;
    // Fully transparent.
    PixelImage(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }

    // Outside the image: transparent black.
    Rgba get_pixel(int x, int y) const;
    // Outside the image: ignored. Channels are clamped to 0..1.
    void set_pixel(int x, int y, Rgba color);
    // Copies a rectangle of src to (dst_x, dst_y); parts outside either image are skipped.
    void blit(const PixelImage& src, int src_x, int src_y, int w, int h, int dst_x, int dst_y);

    // Row-major RGBA bytes, width * height * 4 of them.
    const std::vector<uint8_t>& bytes() const { return _bytes; }

    // A PNG (or any format the decoder knows) held in memory; nullopt when
    // the bytes are not a readable image.
    static std::optional<PixelImage> decode(std::string_view file_bytes);
    // nullopt for a missing or unreadable file.
    static std::optional<PixelImage> load(const std::filesystem::path& path);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _bytes;
};

}  // namespace engine
