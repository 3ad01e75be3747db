#include "audio/voice_codec.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MU = 255.0;
const double LN_256 = std::log(256.0);

}  // namespace

int VoiceCodec::magnitude_code(double magnitude) {
    const double a = std::clamp(magnitude, 0.0, 1.0);
    return int(std::floor(127.0 * std::log1p(MU * a) / LN_256 + 0.5));
}

const VoiceCodec::Tables& VoiceCodec::table() {
    static const Tables t = [] {
        Tables out;
        // Code k begins where 127 ln(1 + 255 a) / ln 256 reaches k - 1/2.
        out.lower[0] = 0.0;
        for (int k = 1; k < 128; ++k) {
            out.lower[size_t(k)] = std::expm1((double(k) - 0.5) / 127.0 * LN_256) / MU;
            out.lower_soft[size_t(k)] = std::atanh(out.lower[size_t(k)]);
        }
        for (int b = 0; b < 256; ++b) {
            const int m = b & 127;
            const double v = std::expm1(double(m) / 127.0 * LN_256) / MU;
            out.decoded[size_t(b)] = float((b & 128) ? -v : v);
        }
        return out;
    }();
    return t;
}

int VoiceCodec::search(const std::array<double, 128>& starts, double magnitude) {
    // The number of code starts at or below the magnitude is the code: seven
    // halvings of the table instead of a logarithm per sample. m + half never
    // passes 127, and the step is taken without a branch (speech is noisy).
    int m = 0;
    for (int half = 64; half > 0; half >>= 1) m += half & -int(starts[size_t(m + half)] <= magnitude);
    return m;
}

uint8_t VoiceCodec::encode(double s) {
    const int m = search(table().lower, std::min(std::fabs(s), 1.0));
    return uint8_t(s < 0.0 ? m + 128 : m);
}

uint8_t VoiceCodec::encode_soft(double x) {
    const int m = search(table().lower_soft, std::fabs(x));
    return uint8_t(x < 0.0 ? m + 128 : m);
}
