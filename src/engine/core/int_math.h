#pragma once
// Integer helpers that behave the same for negative numbers on every peer.
#include <cmath>
#include <cstdint>

namespace engine {

// Division rounding towards negative infinity: floor_div(-1, 16) == -1.
constexpr int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Remainder with the sign of the divisor: floor_mod(-1, 16) == 15.
constexpr int64_t floor_mod(int64_t a, int64_t b) {
    const int64_t r = a % b;
    return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

// Rounds to the nearest integer, halves away from zero: 2.5 -> 3, -2.5 -> -3.
inline int64_t round_half_away(double v) { return int64_t(std::llround(v)); }

constexpr double clampd(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace engine
