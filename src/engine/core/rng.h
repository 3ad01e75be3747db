#pragma once
// The world's seeded random generator. Its draws are our own arithmetic, never
// a std:: distribution (whose output differs between standard libraries), so
// every peer draws the same numbers from the same seed.
#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(int64_t seed = 0) { set_seed(seed); }
    void set_seed(int64_t seed);

    uint64_t next_u64();
    uint32_t next_u32() { return uint32_t(next_u64() >> 32); }
    // A real in [0, 1).
    double randf();
    // A real in [lo, hi).
    double randf_range(double lo, double hi) { return lo + (hi - lo) * randf(); }
    // An integer in lo..hi, both ends included; the ends may come in either order.
    int64_t randi_range(int64_t lo, int64_t hi);

private:
    uint64_t _state = 0;
};

}  // namespace engine
