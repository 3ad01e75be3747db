/*
 * Builds footstep sounds by layering filtered noise, short noise grains and decaying sines. The
 * entry point looks the kind up in a table, seeds a generator from the kind's name and the
 * variant, and lets the chosen recipe fill a buffer of the table's length; it then fades the tail,
 * sets the peak and converts to 16 bits. The recipes share no state, so the same kind and variant
 * give the same samples on each call. The order of a recipe's random draws is part of its sound:
 * swapping two noise lines changes the result.
 */
#include "audio/sfx_steps.h"

#include <cmath>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

namespace {

using S = SfxSignal;

// Starts at zero, so it adds no click, and fades as e^(-rate t): at rate 40 it is down to 37%
// after 25 ms.
double sine_decay(double hz, double t, double rate) { return std::sin(TAU * hz * t) * std::exp(-rate * t); }

Samples grass(int64_t n, int v, SfxRand& rng) {
    const Samples h = S::hp(S::noise(n, rng), 0.75);
    const Samples b = S::bp(S::noise(n, rng), 1900.0 + 150.0 * v, 0.9);
    const Samples env = S::step_env(n, 0.012, 2.2, 0.075);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        // The 85 Hz thud is added outside the step envelope: it has its own decay, and the toe hit
        // does not shape it.
        x[size_t(i)] = float((0.5 * h[size_t(i)] + 0.5 * b[size_t(i)]) * env[size_t(i)] + 0.35 * sine_decay(85.0, t, 40.0));
    }
    return x;
}

Samples dirt(int64_t n, int v, SfxRand& rng) {
    const Samples lo = S::lp(S::noise(n, rng), 0.86);
    const Samples env = S::step_env(n, 0.006, 2.6, 0.06);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        // Each variant lifts the thud by 6 Hz, from 70 Hz at v = 0 to 88 Hz at v = 3.
        x[size_t(i)] = float(2.2 * lo[size_t(i)] * env[size_t(i)] + 0.6 * sine_decay(70.0 + 6.0 * v, t, 32.0));
    }
    return x;
}

// The variant number is not used here; variants differ only through the seed that step derives
// from it.
Samples sand(int64_t n, int, SfxRand& rng) {
    const Samples g = S::bp(S::grains(n, rng, 900.0, 0.0012), 2400.0, 0.8);
    const Samples hiss = S::bp(S::noise(n, rng), 1500.0, 0.7);
    const Samples env = S::step_env(n, 0.02, 1.6, 0.09);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] = float((1.2 * g[size_t(i)] + 0.35 * hiss[size_t(i)]) * env[size_t(i)]);
    return x;
}

Samples stone(int64_t n, int v, SfxRand& rng) {
    const Samples c = S::hp(S::noise(n, rng), 0.6);
    const double r = 420.0 + 35.0 * v;
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        x[size_t(i)] = float(0.9 * c[size_t(i)] * std::exp(-260.0 * t) + 0.35 * sine_decay(r, t, 55.0) +
                             0.15 * sine_decay(2.31 * r, t, 80.0) + 0.5 * sine_decay(105.0, t, 45.0));
    }
    // Feedback echo: forwards, so each repeat is echoed again.
    const int64_t d = sample_count(0.06);
    // At 0.16 s the sound has room for two repeats: 0.35 of the hit after 0.06 s and 0.35 x 0.35,
    // about 0.12, after 0.12 s.
    for (int64_t i = d; i < n; ++i) x[size_t(i)] += float(0.35 * double(x[size_t(i - d)]));
    return x;
}

Samples gravel(int64_t n, int, SfxRand& rng) {
    const Samples g = S::bp(S::grains(n, rng, 420.0, 0.003), 1300.0, 0.9);
    const Samples lo = S::lp(S::noise(n, rng), 0.9);
    const Samples env = S::step_env(n, 0.008, 1.4, 0.1);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] = float((1.4 * g[size_t(i)] + 1.2 * lo[size_t(i)]) * env[size_t(i)]);
    return x;
}

Samples wood(int64_t n, int v, SfxRand& rng) {
    const double f0 = 160.0 + 14.0 * v;
    const Samples c = S::bp(S::noise(n, rng), 1200.0, 1.2);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        x[size_t(i)] = float(0.6 * sine_decay(f0, t, 28.0) + 0.25 * sine_decay(2.7 * f0, t, 45.0) +
                             0.8 * c[size_t(i)] * std::exp(-120.0 * t));
    }
    // A single echo: backwards, so the repeat is not echoed again.
    const int64_t d = sample_count(0.07);
    for (int64_t i = n - 1; i >= d; --i) x[size_t(i)] += float(0.4 * double(x[size_t(i - d)]));
    return x;
}

Samples metal(int64_t n, int v, SfxRand& rng) {
    const Samples c = S::hp(S::noise(n, rng), 0.5);
    // The partials are not whole multiples of the first, which gives the metallic ring. Only the
    // first moves with v; higher ones start weaker (1, 1/2, 1/3, 1/4) and die sooner.
    const double partials[] = {510.0 + 20.0 * v, 1290.0, 2130.0, 3020.0};
    const double decays[] = {14.0, 23.0, 32.0, 41.0};
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        double sum = 0.0;
        for (int p = 0; p < 4; ++p) sum += sine_decay(partials[p], t, decays[p]) / (p + 1);
        x[size_t(i)] = float(0.5 * sum + 0.6 * c[size_t(i)] * std::exp(-300.0 * t) + 0.4 * sine_decay(95.0, t, 35.0));
    }
    return x;
}

