/*
 * Counts down the seconds of sleep left and derives letters and opacity from them.
 */
#include "ui/sleep_veil.h"

#include <algorithm>
#include <cmath>

void SleepVeil::start_sleep(double seconds) {
    if (!std::isfinite(seconds)) return;
    _sleep_t = seconds;
    _shown = true;
    _text = "Z";
}

double SleepVeil::veil_alpha() const {
    if (!_shown) return 0.0;
    return _sleep_t < 0.5 ? std::max(_sleep_t / 0.5, 0.0) : 1.0;
}

void SleepVeil::update_sleep(double delta) {
    if (!_shown) return;
    _sleep_t -= delta;
    // With 1.0 s left, 2.0 / 0.8 floors to 2, so the text is "Z  z  z".
    const int stage = int(std::floor((3.0 - std::clamp(_sleep_t, 0.0, 3.0)) / 0.8));
    _text = "Z";
    for (int k = 0; k < std::min(stage, 3); ++k) _text += "  z";
    if (_sleep_t <= 0.0) _shown = false;
}
