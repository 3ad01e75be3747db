#pragma once
// Sample-rate conversion for speech going to the voice codec: a windowed-sinc
// low-pass at the new rate's band edge, evaluated at each output instant, so
// nothing above 4 kHz folds back into the voice band as hiss. The filter is
// tabulated once for PHASES fractional offsets.
#include <cstdint>
#include <vector>

class Resampler {
public:
    static constexpr int HALF_TAPS = 24;    // zero crossings each side, at the lower rate
    static constexpr double CUTOFF = 0.45;  // of the lower rate: 3600 Hz at 8000
    static constexpr int PHASES = 512;

    Resampler(int from_rate, int to_rate);

    // 16-bit PCM at the input rate to samples in [-1, 1] at the output rate.
    std::vector<float> convert(const std::vector<int16_t>& pcm) const;

private:
    double _step = 1.0;  // input samples per output sample
    int _half = 1;       // taps each side, in input samples
    std::vector<float> _table;  // PHASES + 1 rows of 2 × _half taps, each row normalised to sum 1
};
