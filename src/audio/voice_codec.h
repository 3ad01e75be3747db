#pragma once
// The voice wire format: one byte a mono sample at 8000 samples a second.
// Bit 7 is the sign (1 = negative), bits 0-6 the magnitude companded on a
// logarithmic curve (mu = 255), so quiet speech keeps its detail in 7 bits.
// Packets carry no header: the bytes are the samples, in time order.
#include <array>
#include <cstddef>
#include <cstdint>

class VoiceCodec {
public:
    static constexpr int RATE = 8000;
    static constexpr size_t MAX_PACKET = 2000;

    // s is clamped to [-1, 1]; m = round(127 ln(1 + 255|s|) / ln 256), halves
    // up; the byte is m + 128 for a negative s (even when m is 0), else m.
    static uint8_t encode(double s);
    // encode(tanh(x)), the soft-clipped byte of a sample that may exceed full
    // scale, without a tanh per sample: tanh is monotonic, so its code starts
    // are the atanh of the plain ones.
    static uint8_t encode_soft(double x);
    // sign × (256^(m/127) − 1) / 255; bytes 0 and 128 decode to 0.
    static float decode(uint8_t b) { return table().decoded[b]; }
    // The magnitude code straight from the formula, for checking the fast path.
    static int magnitude_code(double magnitude);

private:
    struct Tables {
        // lower[k]: the least magnitude whose code is k or more (k = 1..127).
        std::array<double, 128> lower{};
        std::array<double, 128> lower_soft{};  // atanh of lower
        std::array<float, 256> decoded{};
    };
    static const Tables& table();
    static int search(const std::array<double, 128>& starts, double magnitude);
};
