#pragma once
// The loot of crash pods: the id range its drops take (so the server knows a
// wreck's drop from a player's) and how one cargo row lies on the ground.
#include <cstdint>
#include <vector>

#include "engine/core/rng.h"

namespace CrashLoot {

inline constexpr int64_t ID_BASE = 1500000;
inline constexpr int64_t ID_SPAN = 400000;

constexpr bool is_loot(int64_t id) { return id >= ID_BASE && id < ID_BASE + ID_SPAN; }
// How a cargo row of `count` items lies: one pile up to 6, else 2 or 3
// (drawn) that are never empty and add up to the count.
std::vector<int> piles(int count, engine::Rng& rng);

}  // namespace CrashLoot
