#pragma once
// The small building blocks every recipe is written in: the sample rate, the
// working signal, the one-pole smoother, the phase accumulator and the shaping
// functions. All arithmetic is double; the working signal stores floats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Kept in a namespace of their own: names like PI and lerp are too common to
// leave at global scope.
namespace sfx_dsp {

inline constexpr int SFX_RATE = 22050;
inline constexpr double TAU = 2.0 * std::numbers::pi;
inline constexpr double PI = std::numbers::pi;

// One channel at SFX_RATE, nominally -1..1 (recipes may exceed it; the
// conversion to 16 bits clamps).
using Samples = std::vector<float>;

// Whole part of SFX_RATE × seconds (negative durations give 0).
inline int64_t sample_count(double seconds) { return seconds > 0.0 ? int64_t(SFX_RATE * seconds) : 0; }

inline double lerp(double a, double b, double x) { return a + (b - a) * x; }
inline double smoothstep(double a, double b, double x) {
    const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}
inline double sat(double x) { return std::clamp(x, -1.0, 1.0); }
// A naive sawtooth of a phase counted in cycles: 2 (p mod 1) - 1.
inline double naive_saw(double cycles) { return 2.0 * (cycles - std::floor(cycles)) - 1.0; }

// y += (x - y) × c, from 0; x - y is its high-pass residue.
struct Smoother {
    double c;
    double y = 0.0;
    explicit Smoother(double coefficient) : c(coefficient) {}
    double step(double x) {
        y += (x - y) * c;
        return y;
    }
};

// Radians, advanced before use by 2π f / SFX_RATE each sample.
struct PhaseAcc {
    double phase = 0.0;
    double step(double hz) {
        phase += TAU * hz / SFX_RATE;
        return phase;
    }
};

// sin(2π f t + phase) at t = 0, 1/RATE, 2/RATE, ... by rotating a unit
// phasor: one multiply-add per sample instead of a sine, for fixed-frequency
// modulators of the long loops. Drift over a few seconds is far below 16 bits.
struct Rotor {
    double s, c, ds, dc;
    Rotor(double hz, double phase = 0.0)
        : s(std::sin(phase)), c(std::cos(phase)), ds(std::sin(TAU * hz / SFX_RATE)), dc(std::cos(TAU * hz / SFX_RATE)) {}
    // The sine at the current sample, then one step on.
    double next() {
        const double out = s;
        const double ns = s * dc + c * ds;
        c = c * dc - s * ds;
        s = ns;
        return out;
    }
};

// Cycles, advanced before use by f / SFX_RATE each sample (for naive saws).
struct CycleAcc {
    double cycles = 0.0;
    double step(double hz) {
        cycles += hz / SFX_RATE;
        return cycles;
    }
};

}  // namespace sfx_dsp
