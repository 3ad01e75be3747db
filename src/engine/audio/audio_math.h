#pragma once
// Decibels and distance attenuation, shared by every backend so that the null
// backend reports the same loudness a real device would play.
#include <cmath>

namespace engine {

inline double db_to_linear(double db) { return std::pow(10.0, db / 20.0); }
// 0 and below give -80 dB, the level the mixer treats as silence.
inline double linear_to_db(double gain) { return gain > 0.0001 ? 20.0 * std::log10(gain) : -80.0; }

// Inverse-distance level of a positional player: 20 log10(unit / distance) dB
// on top of its volume, capped at max_db, and silent beyond max_distance (when
// that is above 0). Returns the linear gain of that level.
inline double positional_gain(double distance, double unit_size, double volume_db, double max_db,
                              double max_distance) {
    if (max_distance > 0.0 && distance > max_distance) return 0.0;
    const double d = distance < 0.001 ? 0.001 : distance;
    double level_db = 20.0 * std::log10(unit_size / d) + volume_db;
    if (level_db > max_db) level_db = max_db;
    return db_to_linear(level_db);
}

}  // namespace engine
