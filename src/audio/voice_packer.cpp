/*
 * Resamples in integer arithmetic: pack walks a read position through the frames and keeps what
 * lies beyond them for its next call.
 */
#include "audio/voice_packer.h"

#include <algorithm>
#include <cmath>

#include "audio/voice_codec.h"

// The rate must stay above zero, because pack divides by it and its loop advances by it.
void VoicePacker::set_capture_rate(int rate) { _rate = rate > 0 ? rate : RATE; }

double VoicePacker::pack(const float* stereo, int frames, double gain, std::vector<uint8_t>& out) {
    if (frames <= 0) return 0.0;
    // Left + right at their largest; halved once after the pass.
    float peak2 = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float sum = std::fabs(stereo[size_t(i) * 2] + stereo[size_t(i) * 2 + 1]);
        peak2 = sum > peak2 ? sum : peak2;
    }
    const double peak = double(peak2) * 0.5;
    const int64_t end = int64_t(frames) * RATE;
    // At 44100, 2646 frames give 480 bytes; the extra one covers a fraction.
    out.reserve(out.size() + size_t((end - _phase) / _rate) + 1);
    while (_phase < end) {
        const size_t at = size_t(_phase / RATE);
        const double mono = (double(stereo[at * 2]) + double(stereo[at * 2 + 1])) * 0.5;
        out.push_back(VoiceCodec::encode_soft(mono * gain));
        _phase += _rate;
    }
    // For 100 frames at 44100, 19 bytes come out and 37900 remains: the next read starts 4.7
    // frames into the next packet.
    _phase -= end;
    return peak * gain;
}

std::vector<std::vector<uint8_t>> VoicePacker::split(const std::vector<uint8_t>& bytes, size_t max_bytes) {
    std::vector<std::vector<uint8_t>> out;
    // A zero size would never advance the loop.
    if (max_bytes == 0) return out;
    for (size_t at = 0; at < bytes.size(); at += max_bytes) {
        const size_t end = std::min(bytes.size(), at + max_bytes);
        out.emplace_back(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(end));
    }
    return out;
}
