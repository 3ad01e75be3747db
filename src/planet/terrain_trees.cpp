/*
 * Grows the trees of one chunk into its block array, after the ground has been filled. add_trees
 * draws candidate columns, rejects unsuitable ones, asks tree_species for the wood and hands over
 * to one of two growers, which set a trunk and then a crown. One generator runs through positions,
 * density rolls and crowns, so an extra draw anywhere changes all later trees of the chunk.
 * tree_species uses hashes instead and consumes nothing from it, which lets other code ask for the
 * species of any column.
 */
#include "planet/terrain_trees.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/hash.h"
#include "engine/core/int_math.h"
#include "planet/geom.h"
#include "planet/terrain.h"

namespace {

int draw(engine::Rng& rng, int lo, int hi) { return int(rng.randi_range(lo, hi)); }

bool in_chunk(int x, int z, int y) {
    return x >= 0 && x < Geom::CHUNK && z >= 0 && z < Geom::CHUNK && y >= 0 && y < Geom::LAYERS;
}

// A trunk overwrites whatever stood above the ground.
void put_trunk(uint8_t* data, int lx, int lj, int h, int trunk, BlockId log) {
    // Only the height is checked here; lx and lj must already lie inside the chunk.
    for (int y = h + 1; y <= h + trunk; ++y)
        if (y < Geom::LAYERS) data[Geom::cidx(lx, lj, y)] = uint8_t(log);
}

}  // namespace

int64_t TerrainTrees::tree_seed(const ChunkKey& key, int64_t world_seed) {
    return int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + world_seed;
}

BlockId TerrainTrees::pick_weighted(std::span<const WeightedId> opts, double roll) {
    if (opts.empty()) return Vox::LOG;
    double total = 0.0;
    for (const WeightedId& o : opts) total += o.weight;
    // For weights 3, 4, 2, 3 and roll 0.5, x starts at 6, falls to 3 and then to -1, so the second
    // entry is picked. Roll 0 gives the first.
    double x = roll * total;
    for (const WeightedId& o : opts) {
        x -= o.weight;
        if (x <= 0.0) return o.id;
    }
    return opts.back().id;
}

BlockId TerrainTrees::tree_species(const Terrain& terrain, int face, int gi, int gj, std::string_view biome) {
    const BiomeSpecies* row = nullptr;
    for (const BiomeSpecies& r : SPECIES_BY_BIOME)
        if (r.biome == biome) row = &r;
    // Biomes without a row get the common log.
    if (!row) return Vox::LOG;
    // The count cuts off the air entries that pad shorter rows.
    const std::span<const WeightedId> opts(row->species.data(), size_t(row->count));
    const int64_t seed = terrain.world_seed();
    // 64-bit absolute values: the hash may be the most negative 32-bit number.
    const int64_t grove = std::abs(int64_t(engine::hash_ints(
        {face, engine::floor_div(gi, GROVE), engine::floor_div(gj, GROVE), seed + 913})));
    const BlockId main = pick_weighted(opts, double(grove % 1000) / 1000.0);
    const int64_t own = std::abs(int64_t(engine::hash_ints({face, gi, gj, seed + 917})));
    // Seven columns in ten take the grove's main species. The others pick again from higher digits
    // of the same hash: 123485 gives 85, so it picks with roll 0.234, and may still land on the
    // main species.
    if (own % 100 < 70) return main;
    return pick_weighted(opts, double((own / 100) % 1000) / 1000.0);
}

void TerrainTrees::add_trees(const Terrain& terrain, const NoiseSet& ns, uint8_t* data, const ChunkKey& key) {
    const PlanetProfile& profile = terrain.profile();
    if (profile.trees <= 0) return;
    engine::Rng rng(tree_seed(key, terrain.world_seed()));
    // This counts attempts, not trees: rejected columns are not drawn again.
    const int count = draw(rng, 0, profile.trees);
    const int s = profile.sea_or_zero();
    for (int n = 0; n < count; ++n) {
        const int lx = draw(rng, 2, 13), lj = draw(rng, 2, 13);
        const int gi = key.ci * Geom::CHUNK + lx, gj = key.cj * Geom::CHUNK + lj;
        const glm::dvec3 dir = Geom::direction(key.face, gi + 0.5, gj + 0.5);
        const int h = terrain.height(ns, dir);
        // The ground must lie at least two layers above the sea level, and no higher than 112.
        if (h <= s + 1 || h > 112) continue;
        if (terrain.column_reserved(key.face, gi, gj, dir)) continue;
        const Biome bio = terrain.biome_at(ns, dir, h);
        if (bio.trees <= 0.0) continue;
        // A density of 1 or more skips the roll and so spends no draw.
        if (bio.trees < 1.0 && rng.randf() > bio.trees) continue;
        // A carved top or a beach has no tree.
        if (data[Geom::cidx(lx, lj, h)] != bio.surface) continue;
        if (bio.surface != Vox::GRASS && bio.surface != Vox::SNOW) continue;
        const BlockId kind = tree_species(terrain, key.face, gi, gj, bio.name);
        if (kind == Vox::BIRCH_LOG || kind == Vox::ASPEN_LOG || kind == Vox::SPRUCE_LOG)
            grow_species(data, lx, lj, h, kind, rng);
        else
            _grow_common(data, lx, lj, h, rng);
    }
}

