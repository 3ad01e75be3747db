// planet_map: the top block of every column of one face (or a square window of
// it) of any planet, one pixel a column, coloured by block and shaded by the
// slope, so generated terrain can be judged by eye.
//
//   planet_map --planet=0 --face=4 [--i0=0 --j0=0 --size=4352] [--threads=6] [--shrink=1] --out=map.png
//
// --shrink=k averages k x k columns into one pixel, for looking at a whole face.
// North (growing j) is up, growing i to the right.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/command_line.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"

namespace {

using Rgb = std::array<int, 3>;

// Water never gets here, because main colours it by depth first. Logs and ores are tested after
// the switch as groups, and a block matched nowhere comes out magenta, so a block type without a
// colour of its own stands out on the map.
Rgb colour_of(BlockId b) {
    switch (b) {
        case Vox::GRASS: return {88, 150, 60};
        case Vox::DIRT: return {120, 86, 58};
        case Vox::STONE: return {128, 128, 128};
        case Vox::SAND: return {222, 206, 150};
        case Vox::COBBLE: return {104, 104, 110};
        case Vox::SNOW: return {240, 244, 250};
        case Vox::RESIN: return {40, 26, 30};
        case Vox::SLAG: return {84, 64, 56};
        case Vox::STONE_BRICK: return {170, 170, 176};
        case Vox::BRICK: return {168, 74, 56};
        case Vox::GLASS: return {170, 220, 230};
        case Vox::LEAVES: return {40, 110, 36};
        case Vox::BIRCH_LEAVES: return {120, 176, 70};
        case Vox::ASPEN_LEAVES: return {150, 170, 60};
        case Vox::SPRUCE_LEAVES: return {26, 80, 52};
        case Vox::BEDROCK: return {30, 30, 30};
        default: break;
    }
    if (Vox::is_log(b)) return {110, 80, 50};
    if (b == Vox::IRON_ORE || b == Vox::COPPER_ORE || b == Vox::GOLD_ORE || b == Vox::DIAMOND_ORE) return {150, 120, 110};
    return {255, 0, 255};
}

// The zeros are also what stays in the map for a chunk the generator gave no result for.
struct Column {
    uint8_t top = 0;    // block id of the highest non-air cell
    // For a water column this is the layer of the water surface, not of the bed, so shores are
    // shaded against the surface.
    uint8_t ground = 0; // its layer
    uint8_t depth = 0;  // water cells above the first solid cell
};

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine cl =
        engine::CommandLine::parse(argc, argv, {"planet", "face", "i0", "j0", "size", "threads", "shrink", "out"});
    cl.warn_unknown("[planet_map]");
    // The numeric options are clamped while still 64 bits wide, so a huge argument ends at the
    // limit instead of wrapping in the cast to int.
    const int planet = int(std::clamp<int64_t>(cl.int_or("planet", 0), 0, PlanetTable::COUNT - 1));
    const int face = int(std::clamp<int64_t>(cl.int_or("face", Geom::FACE_PZ), 0, Geom::FACES - 1));
    const int i0 = int(std::clamp<int64_t>(cl.int_or("i0", 0), 0, Geom::COLS - 1));
    const int j0 = int(std::clamp<int64_t>(cl.int_or("j0", 0), 0, Geom::COLS - 1));
    // The window is square, so the larger of the two origins limits it: with i0 = COLS - 100 and
    // j0 = 0 the size is at most 100. Both origins are below COLS, so the upper limit is at least
    // 1.
    const int size = int(std::clamp<int64_t>(cl.int_or("size", Geom::COLS), 1, Geom::COLS - std::max(i0, j0)));
    const int threads = int(std::clamp<int64_t>(cl.int_or("threads", 6), 1, 64));
    const int shrink = int(std::clamp<int64_t>(cl.int_or("shrink", 1), 1, 64));
    const std::string out = cl.value_or("out", "planet_map.png");

    const PlanetProfile profile = PlanetTable::profile_of(planet);
    Terrain terrain(threads);
    terrain.load_planet(profile, profile.seed);

