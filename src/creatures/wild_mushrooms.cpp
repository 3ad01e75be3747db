/*
 * Decides which wild mushrooms a chunk gets and leaves out spots picked lately. mushroom_extra
 * seeds one random stream per chunk, tries the chunk's stump, then random grass or dirt columns
 * close to a trunk. Kinds come from weighted lists through pick_weighted, and placing goes through
 * put_mushroom. The state kept between calls is mush_picked, keyed by rounded position, so picking
 * and placing must use positions that round alike.
 */
#include "creatures/wild_mushrooms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/hash.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

using I = ItemIds;
constexpr WeightedItem HAB_LOG[] = {{I::MUSH_BOROVIK, 3}, {I::MUSH_SYROEZHKA, 3}, {I::MUSH_SVINUSHKA, 2},
                                    {I::MUSH_POGANKA, 1}, {I::MUSH_PANTHER, 1},   {I::MUSH_SATAN, 1},
                                    {I::MUSH_FALSE_PUFF, 1}};
constexpr WeightedItem HAB_BIRCH[] = {{I::MUSH_PODBER, 4},   {I::MUSH_BOROVIK, 2},  {I::MUSH_SYROEZHKA, 2},
                                      {I::MUSH_GRUZD, 2},    {I::MUSH_LISICHKA, 2}, {I::MUSH_MUHOMOR, 2},
                                      {I::MUSH_POGANKA, 1}};
constexpr WeightedItem HAB_ASPEN[] = {{I::MUSH_PODOSIN, 5}, {I::MUSH_SYROEZHKA, 2}, {I::MUSH_SVINUSHKA, 1},
                                      {I::MUSH_MUHOMOR, 1}};
constexpr WeightedItem HAB_SPRUCE[] = {{I::MUSH_RYZHIK, 3},  {I::MUSH_MASLENOK, 3}, {I::MUSH_LISICHKA, 2},
                                       {I::MUSH_BOROVIK, 2}, {I::MUSH_MUHOMOR, 2},  {I::MUSH_PANTHER, 1}};
constexpr WeightedItem STUMP[] = {{I::MUSH_OPENOK, 5}, {I::MUSH_FALSE_OPENOK, 2}, {I::MUSH_GALERINA, 2}};
constexpr WeightedItem MEADOW[] = {{I::MUSHROOM, 7}, {I::MUSH_FALSE_PUFF, 3}};

// Counts half units, rounded to the nearest: 1.3 gives floor(3.1) = 3, which stands for 1.5.
// Rounding absorbs small float differences, so a spot computed twice yields one key. Changing the
// step would orphan the keys already saved.
int64_t snap2(double c) { return int64_t(std::floor(c / 0.5 + 0.5) * 0.5 * 2.0); }

}  // namespace

std::string WildMushrooms::mush_key(const glm::dvec3& pos) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld,%lld,%lld", (long long)snap2(pos.x), (long long)snap2(pos.y),
                  (long long)snap2(pos.z));
    return buf;
}

ItemId WildMushrooms::pick_weighted(std::span<const WeightedItem> list, double roll) {
    int sum = 0;
    for (const WeightedItem& w : list) sum += w.weight;
    double rest = roll * sum;
    for (const WeightedItem& w : list) {
        rest -= w.weight;
        if (rest <= 0.0) return w.item;
    }
    return list.back().item;
}

std::span<const WeightedItem> WildMushrooms::habitat(int log) {
    switch (log) {
    case Vox::LOG: return HAB_LOG;
    case Vox::BIRCH_LOG: return HAB_BIRCH;
    case Vox::ASPEN_LOG: return HAB_ASPEN;
    case Vox::SPRUCE_LOG: return HAB_SPRUCE;
    default: return MEADOW;
    }
}
std::span<const WeightedItem> WildMushrooms::stump_list() { return STUMP; }

void WildMushrooms::prune_mush_picked(int64_t today) {
    // The limit is the one put_mushroom uses, so this drops just the records that no longer block
    // a spot: one from day 10 goes on day 13.
    std::erase_if(mush_picked, [today](const auto& e) { return today - e.second >= MUSHROOM_REGROW_DAYS; });
}

bool WildMushrooms::put_mushroom(LifeWorld& world, const glm::dvec3& pos, ItemId kind, int64_t today) {
    const std::string key = mush_key(pos);
    if (const auto it = mush_picked.find(key); it != mush_picked.end()) {
        if (today - it->second < MUSHROOM_REGROW_DAYS) return false;
        mush_picked.erase(it);
    }
    world.put_wild(pos, kind);
    return true;
}

