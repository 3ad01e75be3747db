/*
 * Builds a table of low-pass filter rows once, then weighs the input samples with one row for each
 * output sample. The constructor settles the step, the filter's half width and the table;
 * convert() only reads them, so one object serves repeated calls. A rate of zero or less leaves
 * the table empty, and convert() then returns no samples.
 */
#include "talk/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Resampler::Resampler(int from_rate, int to_rate) {
    if (from_rate <= 0 || to_rate <= 0) return;
    _step = double(from_rate) / double(to_rate);
    // Down-sampling narrows the filter to the output band; up-sampling keeps the input's.
    const double fc = CUTOFF * std::min(1.0, 1.0 / _step);  // cycles per input sample
    // The filter widens in input samples as its band narrows: 16000 to 8000 gives a step of 2, so
    // fc is 0.225 and _half is 48.
    _half = int(std::ceil(HALF_TAPS * std::max(1.0, _step)));
    const int taps = 2 * _half;
    const double pi = std::numbers::pi;
    _table.assign(size_t(PHASES + 1) * size_t(taps), 0.0f);
    // The extra row at p = PHASES is a whole sample's offset. convert() rounds the phase and can
    // reach it: a fraction of 0.9995 times 512 rounds to 512.
    for (int p = 0; p <= PHASES; ++p) {
        const double frac = double(p) / PHASES;  // output instant past the centre input sample
        double sum = 0.0;
        std::vector<double> row(static_cast<size_t>(taps));
        for (int k = 0; k < taps; ++k) {
            const double x = double(k - _half + 1) - frac;  // tap position relative to the instant
            const double sinc = x == 0.0 ? 2.0 * fc : std::sin(2.0 * pi * fc * x) / (pi * x);
            // A Blackman window, zero at x = ±_half; rounding may take it just below zero there,
            // hence the clamp on the next line.
            const double w = 0.42 + 0.5 * std::cos(pi * x / _half) + 0.08 * std::cos(2.0 * pi * x / _half);
            row[size_t(k)] = sinc * std::max(0.0, w);
            sum += row[size_t(k)];
        }
        // Normalised so a steady level passes unchanged.
        for (int k = 0; k < taps; ++k) _table[size_t(p) * size_t(taps) + size_t(k)] = float(row[size_t(k)] / sum);
    }
}

std::vector<float> Resampler::convert(const std::vector<int16_t>& pcm) const {
    std::vector<float> out;
    if (pcm.empty() || _table.empty()) return out;
    const int taps = 2 * _half;
    const auto n_out = size_t(std::floor(double(pcm.size()) / _step));
    out.resize(n_out);
    const auto n_in = int64_t(pcm.size());
    for (size_t n = 0; n < n_out; ++n) {
        const double t = double(n) * _step;
        const auto centre = int64_t(std::floor(t));
        const auto phase = size_t(std::lround((t - double(centre)) * PHASES));
        const float* h = &_table[phase * size_t(taps)];
        const int64_t first = centre - _half + 1;
        float acc = 0.0f;
        if (first >= 0 && first + taps <= n_in) {
            const int16_t* x = &pcm[size_t(first)];
            for (int k = 0; k < taps; ++k) acc += h[k] * float(x[k]);
        } else {
            // Near either end, taps that fall outside the input are skipped, as if silence
            // surrounded it.
            for (int k = 0; k < taps; ++k) {
                const int64_t i = first + k;
                if (i >= 0 && i < n_in) acc += h[k] * float(pcm[size_t(i)]);
            }
        }
        out[n] = acc / 32768.0f;
    }
    return out;
}
