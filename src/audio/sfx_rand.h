#pragma once
// The draws of a recipe, from one generator seeded with the build seed. Every
// build makes its own, so the same seed always gives the same sound.
#include <cstdint>

#include "engine/core/rng.h"

class SfxRand {
public:
    explicit SfxRand(int64_t seed) : _rng(seed) {}
    // U(a, b): a uniform real in a..b.
    double u(double a, double b) { return _rng.randf_range(a, b); }
    // u: U(0, 1).
    double unit() { return _rng.randf(); }
    // noise: a fresh U(-1, 1).
    double noise() { return _rng.randf_range(-1.0, 1.0); }
    // N(a, b): a uniform whole number in a..b, both included.
    int64_t n(int64_t a, int64_t b) { return _rng.randi_range(a, b); }
    // R(): a uniform 32-bit unsigned draw.
    uint32_t r() { return _rng.next_u32(); }

private:
    engine::Rng _rng;
};
