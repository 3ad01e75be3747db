#pragma once
// The small source-filter voice the animal calls are made of: a band-limited
// sawtooth glottis with jitter, shimmer, period doubling and breath noise,
// shaped by parallel two-pole resonators whose centres may glide, under an
// attack/release envelope with optional tremolo. Routines append to a buffer
// the caller owns and draw from the caller's generator.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "audio/sfx_dsp.h"
#include "audio/sfx_rand.h"

// A value over the normalised time of a call: a plain number, or breakpoints
// [position 0..1, value] joined by smooth (zero-slope) segments.
struct SfxContour {
    std::vector<std::pair<double, double>> points;

    // Implicit on purpose: a plain number is a constant contour.
    SfxContour(double value) : points{{0.0, value}} {}
    SfxContour(std::initializer_list<std::pair<double, double>> breakpoints) : points(breakpoints) {}
    // a → b: from a at the start to b at the end.
    static SfxContour ramp(double from, double to) { return SfxContour{{0.0, from}, {1.0, to}}; }
};

struct SfxFormant {
    SfxContour centre;  // Hz
    double bandwidth;   // Hz
    double gain;
};

struct SfxVoiceParams {
    double jitter = 0.02;    // each period's pitch deviates by up to ± this fraction
    double shimmer = 0.05;   // each period's amplitude by up to ± this fraction
    double sub = 0.0;        // every second period scaled by 1 - sub
    double breath = 0.05;    // breath noise level
    double tilt = 0.35;      // source low-pass: larger is darker
    double attack = 0.01;    // s, at least 0.001
    double release = 0.04;   // s, at least 0.001
    double amp = 0.3;
    double vib_rate = 6.0;   // Hz
    double vib = 0.01;       // fraction of the pitch
    double trem_rate = 0.0;  // Hz
    double trem = 0.0;       // 0 switches tremolo off
};

class SfxVoice {
public:
    using Samples = sfx_dsp::Samples;

    static double contour_at(const SfxContour& c, double k);
    // Appends int(22050 × dur) samples of voice.
    static void voice(Samples& out, double dur, const SfxContour& f0c, const std::vector<SfxFormant>& forms,
                       const SfxVoiceParams& p, SfxRand& rng);
    // Appends int(22050 × max(sec, 0)) zero samples.
    static void silence(Samples& out, double sec);
    // One echo `delay` s later at `gain`; the buffer grows by 2 × delay.
    static void echo(Samples& out, double delay, double gain);
};
