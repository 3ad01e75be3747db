#pragma once
// Mob kinds and the ids of chunk-bound mobs: a hash of the chunk key, the
// kind and the index, the same on every peer.
#include <cstdint>
#include <cstdlib>

#include "engine/core/hash.h"
#include "planet/chunk_key.h"

inline constexpr int MOB_CHICKEN = 0;
inline constexpr int MOB_ZOMBIE = 1;
inline constexpr int MOB_WOLF = 14;
inline constexpr int MOB_GUARD_SPIDER = 17;
inline constexpr int MOB_KIND_MAX = 17;

inline int64_t chunk_key_hash(const ChunkKey& key) { return engine::hash_ints({key.face, key.ci, key.cj}); }

inline int64_t chunk_mob_id(const ChunkKey& key, int kind, int index = 0) {
    const int64_t v = chunk_key_hash(key) * 31 + int64_t(kind) * 7 + index;
    return (v < 0 ? -v : v) % 1000000000;
}
