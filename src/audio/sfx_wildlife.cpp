/*
 * Synthesizes animal calls sample by sample from a seeded random source: each builder draws its
 * length and pitch, then drives oscillators through an envelope that starts at zero and fades out
 * by the end. The order of the random draws is part of the sound, so adding or moving one changes
 * what later draws give for the same seed.
 */
#include "audio/sfx_wildlife.h"

#include <cmath>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

engine::PcmStream SfxWildlife::chirp(int64_t seed) {
    SfxRand rng(seed + 9191);
    Samples x;
    const int64_t notes = rng.n(2, 4);
    for (int64_t note = 0; note < notes; ++note) {
        const int64_t n = sample_count(rng.u(0.05, 0.11));
        const double f0 = rng.u(3200.0, 4800.0);
        const double f1 = f0 * rng.u(0.65, 1.35);
        const double warble = rng.u(30.0, 70.0);
        PhaseAcc ph;
        for (int64_t i = 0; i < n; ++i) {
            const double t = double(i) / SFX_RATE, k = double(i) / double(n);
            // The frequency is accumulated into a phase, so the glide and the warble bend the
            // pitch without a jump in the wave.
            const double phase = ph.step(lerp(f0, f1, k) * (1.0 + 0.06 * std::sin(TAU * warble * t)));
            const double s = std::sin(PI * k);
            // The squared sine is zero at the start and nearly zero at the end, so notes meet the
            // silence between them without a click.
            x.push_back(float(0.5 * std::sin(phase) * s * s));
        }
        x.insert(x.end(), size_t(sample_count(rng.u(0.03, 0.09))), 0.0f);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWildlife::wolf_howl(int64_t seed) {
    SfxRand rng(seed + 4242);
    const int64_t n = sample_count(rng.u(2.6, 3.6));
    const double base = rng.u(330.0, 420.0);
    const double peak = base * rng.u(1.45, 1.7);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    Smoother low(0.05);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // The pitch climbs during the first quarter and sinks over the last 30 percent to 0.55 of
        // the rise: base 400 and peak 600 end near 510 Hz.
        const double shape = smoothstep(0.0, 0.25, k) * (1.0 - 0.45 * smoothstep(0.7, 1.0, k));
        const double f = lerp(base, peak, shape) * (1.0 + 0.012 * std::sin(TAU * 5.5 * t));
        const double phase = ph.step(f);
        low.step(rng.noise());
        const double env = smoothstep(0.0, 0.12, k) * (1.0 - smoothstep(0.82, 1.0, k));
        x[size_t(i)] = float((0.6 * std::sin(phase) + 0.16 * std::sin(2.0 * phase) + 0.05 * std::sin(3.0 * phase) +
                              0.18 * low.y) * env * 0.7);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWildlife::wolf_growl(int64_t seed) {
    SfxRand rng(seed + 4343);
    const int64_t n = sample_count(rng.u(0.6, 1.0));
    const double f0 = rng.u(85.0, 110.0);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    Smoother low(0.08);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        const double phase = ph.step(f0 * (1.0 + 0.1 * std::sin(9.0 * k)));
        low.step(rng.noise());
        // The absolute value doubles the rate: 12.5 Hz gives 25 pulses a second, between 0.6 and
        // 1.0.
        const double tremolo = 0.6 + 0.4 * std::fabs(std::sin(TAU * 12.5 * t));
        const double env = smoothstep(0.0, 0.08, k) * (1.0 - smoothstep(0.75, 1.0, k));
        x[size_t(i)] = float((0.35 * sat(2.0 * std::sin(phase)) + 0.55 * low.y) * env * tremolo * 0.8);
    }
    return SfxSignal::wav(x);
}
