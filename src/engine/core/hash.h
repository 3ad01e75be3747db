#pragma once
// The world's fixed hash of an integer vector. Seeds of every per-chunk and
// per-column decision are built from it, so it must never change: golden
// values in the tests pin it.
#include <cstdint>
#include <initializer_list>
#include <span>

namespace engine {

// H(v): a signed 32-bit hash of the vector (order matters, length matters).
int32_t hash_ints(std::span<const int64_t> values);
inline int32_t hash_ints(std::initializer_list<int64_t> values) {
    return hash_ints(std::span<const int64_t>(values.begin(), values.size()));
}

// A 64-bit finaliser (splitmix64): well mixed, fixed forever.
constexpr uint64_t mix64(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace engine