// Searches 7 by 7 columns, in the three layers above the ground, for the log with the smallest
// |di| + |dj|. The strict comparison lets the first one scanned win a tie. With no log found,
// best_kind stays -1 and habitat falls back to the meadow list.
ItemId WildMushrooms::mushroom_kind(const LifeWorld& world, int face, int gi, int gj, int surf, engine::Rng& rng) const {
    int best_kind = -1, best = 99;
    for (int dj = -3; dj <= 3; ++dj)
        for (int di = -3; di <= 3; ++di) {
            const int d = std::abs(di) + std::abs(dj);
            if (d >= best) continue;
            for (int y = surf + 1; y <= surf + 3; ++y) {
                const BlockId b = BlockId(world.block_ijy(face, gi + di, gj + dj, y));
                if (!Vox::is_log(b)) continue;
                best_kind = Vox::log_base(b);
                best = d;
                break;
            }
        }
    return pick_weighted(habitat(best_kind), rng.randf());
}

bool WildMushrooms::chunk_keeps(const ChunkKey& key, int64_t world_seed) {
    return std::abs(int64_t(engine::hash_ints({key.face, key.ci, key.cj, world_seed + 61}))) % 100 < MUSHROOM_KEEP;
}

void WildMushrooms::mushroom_extra(LifeWorld& world, const ChunkKey& key, int64_t world_seed, bool arida,
                                   int64_t today) {
    if (!world.has_biomes() || arida) return;
    // Key and seed fix the stream, so the order of the draws below is part of the result: an added
    // or moved draw changes which mushrooms a chunk gets.
    engine::Rng rng(int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + world_seed + 5531);
    const int i0 = key.ci * 16, j0 = key.cj * 16;
    if (const auto spot = world.stump_spot(key)) {
        if (rng.randf() <= 0.25) {
            int lx = spot->lx, lj = spot->lj;
            if (spot->fallen) (spot->along_i ? lx : lj) += spot->length / 2;
            const int gi = i0 + lx, gj = j0 + lj;
            const int h = world.terrain_height(key.face, gi, gj).value_or(Geom::LAYERS - 8);
            for (int y = std::min(h + 6, 126); y >= 2; --y) {
                const BlockId b = BlockId(world.block_ijy(key.face, gi, gj, y));
                if (b == Vox::AIR) continue;
                // Just the topmost block met counts, and it must be a log resting on something.
                // The scan has passed only air above it, so the leaves test matters only for a log
                // in the top two layers of the scan.
                if (Vox::is_log(b) && world.block_ijy(key.face, gi, gj, y - 1) != Vox::AIR &&
                    !Vox::is_leaves(BlockId(world.block_ijy(key.face, gi, gj, y + 2)))) {
                    // The kind is drawn before put_mushroom looks at the picks, so a picked spot
                    // does not shift later draws.
                    const ItemId kind = pick_weighted(STUMP, rng.randf());
                    put_mushroom(world, Geom::direction(key.face, gi + 0.5, gj + 0.5) * (Geom::layer_radius(y) + 1.0),
                                 kind, today);
                }
                break;
            }
        }
    }
    int wanted = int(rng.randi_range(0, 2));
    for (int attempt = 0; attempt < 8 && wanted > 0; ++attempt) {
        const int gi = i0 + int(rng.randi_range(1, 14));
        const int gj = j0 + int(rng.randi_range(1, 14));
        if (world.town_on() && world.in_town(key.face, gi, gj)) continue;
        const int h = world.terrain_height(key.face, gi, gj).value_or(Geom::LAYERS - 16);
        int surf = -1;
        for (int y = std::min(h + 14, 126); y >= 2; --y) {
            const BlockId b = BlockId(world.block_ijy(key.face, gi, gj, y));
            // Leaves are looked through, but a trunk ends the scan with surf still -1, so a tree's
            // own column is refused.
            if (b == Vox::AIR || Vox::is_leaves(b)) continue;
            if (b == Vox::GRASS || b == Vox::DIRT) surf = y;
            break;
        }
        if (surf < 0) continue;
        bool log_near = false;
        for (int dj = -2; dj <= 2 && !log_near; ++dj)
            for (int di = -2; di <= 2 && !log_near; ++di)
                log_near = Vox::is_log(BlockId(world.block_ijy(key.face, gi + di, gj + dj, surf + 1)));
        if (!log_near) continue;
        const ItemId kind = mushroom_kind(world, key.face, gi, gj, surf, rng);
        // Counted before the keep roll, so a rejected mushroom still uses up one of the wanted
        // ones.
        --wanted;
        if (rng.randf() * 100.0 < MUSHROOM_KEEP)
            put_mushroom(world, Geom::direction(key.face, gi + 0.5, gj + 0.5) * (Geom::layer_radius(surf) + 1.0), kind,
                         today);
    }
}
