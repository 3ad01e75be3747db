#pragma once
// Small measurements on 16-bit streams shared by the sound library's tests.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/pcm_stream.h"

inline double seconds_of(const engine::PcmStream& s) { return s.length_seconds(); }

inline double rms(const std::vector<int16_t>& x, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to && i < x.size(); ++i) sum += double(x[i]) * double(x[i]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline bool all_zero(const std::vector<int16_t>& x, size_t from, size_t to) {
    for (size_t i = from; i < to && i < x.size(); ++i)
        if (x[i] != 0) return false;
    return true;
}

// The frequency between lo and hi with the most energy in the window
// (Goertzel power scanned in 0.25 Hz steps).
inline double dominant_hz(const std::vector<int16_t>& x, size_t from, size_t to, double lo, double hi) {
    double best_hz = lo, best = -1.0;
    for (double hz = lo; hz <= hi; hz += 0.25) {
        const double w = 2.0 * M_PI * hz / 22050.0, c = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = from; i < to && i < x.size(); ++i) {
            const double s = double(x[i]) + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > best) {
            best = power;
            best_hz = hz;
        }
    }
    return best_hz;
}

// FNV-1a over the samples: a golden value that any change to a recipe breaks.
inline uint64_t checksum(const engine::PcmStream& s) {
    uint64_t h = 1469598103934665603ull;
    for (int16_t v : s.samples()) {
        h ^= uint16_t(v);
        h *= 1099511628211ull;
    }
    return h;
}
