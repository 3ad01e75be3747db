/*
 * Synthesises short one-shots sample by sample: each sound sums sines and noise, multiplies them
 * by an envelope and hands the buffer to the 16-bit conversion. Nothing is normalised here, so the
 * gains in each formula set the loudness and the conversion clamps whatever passes full scale. The
 * seeded sounds draw their pitch, if they vary it, before the noise, and the number and order of
 * draws decide the result. In the loops t is time in seconds and k is the position from 0 up to,
 * but not reaching, 1.
 */
#include "audio/sfx_tools.h"

#include <cmath>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

engine::PcmStream SfxTools::chop_wood(int64_t seed) {
    SfxRand rng(seed);
    const double f0 = rng.u(150.0, 200.0);
    const int64_t n = sample_count(0.14);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // The noise click fades to zero over the first 12 ms, about 265 samples. Past that the
        // generator is not called at all, so changing this length also changes how many draws are
        // made.
        const double c = t < 0.012 ? rng.noise() * 0.55 * (1.0 - t / 0.012) : 0.0;
        x[size_t(i)] = float((0.5 * std::sin(TAU * f0 * t) + 0.22 * std::sin(TAU * 1.94 * f0 * t) + c) *
                             std::pow(1.0 - k, 3.0));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::chop_stone(int64_t seed) {
    SfxRand rng(seed + 17);
    const int64_t n = sample_count(0.12);
    Samples x(static_cast<size_t>(n));
    double p = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // A one-pole low-pass written inline. The weights sum to 1, so p stays within the range of
        // the noise; the 0.82 in chop_dirt holds more of the past and sounds duller.
        p = 0.55 * p + 0.45 * rng.noise();
        x[size_t(i)] = float((0.7 * p + 0.25 * std::sin(TAU * 320.0 * t)) * std::pow(1.0 - k, 4.0));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::chop_dirt(int64_t seed) {
    SfxRand rng(seed + 41);
    const int64_t n = sample_count(0.16);
    Samples x(static_cast<size_t>(n));
    double p = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        p = 0.82 * p + 0.18 * rng.noise();
        x[size_t(i)] = float(0.9 * p * std::pow(1.0 - k, 2.2));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::twig_snap(int64_t seed) {
    SfxRand rng(seed + 4471);
    const int64_t n = sample_count(0.22);
    Samples x(static_cast<size_t>(n));
    Smoother low(0.45);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double nz = rng.noise();
        low.step(nz);
        // Full level for the first 3%, about 6.6 ms, then a steep fall: the curve takes over at
        // 0.97^5, about 0.86, and is at 0.03 halfway through.
        const double env = k < 0.03 ? 1.0 : std::pow(1.0 - k, 5.0);
        x[size_t(i)] = float((0.55 * nz + 0.45 * low.y) * env * 0.8);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::pop(int64_t seed) {
    SfxRand rng(seed + 313);
    const double f0 = rng.u(380.0, 470.0);
    const int64_t n = sample_count(0.1);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The pitch rises to 3.4 times its start, for example from 400 towards 1360 Hz. Since it
        // changes at each sample, the phase is accumulated rather than computed as frequency times
        // time.
        const double phase = ph.step(f0 * (1.0 + 2.4 * k));
        const double c = k < 0.1 ? rng.noise() * 0.35 * (1.0 - k / 0.1) : 0.0;
        x[size_t(i)] = float((0.7 * std::sin(phase) + c) * std::pow(1.0 - k, 2.6));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::chew(int64_t seed) {
    SfxRand rng(seed + 717);
    const double f = rng.u(120.0, 170.0);
    const int64_t n = sample_count(0.16);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    Smoother low(0.22);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double phase = ph.step(f);
        low.step(rng.noise());
        // The second factor dips to 0.4 at k = 1/6, 1/2 and 5/6 and returns to 1 at 1/3 and 2/3,
        // which splits the sound into separate bites under one overall fade.
        const double env = std::pow(1.0 - k, 1.8) * (1.0 - 0.6 * std::fabs(std::sin(3.0 * PI * k)));
        x[size_t(i)] = float((0.8 * low.y + 0.25 * std::sin(phase)) * env);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::hurt(int64_t seed) {
    SfxRand rng(seed + 2081);
    const double f0 = rng.u(190.0, 240.0);
    const int64_t n = sample_count(0.3);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    Smoother low(0.12);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The pitch sinks to 55% of its start, for example from 200 to 110 Hz.
        const double phase = ph.step(f0 * (1.0 - 0.45 * k));
        low.step(rng.noise());
        const double env = k < 0.05 ? k / 0.05 : std::pow(1.0 - k, 1.6);
        x[size_t(i)] = float((0.55 * std::sin(phase) + 0.18 * std::sin(2.0 * phase) + 0.5 * low.y) * env * 0.8);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::snore(int64_t seed) {
    SfxRand rng(seed + 5150);
    const int64_t n = sample_count(3.0);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    Smoother low(0.03);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        // Position within a 1.5 s breath; the 3 s sound holds two. Each has a loud part up to
        // 0.45, a quieter one up to 0.85, then silence.
        const double c = std::fmod(t, 1.5) / 1.5;
        low.step(rng.noise());
        double env = 0.0, f = 62.0;
        if (c < 0.45) {
            // Both arcs start and end at zero, so the jumps in pitch between the parts fall where
            // nothing is heard.
            env = 0.9 * std::sin(PI * c / 0.45);
            f = 58.0 + 30.0 * c;
        } else if (c < 0.85) {
            env = 0.45 * std::sin(PI * (c - 0.45) / 0.4);
            f = 44.0;
        }
        const double phase = ph.step(f);
        x[size_t(i)] = float((0.55 * std::sin(phase) + 2.4 * low.y) * env * 0.75);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::beep(int ore) {
    const double f = ore == COPPER_ORE ? 660.0 : ore == GOLD_ORE ? 1180.0 : 880.0;
    const int64_t n = sample_count(0.09);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The half-sine envelope is zero at the start and nearly zero at the end, which keeps the
        // bare tone free of clicks.
        x[size_t(i)] = float(0.6 * std::sin(ph.step(f)) * std::sin(PI * k));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::zap(bool heavy) {
    // Fixed seeds: each of the two zaps is the same on every call.
    SfxRand rng(heavy ? 5151 : 7373);
    const double dur = heavy ? 0.14 : 0.2;
    const double f_start = heavy ? 1100.0 : 2200.0;
    const double f_end = heavy ? 160.0 : 420.0;
    const double sub = heavy ? 0.35 : 0.1;
    const int64_t n = sample_count(dur);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    Smoother hiss(0.5);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The power 0.45 puts most of the drop early: a tenth of the way in, the heavy zap has
        // already fallen from 1100 to about 766 Hz.
        const double phase = ph.step(lerp(f_start, f_end, std::pow(k, 0.45)));
        const double nz = rng.noise();
        hiss.step(nz);
        double env = std::pow(1.0 - k, 1.7);
        if (k < 0.02) env *= k / 0.02;
        // Half the phase gives a tone an octave below. This needs a phase that runs on past one
        // turn; wrapped at TAU, the half-phase sine would lose its negative halves. Noise minus
        // its smoothed self leaves the hiss.
        x[size_t(i)] = float((0.6 * std::sin(phase) + sub * std::sin(phase / 2.0) + 0.25 * (nz - hiss.y)) * env * 0.8);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxTools::reload_click() {
    SfxRand rng(818);
    const int64_t n = sample_count(0.35);
    Samples x(size_t(n), 0.0f);
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        double v = 0.0;
        if (t < 0.03) v += rng.noise() * (1.0 - t / 0.03) * 0.8;
        if (t > 0.08) {
            // 0.27 is the 0.35 s length less the 0.08 s start, so k2 runs from 0 to 1 and the arc
            // closes at the end of the buffer. Change the three together.
            const double k2 = (t - 0.08) / 0.27;
            v += 0.35 * std::sin(ph.step(lerp(500.0, 1900.0, k2))) * std::sin(PI * k2);
        }
        x[size_t(i)] = float(v);
    }
    return SfxSignal::wav(x);
}