Samples snow(int64_t n, int, SfxRand& rng) {
    const Samples g = S::lp(S::grains(n, rng, 1500.0, 0.002), 0.55);
    const Samples q = S::bp(S::grains(n, rng, 260.0, 0.004), 900.0, 2.5);
    const Samples env = S::step_env(n, 0.03, 1.2, 0.0);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] = float((1.6 * g[size_t(i)] + 0.8 * q[size_t(i)]) * env[size_t(i)]);
    return x;
}

Samples water(int64_t n, int, SfxRand& rng) {
    const Samples s = S::bp(S::noise(n, rng), 1100.0, 0.6);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        x[size_t(i)] = float(s[size_t(i)] * std::sin(PI * std::min(3.0 * k, 1.0)) * std::pow(1.0 - k, 1.5));
    }
    const int64_t len = sample_count(0.05);
    for (int b = 0; b < 2; ++b) {
        // Each blip starts 0.06 to 0.2 s in and lasts 0.05 s, so it ends by 0.25 s, inside the
        // 0.34 s sound. The two may overlap, hence the adding.
        const int64_t start = sample_count(rng.u(0.06, 0.2));
        PhaseAcc ph;
        for (int64_t q = 0; q < len && start + q < n; ++q) {
            const double j = double(q) / double(len);
            x[size_t(start + q)] += float(0.45 * std::sin(ph.step(lerp(450.0, 1300.0, j))) * std::sin(PI * j));
        }
    }
    return x;
}

Samples resin(int64_t n, int, SfxRand& rng) {
    const Samples noise = S::noise(n, rng);
    Samples x(static_cast<size_t>(n));
    double low = 0.0, band = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The filter is written out here because its centre glides from 900 to 180 Hz, while bp
        // takes one fixed frequency. The coefficient is therefore worked out again for each
        // sample.
        const double f = 2.0 * std::sin(PI * lerp(900.0, 180.0, k) / SFX_RATE);
        // Order matters: high uses low and band from the sample before, then band is updated, and
        // low takes the new band.
        const double high = double(noise[size_t(i)]) - low - 0.25 * band;
        band += f * high;
        low += f * band;
        x[size_t(i)] = float(0.5 * band * std::sin(PI * k));
    }
    const int64_t at = sample_count(0.22), len = sample_count(0.03);
    for (int64_t q = 0; q < len && at + q < n; ++q) {
        const double tp = double(q) / SFX_RATE;
        // The linear fade reaches zero at 0.03 s, the same length as len; change both together or
        // the pip ends in a click or turns negative.
        x[size_t(at + q)] += float(0.8 * std::sin(TAU * 260.0 * tp) * (1.0 - tp / 0.03));
    }
    return x;
}

Samples slag(int64_t n, int, SfxRand& rng) {
    const Samples g = S::hp(S::grains(n, rng, 520.0, 0.0015), 0.55);
    const Samples env = S::step_env(n, 0.004, 1.8, 0.08);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        x[size_t(i)] = float(1.3 * g[size_t(i)] * env[size_t(i)] + 0.08 * sine_decay(2600.0, t, 60.0) +
                             0.35 * sine_decay(90.0, t, 40.0));
    }
    return x;
}

// No random draws: the variants differ only in the top partial, 2350 Hz at v = 0 and 2560 Hz at v
// = 3.
Samples glass(int64_t n, int v, SfxRand&) {
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        x[size_t(i)] = float(0.4 * sine_decay(2350.0 + 70.0 * v, t, 30.0) + 0.2 * sine_decay(3720.0, t, 45.0) +
                             0.4 * sine_decay(120.0, t, 50.0));
    }
    return x;
}

// Ties a kind to its length and builder. A builder must return n samples and take its randomness
// from rng only, or the sound stops being repeatable.
struct StepRecipe {
    std::string_view kind;
    double seconds;
    Samples (*build)(int64_t n, int v, SfxRand& rng);
};
constexpr StepRecipe RECIPES[] = {
    {"grass", 0.22, grass}, {"dirt", 0.17, dirt},   {"sand", 0.24, sand},   {"stone", 0.16, stone},
    {"gravel", 0.26, gravel}, {"wood", 0.2, wood},  {"metal", 0.32, metal}, {"snow", 0.26, snow},
    {"water", 0.34, water}, {"resin", 0.3, resin},  {"slag", 0.22, slag},   {"glass", 0.25, glass},
};
// Checks the count only. The names must also match the public list, because a kind not found here
// plays as silence.
static_assert(std::size(RECIPES) == SfxSteps::STEP_KINDS.size(), "one recipe per step kind");

}  // namespace

engine::PcmStream SfxSteps::step(std::string_view kind, int v) {
    for (const StepRecipe& r : RECIPES) {
        if (r.kind != kind) continue;
        // The hash is widened to 64 bits first, so the sum does not wrap at 32. Variant 2 adds
        // 1954 to the kind's seed.
        SfxRand rng(int64_t(SfxSignal::text_hash(kind)) + 977 * int64_t(v));
        Samples x = r.build(sample_count(r.seconds), v, rng);
        // About 4 ms of fade, so a recipe still sounding at its end does not click. It comes
        // before norm, so the peak is measured on the samples that are kept.
        SfxSignal::fade_tail(x, 88);
        SfxSignal::norm(x, 0.75);
        return SfxSignal::wav(x);
    }
    return SfxSignal::wav(Samples(size_t(sample_count(0.1)), 0.0f));
}
