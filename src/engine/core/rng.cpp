#include "engine/core/rng.h"

#include "engine/core/hash.h"

namespace engine {

void Rng::set_seed(int64_t seed) { _state = mix64(uint64_t(seed)); }

uint64_t Rng::next_u64() {
    // splitmix64: one add and one finaliser per draw; passes BigCrush and is
    // trivially identical everywhere.
    _state += 0x9E3779B97F4A7C15ull;
    uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::randf() { return double(next_u64() >> 11) * 0x1.0p-53; }

int64_t Rng::randi_range(int64_t lo, int64_t hi) {
    if (hi < lo) {
        const int64_t t = lo;
        lo = hi;
        hi = t;
    }
    const uint64_t span = uint64_t(hi) - uint64_t(lo) + 1;
    if (span == 0) return int64_t(next_u64());  // the full 64-bit range
    // Multiply-shift maps a 64-bit draw onto the span without a modulo bias
    // worth noticing at these sizes, and without a data-dependent loop.
    const unsigned __int128 wide = (unsigned __int128)next_u64() * span;
    return int64_t(uint64_t(lo) + uint64_t(wide >> 64));
}

}  // namespace engine
