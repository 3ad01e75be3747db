#include "planet/terrain_columns.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "planet/column_noise.h"
#include "planet/derelict_area.h"
#include "planet/geom.h"
#include "planet/ground_stamp.h"
#include "planet/terrain.h"

namespace {

// Writes a layout's cells over a column's ground: -1 keeps the generated
// block, anything else (air included) replaces it; layer 0 stays bedrock.
template <typename CellFn>
void stamp(uint8_t* column, int ground, int layers, CellFn cell) {
    for (int a = 0; a < layers; ++a) {
        const BlockId b = cell(a);
        if (b < 0) continue;
        const int y = ground + a;
        if (y >= 1 && y < Geom::LAYERS) column[y] = uint8_t(b);
    }
}

}  // namespace

int TerrainColumns::fill(const Terrain& terrain, const NoiseSet& ns, uint8_t* data, const ChunkKey& key) {
    const PlanetProfile& profile = terrain.profile();
    const int sea = profile.sea_layer();
    const BlockId shore = profile.shore;
    const bool halls = profile.cave_lakes;
    const DerelictArea* derelict = terrain.derelict();
    const GroundStamp* town = terrain.town() && terrain.town()->face() == key.face ? terrain.town() : nullptr;
    const GroundStamp* tutorial =
        terrain.tutorial() && terrain.tutorial()->face() == key.face ? terrain.tutorial() : nullptr;
    int min_y = Geom::LAYERS - 1;
    // The hall threshold of each layer, worked out once a chunk.
    double hall_limit[Geom::LAYERS];
    for (int y = 0; y < Geom::LAYERS; ++y) hall_limit[y] = Terrain::hall_threshold(y);

    // The warped coordinates of the chunk's column centres, each row's and
    // column's worked out once.
    double warp_i[Geom::CHUNK], warp_j[Geom::CHUNK];
    for (int l = 0; l < Geom::CHUNK; ++l) {
        warp_i[l] = Geom::warp(Geom::col_to_unit(key.ci * Geom::CHUNK + l + 0.5));
        warp_j[l] = Geom::warp(Geom::col_to_unit(key.cj * Geom::CHUNK + l + 0.5));
    }

    for (int lj = 0; lj < Geom::CHUNK; ++lj)
        for (int lx = 0; lx < Geom::CHUNK; ++lx) {
            const int gi = key.ci * Geom::CHUNK + lx;
            const int gj = key.cj * Geom::CHUNK + lj;
            const glm::dvec3 dir = Geom::warped_direction(key.face, warp_i[lx], warp_j[lj]);
            int h = terrain.height(ns, dir);

            const std::optional<CityLocal> cl = terrain.city_local(dir);
            if (cl) h = terrain.city_platform(*cl, h);
            const std::optional<glm::dvec2> dl = derelict ? derelict->local(dir) : std::nullopt;
            if (dl) h = derelict->platform(*dl, h);
            const glm::ivec2 tl = town ? town->local_of(key.face, gi, gj) : GroundStamp::OUT;
            const bool in_spawn_town = tl != GroundStamp::OUT;
            if (in_spawn_town) h = town->height_at(tl.x, tl.y, h);
            const glm::ivec2 ul = tutorial ? tutorial->local_of(key.face, gi, gj) : GroundStamp::OUT;
            const bool in_ground = ul != GroundStamp::OUT;
            if (in_ground) h = tutorial->height_at(ul.x, ul.y, h);

            const bool in_city = cl.has_value();
            const bool in_town = in_spawn_town || in_ground;  // the training ground counts as town
            const bool keep_open = in_city || in_town;        // no sea over built ground
            const bool carve = !in_city && !dl && !in_town;
            const bool beach = sea >= 0 && h <= sea + 2 && !keep_open;

            const Biome biome = terrain.biome_at(ns, dir, h);
            const BlockId top = in_city ? Vox::DIRT : biome.surface;
            const BlockId under = in_city ? Vox::DIRT : biome.sub;

            uint8_t* column = data + Geom::cidx(lx, lj, 0);
            const int last = std::min(std::max(h, sea), Geom::LAYERS - 1);
            // Every cell of 1..h is solid before carving, so the cave noise is
            // wanted on all of them and the hall noise on its band (each only
            // where it may pass its threshold: it is compared with nothing else).
            double cave[Geom::LAYERS];
            double hall[Geom::LAYERS];
            const int carve_top = std::min(h, Geom::LAYERS - 1);
            const int hall_top = std::min(h - Terrain::HALL_ROOF, Geom::LAYERS - 1);
            // Outside `reach` neither noise can pass its threshold.
            ColumnNoise::LayerSpan reach;
            if (carve) {
                reach = ns.c_column.sample_above(dir, 1, carve_top, Terrain::CAVE_THRESHOLD, cave + 1);
                if (halls) {
                    const ColumnNoise::LayerSpan h_reach =
                        ns.v_column.sample_above(dir, Terrain::HALL_FLOOR, hall_top, hall_limit + Terrain::HALL_FLOOR,
                                                 hall + Terrain::HALL_FLOOR);
                    reach.first = std::min(reach.first, h_reach.first);
                    reach.last = std::max(reach.last, h_reach.last);
                }
            }
            // Caves change with depth: sampled at the layer's own radius.
            const auto carved_at = [&](int y) {
                return cave[y] > Terrain::CAVE_THRESHOLD ||
                       (halls && y >= Terrain::HALL_FLOOR && y <= h - Terrain::HALL_ROOF && hall[y] > hall_limit[y]);
            };
            // A layer's block: the fill, then carving and flooding.
            const auto layer_block = [&](int y) {
                BlockId b;
                if (y == 0) b = Vox::BEDROCK;
                else if (y > h) b = keep_open ? Vox::AIR : Vox::WATER;
                else if (y == h) b = beach ? shore : top;
                else if (y >= h - 3) b = beach ? shore : under;
                else b = Vox::STONE;

                if (carve && b != Vox::AIR && b != Vox::WATER && y >= 1 && y <= h && carved_at(y))
                    b = halls && y <= Terrain::LAKE_LEVEL ? Vox::WATER : Vox::AIR;
                // Caves under the sea are flooded.
                if (b == Vox::AIR && sea >= 0 && y >= 1 && y <= sea && !keep_open) b = Vox::WATER;
                return b;
            };
            const auto put = [&](int y) {
                const BlockId b = layer_block(y);
                if (b != Vox::AIR) {
                    column[y] = uint8_t(b);
                    min_y = std::min(min_y, y);
                }
            };
            // Layers 1..stone_top are stone before carving, most of a column:
            // laid at once, then only the cells that may be carved are looked
            // at again. (Bedrock is written under them first, so they lower
            // min_y no more.)
            const int stone_top = std::min(h - 4, last);
            if (last >= 0) put(0);
            if (stone_top >= 1) {
                std::memset(column + 1, Vox::STONE, size_t(stone_top));
                if (carve)
                    for (int y = std::max(reach.first, 1); y <= std::min(reach.last, stone_top); ++y)
                        if (carved_at(y)) column[y] = uint8_t(layer_block(y));
            }
            for (int y = std::max(stone_top, 0) + 1; y <= last; ++y) put(y);

            if (cl) stamp(column, h, City::STAMP_LAYERS, [&](int a) { return terrain.city_block_at(*cl, a); });
            if (in_spawn_town && town->inside(tl.x, tl.y))
                stamp(column, h, town->layers(), [&](int a) { return town->cell(tl.x, tl.y, a); });
            if (in_ground && tutorial->inside(ul.x, ul.y))
                stamp(column, h, tutorial->layers(), [&](int a) { return tutorial->cell(ul.x, ul.y, a); });
        }
    return min_y;
}

int TerrainColumns::top_layer(const uint8_t* data) {
    int top = 0;
    for (int c = 0; c < Geom::CHUNK * Geom::CHUNK; ++c) {
        const uint8_t* column = data + c * Geom::LAYERS;
        for (int y = Geom::LAYERS - 1; y > top; --y)
            if (column[y] != Vox::AIR) {
                top = y;
                break;
            }
    }
    return top;
}
