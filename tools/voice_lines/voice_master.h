#pragma once
// The finishing of one spoken line: the silence at both ends cut (keeping a
// short breath), 8 ms fades, the level brought to one loudness (RMS of the
// voiced part) with the peaks kept under a ceiling.
#include <vector>

struct VoiceMaster {
    static constexpr double TARGET_RMS_DB = -18.0;  // loudness of every line
    static constexpr double PEAK_DB = -1.0;         // ceiling of any sample
    static constexpr double GATE_DB = -45.0;        // below this a sample is silence
    static constexpr double KEEP_S = 0.06;          // breath kept at each end
    static constexpr double FADE_S = 0.008;

    static std::vector<float> finish(const std::vector<float>& raw, int rate);
    // RMS in dB over the samples above the gate.
    static double voiced_rms_db(const std::vector<float>& x);
    static double peak_db(const std::vector<float>& x);
};
