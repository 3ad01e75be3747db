/*
 * Loads a PNG into a shared texture; an empty image becomes a placeholder, with the caller's
 * filter overridden by Nearest.
 */
#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::load_png(const std::filesystem::path& path, TextureOptions options) {
    Image img = Image::load_png(path);
    if (img.empty()) {
        img = Image::placeholder();
        options.filter = TextureFilter::Nearest;
    }
    return std::make_shared<Texture>(std::move(img), options);
}

}  // namespace engine
