#pragma once
// The World's animal spawners: what the chunk life trigger and the respawn
// steps call. Until animals exist nothing is placed, but every call draws from
// the caller's generator exactly as placing would, so the seeded sequence of a
// chunk's life stays the same once the animals arrive.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/chunk_key.h"

class AnimalLife {
public:
    // The world seed of the active planet; set by the planet load.
    void set_world_seed(int64_t seed) { _world_seed = seed; }
    // Desert flora planets get their own life (cacti, flytraps) instead.
    bool arida_flora() const { return _arida; }
    void set_arida_flora(bool on) { _arida = on; }

    bool _chicken_chunk(const ChunkKey& key) const {
        engine::Rng rng(int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + _world_seed + 4242);
        return rng.randf() < 0.3;
    }
    // Two draws for the column (2..13 each way); nothing is placed yet.
    void _spawn_at_random_column(const ChunkKey& key, engine::Rng& rng, std::string_view kind) {
        rng.randi_range(2, 13);
        rng.randi_range(2, 13);
        _asked.push_back({key, std::string(kind)});
    }
    void _mushroom_extra(const ChunkKey& /*key*/) {}
    void _town_chickens(const ChunkKey& /*key*/) {}
    void _maybe_wolf(const ChunkKey& /*key*/) {}
    void _hang_apples(const ChunkKey& /*key*/) {}
    void _arida_life(const ChunkKey& key) { _asked.push_back({key, "arida"}); }

    // Registers of living animals, emptied by every planet load.
    void clear_registers() { _asked.clear(); }

    struct Ask {
        ChunkKey key;
        std::string kind;
    };
    const std::vector<Ask>& asked() const { return _asked; }

private:
    int64_t _world_seed = 1337;
    bool _arida = false;
    std::vector<Ask> _asked;
};
