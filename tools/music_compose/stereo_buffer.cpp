/*
 * Works on whole buffers, in place, over two channels of equal length: it measures them, scales
 * them, fades the ends, filters out offset and bends peaks. normalise() takes its gain from
 * level(), and the other passes need no measurement. Each pass changes the samples the next one
 * sees, so the order of calls shapes the result.
 */
#include "stereo_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// _right copies its size from _left, so _left must stay declared before it in the class.
StereoBuffer::StereoBuffer(int rate, double seconds)
    : _rate(rate), _left(size_t(std::max(0.0, seconds) * rate), 0.0f), _right(_left.size(), 0.0f) {}

float StereoBuffer::pan_left(float pan) {
    return float(std::cos((std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0));
}
float StereoBuffer::pan_right(float pan) {
    return float(std::sin((std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0));
}

Level StereoBuffer::level(size_t from, size_t to) const {
    to = std::min(to, frames());
    Level l;
    double peak = 0.0, sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        peak = std::max({peak, double(std::fabs(_left[i])), double(std::fabs(_right[i]))});
        sum += double(_left[i]) * _left[i] + double(_right[i]) * _right[i];
    }
    // Each frame adds two squares, hence the 2. An empty range counts as one frame to avoid
    // dividing by zero.
    const double n = double(to > from ? to - from : 1) * 2.0;
    if (peak > 0.0) l.peak_db = 20.0 * std::log10(peak);
    if (sum > 0.0) l.rms_db = 10.0 * std::log10(sum / n);
    return l;
}

void StereoBuffer::normalise(double rms_db, double peak_db) {
    const Level l = level();
    if (l.peak_db <= -119.0) return;
    const double by_rms = rms_db - l.rms_db;
    const double by_peak = peak_db - l.peak_db;
    // The smaller gain wins: +12 dB wanted by loudness but +5 dB allowed by the peak gives
    // 10^(5/20), about 1.78.
    const float g = float(std::pow(10.0, std::min(by_rms, by_peak) / 20.0));
    for (float& v : _left) v *= g;
    for (float& v : _right) v *= g;
}

void StereoBuffer::fade_in(double seconds) {
    const size_t n = std::min(frames(), size_t(seconds * _rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        _left[i] *= g * g;
        _right[i] *= g * g;
    }
}

void StereoBuffer::fade_out(double seconds) {
    const size_t n = std::min(frames(), size_t(seconds * _rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        _left[frames() - 1 - i] *= g * g;
        _right[frames() - 1 - i] *= g * g;
    }
}

void StereoBuffer::high_pass_dc() {
    const double a = std::exp(-2.0 * std::numbers::pi * 20.0 / _rate);
    for (std::vector<float>* ch : {&_left, &_right}) {
        double x1 = 0.0, y1 = 0.0;
        for (float& v : *ch) {
            // A constant input cancels in v - x1, leaving y to shrink by a each sample.
            const double y = a * (y1 + v - x1);
            x1 = v;
            y1 = y;
            v = float(y);
        }
    }
}

void StereoBuffer::soft_limit(float knee) {
    for (std::vector<float>* ch : {&_left, &_right})
        for (float& v : *ch) {
            const float a = std::fabs(v);
            if (a <= knee) continue;
            // Above the knee the curve bends towards 1 and never reaches it.
            const float over = (a - knee) / (1.0f - knee);
            // With knee 0.8, a sample of 1.0 gives over = 1 and lands near 0.95.
            const float bent = knee + (1.0f - knee) * std::tanh(over);
            v = v < 0.0f ? -bent : bent;
        }
}
