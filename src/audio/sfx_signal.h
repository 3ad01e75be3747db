#pragma once
// The signal functions the recipes share, and the conversion of a working
// signal into a 16-bit stream. Pure functions: each returns a new array unless
// it says "in place".
#include <cstdint>
#include <string_view>

#include "audio/sfx_dsp.h"
#include "audio/sfx_rand.h"
#include "engine/audio/pcm_stream.h"

class SfxSignal {
public:
    using Samples = sfx_dsp::Samples;

    // Full scale of the 16-bit streams: ±30000, not 32767, for headroom.
    static constexpr double FULL_SCALE = 30000.0;

    // Clamp to -1..1, scale by 30000 and drop the fraction toward zero: 16-bit,
    // 22050 Hz, one channel, no loop.
    static engine::PcmStream wav(const Samples& x, engine::LoopMode loop = engine::LoopMode::NONE);
    // 256 samples of zero appended, then wav (the 4 s beds).
    static engine::PcmStream bed(Samples x);

    // n draws U(-1, 1).
    static Samples noise(int64_t n, SfxRand& rng);
    // One-pole low-pass y = y k + x (1 - k); k near 1 is darker.
    static Samples lp(const Samples& x, double k);
    // x - lp(x, k).
    static Samples hp(const Samples& x, double k);
    // State-variable band-pass (Chamberlin form).
    static Samples bp(const Samples& x, double freq, double q);
    // Noise grains crowding toward the start: density grains a second of len_s each.
    static Samples grains(int64_t n, SfxRand& rng, double density, double len_s);
    // A footstep envelope with an optional second, weaker hit at `toe` seconds.
    static Samples step_env(int64_t n, double attack, double decay_pow, double toe);
    // Scales in place so the largest magnitude is `peak`; silence stays silence.
    static Samples& norm(Samples& x, double peak);
    // In place: a low thud of 0.05 to 0.12 s at sample `at`.
    static void add_thump(Samples& x, int64_t at, SfxRand& rng, double amp);
    // In place: a metallic clank (four inharmonic partials) at sample `at`.
    static void add_clank(Samples& x, int64_t at, SfxRand& rng, double amp);

    // In place: the last 0.08 s blended into the first 0.08 s and cut off, so
    // the end runs on into the start.
    static void cross_fade_loop(Samples& x);
    // In place: linear fades of 0.05 s at both ends (the beds).
    static void fade_both_ends(Samples& x);
    // In place: the last `count` samples (or all, if fewer) fade to 0.
    static void fade_tail(Samples& x, int64_t count);

    // The fixed 32-bit text hash of kind names (FNV-1a), the same on every run.
    static uint32_t text_hash(std::string_view text);
};
