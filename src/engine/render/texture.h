#pragma once
// A texture made from an image. The GPU copy is made on first use and updated
// in place when the image changes (version bump); the null backend only reads
// the CPU image.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/image.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };

struct TextureOptions {
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = false;
    bool repeat = true;
    // The texels are sRGB colours, decoded to linear when a 3D surface or a
    // sky samples them. False for data (heights, masks, coverage), which is
    // read as it is. Float images are always data. The 2D canvas draws in
    // sRGB and always reads texels as they are.
    bool srgb = true;
    // RGBA8 texels that are all white with the coverage in alpha (a glyph
    // atlas): the GPU copy keeps the alpha alone, a quarter of the bytes, and
    // reads back white with that alpha.
    bool white_coverage = false;
};

class Texture {
public:
    Texture() = default;
    explicit Texture(Image image, TextureOptions options = {}) : _image(std::move(image)), _options(options) {}

    // The magenta checker (and a warning) when the file is missing or broken.
    static std::shared_ptr<Texture> load_png(const std::filesystem::path& path, TextureOptions options = {});

    const Image& image() const { return _image; }
    const TextureOptions& options() const { return _options; }
    int width() const { return _image.width(); }
    int height() const { return _image.height(); }

    // Replaces the pixels; a same-sized image is uploaded in place.
    void update(Image image) {
        _image = std::move(image);
        ++_version;
    }
    // Changes the pixels where they are: an image drawn into bit by bit (a
    // glyph atlas) needs no second copy of its own to hand to update().
    template <class Change>
    void edit(Change&& change) {
        change(_image);
        ++_version;
    }
    void set_options(TextureOptions options) {
        _options = options;
        ++_version;
    }
    uint64_t version() const { return _version; }

private:
    Image _image;
    TextureOptions _options;
    uint64_t _version = 1;
};

}  // namespace engine
