#pragma once
// Wild mushrooms: where they grow follows from the chunk key and the world
// seed, and the kind from the nearest tree species, so every peer sees the
// same ones. A picked spot stays bare for three game days.
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "creatures/life_world.h"
#include "engine/core/rng.h"
#include "world/item_ids.h"
#include "planet/chunk_key.h"

struct WeightedItem {
    ItemId item;
    int weight;
};

class WildMushrooms {
public:
    static constexpr int MUSHROOM_KEEP = 30;
    static constexpr int MUSHROOM_REGROW_DAYS = 3;

    static std::string mush_key(const glm::dvec3& pos);
    static ItemId pick_weighted(std::span<const WeightedItem> list, double roll);
    // The habitat list of an upright log kind, or the meadow list.
    static std::span<const WeightedItem> habitat(int log);
    static std::span<const WeightedItem> stump_list();

    // Spot key -> day it was picked; one record for all planets (saved).
    std::map<std::string, int64_t> mush_picked;
    void mushroom_picked(const glm::dvec3& pos, int64_t today) { mush_picked[mush_key(pos)] = today; }
    void prune_mush_picked(int64_t today);

    // Places one unless its spot was picked recently.
    bool put_mushroom(LifeWorld& world, const glm::dvec3& pos, ItemId kind, int64_t today);
    ItemId mushroom_kind(const LifeWorld& world, int face, int gi, int gj, int surf, engine::Rng& rng) const;
    void mushroom_extra(LifeWorld& world, const ChunkKey& key, int64_t world_seed, bool arida, int64_t today);
    // The keep test of the random-column mushroom.
    static bool chunk_keeps(const ChunkKey& key, int64_t world_seed);
};
