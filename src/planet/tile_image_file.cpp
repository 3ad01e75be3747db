/*
 * Decodes an image and samples it onto one atlas tile. place reads the file and passes its bytes
 * to place_bytes, which checks the tile number, the data and the dimensions before decoding. The
 * canvas is written only after decoding has succeeded, so any failure leaves the painted tile
 * whole.
 */
#include "planet/tile_image_file.h"

#include <climits>
#include <filesystem>

#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"

bool TileImageFile::place(AtlasCanvas& canvas, int tile, std::string_view relative) {
    const std::filesystem::path path = engine::resource_path(relative);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing; a directory is
    // turned away here as well.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::optional<std::string> bytes = engine::read_file(path);
    if (!bytes) {
        engine::log_warn(engine::strf("[atlas] cannot read %s; keeping the painted tile %d",
                                      engine::path_to_utf8(path).c_str(), tile));
        return false;
    }
    return place_bytes(canvas, tile, *bytes, relative);
}

bool TileImageFile::place_bytes(AtlasCanvas& canvas, int tile, std::string_view bytes, std::string_view label) {
    const std::string name(label);
    // stb_image takes the length as an int, so a larger buffer must be refused before the cast
    // below.
    if (tile < 0 || tile >= AtlasCanvas::TILES || bytes.empty() || bytes.size() > size_t(INT_MAX)) {
        engine::log_warn(engine::strf("[atlas] %s is not an image; keeping the painted tile %d", name.c_str(), tile));
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    // This reads just the image's header, so the size limit applies before memory for the pixels
    // is allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0) {
        engine::log_warn(engine::strf("[atlas] %s is not an image; keeping the painted tile %d", name.c_str(), tile));
        return false;
    }
    if (w > MAX_SIDE_PX || h > MAX_SIDE_PX) {
        engine::log_warn(engine::strf("[atlas] %s is %d x %d pixels, too large for a tile; keeping the painted tile %d",
                                      name.c_str(), w, h, tile));
        return false;
    }
    // The final 4 forces RGBA output. channels still receives the file's own count, so it must not
    // be used as the pixel stride.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        engine::log_warn(engine::strf("[atlas] cannot decode %s (%s); keeping the painted tile %d", name.c_str(),
                                      stbi_failure_reason(), tile));
        return false;
    }
    constexpr int N = AtlasCanvas::TILE_PX;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Nearest neighbour: the source pixel whose span holds this
            // pixel's left/top edge; an image of the tile's size maps 1:1.
            const int sx = x * w / N;
            const int sy = y * h / N;
            const stbi_uc* p = pixels + (size_t(sy) * size_t(w) + size_t(sx)) * 4;
            canvas.set(tile, x, y, {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0});
        }
    }
    stbi_image_free(pixels);
    return true;
}
