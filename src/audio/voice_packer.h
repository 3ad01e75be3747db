#pragma once
// Turns captured stereo frames into voice bytes: each kept frame's mono value
// ((left + right) / 2) is multiplied by the microphone gain, soft-clipped by
// tanh and encoded. Frames are kept every `step` = capture rate / 8000 input
// frames with no filter between them; the fractional read position runs on
// from one packet into the next, so over time exactly 8000 bytes a second
// come out at any capture rate.
#include <cstddef>
#include <cstdint>
#include <vector>

class VoicePacker {
public:
    explicit VoicePacker(int capture_rate = 44100) { set_capture_rate(capture_rate); }

    void set_capture_rate(int rate);
    double step() const { return double(_rate) / RATE; }
    double phase() const { return double(_phase) / RATE; }
    void reset() { _phase = 0; }

    // Appends the bytes of `frames` interleaved stereo frames to `out` and
    // returns the packet's level: its largest |mono| × gain, before the clip.
    double pack(const float* stereo, int frames, double gain, std::vector<uint8_t>& out);

    // Cuts `bytes` into packets of at most `max_bytes` (a capture stall gives
    // more than one packet may carry), in order.
    static std::vector<std::vector<uint8_t>> split(const std::vector<uint8_t>& bytes, size_t max_bytes);

private:
    // The read position counts in 1/8000 of an input frame and grows by the
    // capture rate per byte: exact, so no drift builds up over a long talk.
    static constexpr int64_t RATE = 8000;
    int64_t _rate = RATE;
    int64_t _phase = 0;
};
