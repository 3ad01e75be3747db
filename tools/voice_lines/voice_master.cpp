/*
 * Finishes a line in a fixed order: trim, gain, fade. The gain is measured on the trimmed samples,
 * before the fades lower the ends.
 */
#include "voice_master.h"

#include <algorithm>
#include <cmath>

namespace {

double db_to_lin(double db) { return std::pow(10.0, db / 20.0); }
// The floor of -240 dB matches 1e-12 and keeps silence finite.
double lin_to_db(double v) { return v > 1e-12 ? 20.0 * std::log10(v) : -240.0; }

}  // namespace

double VoiceMaster::voiced_rms_db(const std::vector<float>& x) {
    const double gate = db_to_lin(GATE_DB);
    double sum = 0.0;
    size_t n = 0;
    for (float v : x)
        if (std::abs(v) > gate) {
            sum += double(v) * v;
            ++n;
        }
    return n ? lin_to_db(std::sqrt(sum / double(n))) : -240.0;
}

double VoiceMaster::peak_db(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x) p = std::max(p, std::abs(v));
    return lin_to_db(p);
}

std::vector<float> VoiceMaster::finish(const std::vector<float>& raw, int rate) {
    const double gate = db_to_lin(GATE_DB);
    size_t first = 0, last = raw.size();
    while (first < raw.size() && std::abs(raw[first]) <= gate) ++first;
    while (last > first && std::abs(raw[last - 1]) <= gate) --last;
    // Empty input, or input with nothing above the gate, gives an empty result.
    if (first >= last) return {};
    const size_t keep = size_t(KEEP_S * rate);
    // The sizes are unsigned, so a start nearer than keep is set to 0 instead of wrapping.
    first = first > keep ? first - keep : 0;
    last = std::min(raw.size(), last + keep);
    std::vector<float> x(raw.begin() + long(first), raw.begin() + long(last));
    // Level: the voiced RMS to the target, then the peaks under the ceiling.
    double gain = db_to_lin(TARGET_RMS_DB - voiced_rms_db(x));
    const double peak = db_to_lin(peak_db(x)) * gain;
    // A voiced RMS of -24 dB asks for +6 dB; a peak at -3 dB would then reach +3, so the gain
    // drops to +2 dB.
    if (peak > db_to_lin(PEAK_DB)) gain *= db_to_lin(PEAK_DB) / peak;
    for (float& v : x) v = float(v * gain);
    // Half the length at most, so the two fades never overlap.
    const size_t fade = std::min(x.size() / 2, size_t(FADE_S * rate));
    for (size_t k = 0; k < fade; ++k) {
        const float f = float(k) / float(fade);
        x[k] *= f;
        x[x.size() - 1 - k] *= f;
    }
    return x;
}