void TerrainTrees::_grow_common(uint8_t* data, int lx, int lj, int h, engine::Rng& rng) {
    const int trunk = draw(rng, 4, 6);
    put_trunk(data, lx, lj, h, trunk, Vox::LOG);
    const int top = h + trunk;
    for (int dy = -2; dy <= 1; ++dy) {
        // The two layers below the trunk's top are 5 x 5, the two from the top up are 3 x 3.
        const int r = dy < 0 ? 2 : 1;
        for (int dx = -r; dx <= r; ++dx)
            for (int dj = -r; dj <= r; ++dj) {
                if (dx == 0 && dj == 0 && dy < 1) continue;  // the trunk's own column
                // Each corner is dropped with a chance of 0.55, which makes the crowns irregular;
                // the draw is made for corners only.
                if (std::abs(dx) == r && std::abs(dj) == r && rng.randf() < 0.55) continue;
                put_leaf(data, lx + dx, lj + dj, top + dy, Vox::LEAVES);
            }
    }
}

void TerrainTrees::grow_species(uint8_t* data, int lx, int lj, int h, BlockId log, engine::Rng& rng) {
    int trunk = 5;
    if (log == Vox::BIRCH_LOG) trunk = draw(rng, 5, 7);
    else if (log == Vox::ASPEN_LOG) trunk = draw(rng, 6, 8);
    else if (log == Vox::SPRUCE_LOG) trunk = draw(rng, 6, 9);
    // Giving up before the trunk is placed avoids a bare trunk with a cut crown.
    if (h + trunk + 3 >= Geom::LAYERS) return;  // no room under the top of the world
    put_trunk(data, lx, lj, h, trunk, log);
    const int top = h + trunk;
    const BlockId leaf = Vox::leaves_of(log);
    if (log == Vox::SPRUCE_LOG) {
        // A cone of alternating wide and narrow tiers.
        const int lo = h + 3;
        for (int y = lo; y <= top + 1; ++y) {
            const double t = double(y - lo) / double(std::max(top + 1 - lo, 1));
            // With h = 60 and trunk = 6, y runs 63..67 and t is 0, 0.25, 0.5, 0.75, 1; the radii
            // become 2, 1, 1, 1, 0 once the odd tier is narrowed.
            int r = t < 0.45 ? 2 : (t < 0.9 ? 1 : 0);
            if (r == 2 && (y - lo) % 2 == 1) r = 1;
            leaf_disc(data, lx, lj, y, r, 0.15, leaf, rng);
        }
        put_leaf(data, lx, lj, top + 1, leaf);
        put_leaf(data, lx, lj, top + 2, leaf);
        return;
    }
    const bool aspen = log == Vox::ASPEN_LOG;
    // Aspen crowns have five layers with the second and third wide; birch crowns have four with
    // only the second wide.
    const int lo = aspen ? top - 3 : top - 2;
    for (int y = lo; y <= top + 1; ++y) {
        int r = 1;
        if (aspen && y > lo && y < top) r = 2;
        if (!aspen && y == lo + 1) r = 2;
        leaf_disc(data, lx, lj, y, r, r == 2 ? 0.5 : 0.25, leaf, rng);
    }
    put_leaf(data, lx, lj, top + 1, leaf);
}

void TerrainTrees::leaf_disc(uint8_t* data, int lx, int lj, int y, int r, double corner_skip, BlockId leaf,
                             engine::Rng& rng) {
    for (int dx = -r; dx <= r; ++dx)
        for (int dj = -r; dj <= r; ++dj) {
            // The 0.3 is added to the caller's value, so a corner_skip of 0.5 drops a corner with
            // a chance of 0.8. Without r > 0 the single cell of a zero-radius disc would count as
            // a corner.
            if (r > 0 && std::abs(dx) == r && std::abs(dj) == r && rng.randf() < corner_skip + 0.3) continue;
            put_leaf(data, lx + dx, lj + dj, y, leaf);
        }
}

void TerrainTrees::put_leaf(uint8_t* data, int x, int z, int y, BlockId leaf) {
    if (!in_chunk(x, z, y)) return;
    uint8_t& cell = data[Geom::cidx(x, z, y)];
    // Leaves never replace a log, so discs may cover the trunk column, and crowns may overlap
    // neighbouring trees.
    if (cell == Vox::AIR) cell = uint8_t(leaf);
}
