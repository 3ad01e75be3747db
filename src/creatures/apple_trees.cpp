/*
 * Chooses the trunks that bear fruit and works out where their apples hang. The chunk scan filters
 * columns by hash, ground height and a log above the ground, then hands each tree on to have its
 * leaf undersides collected, shuffled and placed. No state is kept: results depend on the
 * arguments and the blocks standing at the time of the call.
 */
#include "creatures/apple_trees.h"

#include <algorithm>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/vox.h"

bool AppleTrees::is_apple_tree(int face, int i, int j, int64_t world_seed) {
    // About one column in 14 passes; hash 15 with seed 1 gives 15 + 13 = 28, which does.
    return std::abs(int64_t(engine::hash_ints({face, i, j})) + 13 * world_seed) % 14 == 0;
}

int AppleTrees::hang_apples(LifeWorld& world, const ChunkKey& key, int64_t world_seed) {
    int hung = 0;
    for (int lj = 0; lj < 16; ++lj)
        for (int lx = 0; lx < 16; ++lx) {
            const int gi = key.ci * 16 + lx, gj = key.cj * 16 + lj;
            if (!is_apple_tree(key.face, gi, gj, world_seed)) continue;
            const std::optional<int> h = world.terrain_height(key.face, gi, gj);
            // The upper bound leaves room for the crown scan, which reaches 8 layers above the
            // ground.
            if (!h || *h <= 1 || *h > Geom::LAYERS - 12) continue;
            if (world.block_ijy(key.face, gi, gj, *h + 1) != Vox::LOG) continue;
            hung += hang_apples_on(world, key.face, gi, gj, *h, world_seed);
        }
    return hung;
}

std::vector<glm::dvec3> AppleTrees::apple_spots(const LifeWorld& world, int face, int ti, int tj, int h,
                                                int64_t world_seed) {
    std::vector<glm::ivec3> spots;
    for (int dj = -APPLE_SPREAD; dj <= APPLE_SPREAD; ++dj)
        for (int di = -APPLE_SPREAD; di <= APPLE_SPREAD; ++di)
            for (int dy = 3; dy <= 8 && h + dy < Geom::LAYERS; ++dy) {
                const int y = h + dy;
                // Only a leaf with air directly beneath counts, so no apple starts inside the
                // crown.
                if (world.block_ijy(face, ti + di, tj + dj, y) == Vox::LEAVES &&
                    world.block_ijy(face, ti + di, tj + dj, y - 1) == Vox::AIR)
                    spots.push_back({ti + di, tj + dj, y});
            }
    engine::Rng rng(int64_t(engine::hash_ints({face, ti, tj})) + world_seed + 77);
    // The scan order is fixed, so taking the first spots unshuffled would crowd the apples on the
    // crown's low-dj side. With no spots or one, the loop does not run.
    for (int k = int(spots.size()) - 1; k >= 1; --k) std::swap(spots[size_t(k)], spots[size_t(rng.randi_range(0, k))]);
    std::vector<glm::dvec3> out;
    for (size_t n = 0; n < std::min<size_t>(APPLES_PER_TREE, spots.size()); ++n) {
        const glm::dvec3 c = Geom::block_center(face, spots[n].x, spots[n].y, spots[n].z);
        // Lowered from the leaf's centre toward the planet's centre, which is the origin.
        out.push_back(c - glm::normalize(c) * 0.45);
    }
    return out;
}

int AppleTrees::hang_apples_on(LifeWorld& world, int face, int ti, int tj, int h, int64_t world_seed) {
    const std::vector<glm::dvec3> spots = apple_spots(world, face, ti, tj, h, world_seed);
    for (const glm::dvec3& p : spots) world.put_wild(p, ItemIds::APPLE);
    return int(spots.size());
}

std::optional<glm::ivec2> AppleTrees::trunk_near(const LifeWorld& world, int face, int gi, int gj, int h) {
    // The first log in scan order wins, not the nearest: one at (-2, -2) hides one at (0, 0).
    for (int dj = -2; dj <= 2; ++dj)
        for (int di = -2; di <= 2; ++di)
            for (int dy = 1; dy <= 7; ++dy)
                if (world.block_ijy(face, gi + di, gj + dj, h + dy) == Vox::LOG) return glm::ivec2(gi + di, gj + dj);
    return std::nullopt;
}