    const int c0 = i0 / Geom::CHUNK, c1 = (i0 + size - 1) / Geom::CHUNK;
    const int r0 = j0 / Geom::CHUNK, r1 = (j0 + size - 1) / Geom::CHUNK;
    // Sized once before the workers start and not resized after, so they can write their own
    // elements without a lock.
    std::vector<Column> cols(size_t(size) * size_t(size));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            const NoiseSet& ns = terrain.noise(t + 1);
            // Chunk rows are dealt out in turn: with 6 threads and 10 rows, worker 0 takes rows 0
            // and 6, and worker 4 takes just row 4. No two workers fill the same column.
            for (int cj = r0 + t; cj <= r1; cj += threads)
                for (int ci = c0; ci <= c1; ++ci) {
                    const std::optional<GenResult> g = terrain.gen_chunk_data(ns, face, ci, cj);
                    if (!g) continue;
                    for (int lj = 0; lj < Geom::CHUNK; ++lj)
                        for (int lx = 0; lx < Geom::CHUNK; ++lx) {
                            // Position within the window. Chunks on the border reach past it,
                            // which gives negative or too large values that are skipped.
                            const int x = ci * Geom::CHUNK + lx - i0, y = cj * Geom::CHUNK + lj - j0;
                            if (x < 0 || y < 0 || x >= size || y >= size) continue;
                            Column c;
                            // The scan stops at layer 0 even if that is air too, so the index
                            // stays valid.
                            int k = Geom::LAYERS - 1;
                            while (k > 0 && g->data[size_t(Geom::cidx(lx, lj, k))] == Vox::AIR) --k;
                            c.top = g->data[size_t(Geom::cidx(lx, lj, k))];
                            c.ground = uint8_t(k);
                            while (k > 0 && g->data[size_t(Geom::cidx(lx, lj, k))] == Vox::WATER) {
                                --k;
                                ++c.depth;
                            }
                            cols[size_t(y) * size_t(size) + size_t(x)] = c;
                        }
                }
        });
    // Shading reads neighbours that other workers may have filled, so every chunk must be done
    // first.
    for (std::thread& th : pool) th.join();

    std::vector<uint8_t> rgb(size_t(size) * size_t(size) * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Column& c = cols[size_t(y) * size_t(size) + size_t(x)];
            Rgb px;
            if (c.top == Vox::WATER) {
                // Deeper water is darker: depth 12 gives f = 0.5 and the colour (20, 50, 130).
                // From depth 18 on f stays at 0.25.
                const double f = std::clamp(1.0 - c.depth / 24.0, 0.25, 1.0);
                px = {int(40 * f), int(100 * f), int(200 * f + 30)};
            } else {
                px = colour_of(c.top);
                // Light from the north-west: brighter where the ground rises toward it.
                const Column& w = cols[size_t(y) * size_t(size) + size_t(std::max(x - 1, 0))];
                // At the window's edge the neighbour index is clamped to the column itself, which
                // adds no slope on that side.
                const Column& n = cols[size_t(std::min(y + 1, size - 1)) * size_t(size) + size_t(x)];
                const int slope = (int(n.ground) - int(c.ground)) + (int(w.ground) - int(c.ground));
                // At layer 64, a column one layer above both neighbours has slope -2 and f = 1.24,
                // while one layer below both gives 0.76. Each layer of height adds another 0.004.
                const double f = std::clamp(1.0 - slope * 0.12 + (c.ground - 64) * 0.004, 0.45, 1.4);
                for (int& v : px) v = std::clamp(int(v * f), 0, 255);
            }
            // PNG rows run from the top down, so the row is flipped to put growing j upwards.
            uint8_t* o = &rgb[(size_t(size - 1 - y) * size_t(size) + size_t(x)) * 3];
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(px[size_t(k)]);
        }
    // The division drops what does not fill a whole pixel: size 100 with shrink 3 gives 33 pixels
    // and leaves out the last column on the right and the bottom row.
    const int side = size / shrink;
    if (shrink > 1) {
        std::vector<uint8_t> small(size_t(side) * size_t(side) * 3);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int dy = 0; dy < shrink; ++dy)
                        for (int dx = 0; dx < shrink; ++dx)
                            sum += rgb[((size_t(y * shrink + dy) * size_t(size)) + size_t(x * shrink + dx)) * 3 + size_t(k)];
                    small[(size_t(y) * size_t(side) + size_t(x)) * 3 + size_t(k)] = uint8_t(sum / (shrink * shrink));
                }
        rgb.swap(small);
    }
    // A shrink larger than the size leaves no pixels at all, and this is reported like a failed
    // write.
    if (side < 1 || !stbi_write_png(out.c_str(), side, side, 3, rgb.data(), side * 3)) {
        std::fprintf(stderr, "[planet_map] could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("[planet_map] %s: planet %d (%s) face %d, %d x %d columns from (%d, %d)\n", out.c_str(), planet,
                profile.name.c_str(), face, size, size, i0, j0);
    return 0;
}
