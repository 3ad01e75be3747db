// Writes the block atlas, painted exactly as the game paints it (with the tile
// images of the resource folder when present), to a PNG file.
//
//   atlas_png [--out=atlas.png] [--scale=4]
//
// --scale enlarges every pixel to a square for viewing; 1 writes the atlas as is.
#include <cstdio>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/command_line.h"
#include "planet/rgba_image.h"
#include "planet/vox.h"

int main(int argc, char** argv) {
    const engine::CommandLine cmd = engine::CommandLine::parse(argc, argv, {"out", "scale"});
    cmd.warn_unknown("atlas_png");
    const std::string out = cmd.value_or("out", "atlas.png");
    const int scale = int(cmd.int_or("scale", 4));
    if (scale < 1 || scale > 64) {
        std::fprintf(stderr, "atlas_png: --scale must be 1..64\n");
        return 2;
    }
    const RgbaImage atlas = Vox::build_atlas();
    const int w = atlas.width * scale, h = atlas.height * scale;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] =
                    atlas.rgba[(size_t(y / scale) * size_t(atlas.width) + size_t(x / scale)) * 4 + size_t(k)];
    if (!stbi_write_png(out.c_str(), w, h, 4, px.data(), w * 4)) {
        std::fprintf(stderr, "atlas_png: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("atlas_png: wrote %s (%d x %d)\n", out.c_str(), w, h);
    return 0;
}
