/*
 * Places at most one stump or fallen log in a chunk whose ground is already filled. stump_spots
 * derives the record from the profile and the seed alone, and add_stumps then tests it against
 * height, biome, reserved columns and the blocks present. A record therefore does not prove that
 * wood was placed.
 */
#include "planet/terrain_stumps.h"

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/terrain_trees.h"

int64_t TerrainStumps::stump_seed(const ChunkKey& key, int64_t world_seed) {
    return int64_t(engine::hash_ints({key.face, key.ci, key.cj})) * 37 + world_seed + 7711;
}

std::vector<StumpSpot> TerrainStumps::stump_spots(const Terrain& terrain, const ChunkKey& key) {
    if (terrain.profile().trees <= 0 || !terrain.profile().biomes) return {};
    engine::Rng rng(stump_seed(key, terrain.world_seed()));
    if (rng.randf() > STUMP_CHANCE) return {};
    StumpSpot s;
    // Both shapes' fields are drawn whatever fallen says, so the draw order is the same for each
    // record.
    s.lx = int(rng.randi_range(3, 12));
    s.lj = int(rng.randi_range(3, 12));
    s.fallen = rng.randf() < 0.45;
    s.along_i = rng.randf() < 0.5;
    s.length = int(rng.randi_range(3, 4));
    s.tall = int(rng.randi_range(1, 2));
    return {s};
}

void TerrainStumps::add_stumps(const Terrain& terrain, const NoiseSet& ns, uint8_t* data, const ChunkKey& key) {
    const int s = terrain.profile().sea_or_zero();
    for (const StumpSpot& spot : stump_spots(terrain, key)) {
        const int gi = key.ci * Geom::CHUNK + spot.lx, gj = key.cj * Geom::CHUNK + spot.lj;
        const glm::dvec3 dir = Geom::direction(key.face, gi + 0.5, gj + 0.5);
        const int h = terrain.height(ns, dir);
        if (h <= s + 1 || h > 122) continue;
        const Biome bio = terrain.biome_at(ns, dir, h);
        if (bio.trees < 0.5 || bio.surface != Vox::GRASS) continue;
        if (terrain.column_reserved(key.face, gi, gj, dir)) continue;
        // The computed height may no longer be grass in the block data, for instance where the
        // ground was carved.
        if (data[Geom::cidx(spot.lx, spot.lj, h)] != Vox::GRASS) continue;
        const BlockId wood = TerrainTrees::tree_species(terrain, key.face, gi, gj, bio.name);
        if (!spot.fallen) {
            for (int y = h + 1; y <= h + spot.tall && y < Geom::LAYERS; ++y) {
                uint8_t& cell = data[Geom::cidx(spot.lx, spot.lj, y)];
                if (cell == Vox::AIR) cell = uint8_t(wood);
            }
            continue;
        }
        // Every cell of the log lies at the spot's own height.
        const BlockId lying = Vox::log_along(wood, spot.along_i ? 1 : 2);
        // The farthest cell is 12 + 3 = 15, still in the chunk.
        for (int k = 0; k < spot.length; ++k) {
            const int x = spot.along_i ? spot.lx + k : spot.lx;
            const int z = spot.along_i ? spot.lj : spot.lj + k;
            if (x >= Geom::CHUNK || z >= Geom::CHUNK || h + 1 >= Geom::LAYERS) break;
            // Stopping at the first cell without grass below or air above shortens the log instead
            // of leaving a gap or a floating piece.
            if (data[Geom::cidx(x, z, h)] != Vox::GRASS || data[Geom::cidx(x, z, h + 1)] != Vox::AIR) break;
            data[Geom::cidx(x, z, h + 1)] = uint8_t(lying);
        }
    }
}
