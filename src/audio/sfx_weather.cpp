/*
 * Builds weather, impact and re-entry sounds from layered noise, low sines and scattered bursts,
 * each in one buffer that ends in the 16-bit conversion. Every routine makes its own generator
 * from its arguments or a fixed seed, so equal arguments give equal sounds and no state is shared
 * between calls. Layers are added in sequence to the same samples, and random draws are consumed
 * in that sequence, so moving a layer alters those after it. Thunder and sizzle are scaled to a
 * set peak; the others rely on the clamp in the conversion.
 */
#include "audio/sfx_weather.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

namespace {

// One row of settings per distance. duration and wave_start are in seconds, the latter being the
// earliest onset of a rumble wave; rumble_c goes to both rumble smoothers; rumble_peak is the
// rumble's level before cracks are added; crack_softness blends from raw noise at 0 to smoothed
// noise at 1.
struct ThunderKind {
    double duration;
    double wave_start;
    double rumble_c;
    double rumble_peak;
    double crack_softness;
    double crack_gain;  // 0: no cracks
    double bang_gain;   // 0: no bang
};
constexpr ThunderKind THUNDER_KINDS[] = {
    {6.5, 0.1, 0.06, 0.55, 0.15, 1.6, 1.5},
    {7.5, 0.22, 0.035, 0.7, 0.55, 0.7, 1.0},
    {8.5, 0.0, 0.018, 0.92, 0.0, 0.0, 0.0},
};
static_assert(std::size(THUNDER_KINDS) == 3, "near, mid and far");

}  // namespace

engine::PcmStream SfxWeather::thunder(int kind, int slot) {
    // Clamped before it serves as index and seed, so 7 plays as far and -1 as near.
    kind = std::clamp(kind, 0, 2);
    const ThunderKind& tk = THUNDER_KINDS[kind];
    SfxRand rng(7700 + 131 * int64_t(kind) + 977 * int64_t(slot));
    const int64_t n = sample_count(tk.duration);
    Samples x(size_t(n), 0.0f);

    // Envelope grid of 100 points a second, summed from 5 to 8 rumble waves.
    const int64_t grid_n = int64_t(tk.duration * 100.0) + 2;
    std::vector<double> grid(size_t(grid_n), 0.0);
    const uint32_t waves = 5 + rng.r() % 4;
    for (uint32_t w = 0; w < waves; ++w) {
        // The power 1.5 crowds onsets toward the start: a draw of 0.5 becomes 0.354, which for the
        // near kind gives 0.1 + 0.354 x 6.5 x 0.55, about 1.36 s.
        const double onset = tk.wave_start + std::pow(rng.unit(), 1.5) * tk.duration * 0.55;
        const double amp = rng.u(0.35, 1.0);
        const double attack = rng.u(0.06, 0.35);
        const double decay = rng.u(0.6, 2.2);
        for (int64_t g = 0; g < grid_n; ++g) {
            const double tau = double(g) / 100.0 - onset;
            if (tau > 0.0) grid[size_t(g)] += amp * std::min(tau / attack, 1.0) * std::exp(-tau / decay);
        }
    }
    double flicker = 1.0;
    for (double& p : grid) {
        // A random walk held between 0.35 and 1, one step each 10 ms. The rumble loop interpolates
        // between grid points, so the steps are not heard as jumps.
        flicker = std::clamp(flicker + rng.u(-0.35, 0.35), 0.35, 1.0);
        p *= flicker;
    }

    Smoother s1(tk.rumble_c), s2(tk.rumble_c);
    for (int64_t i = 0; i < n; ++i) {
        const double p = double(i) * 100.0 / SFX_RATE;
        const int64_t g = int64_t(p);
        const double e = lerp(grid[size_t(g)], grid[size_t(g + 1)], p - double(g));
        x[size_t(i)] = float(s2.step(s1.step(rng.noise())) * e);
    }
    // The rumble is levelled before the cracks go in, because the number and overlap of its waves
    // vary; this fixes the balance between the two.
    SfxSignal::norm(x, tk.rumble_peak);

    if (tk.crack_gain > 0.0) {
        double t0 = 0.0;
        Smoother s(0.5);
        const uint32_t cracks = 6 + rng.r() % 5;
        // Cracks last 8 to 30 ms and start 15 to 70 ms apart, so neighbours can overlap and add
        // up.
        for (uint32_t c = 0; c < cracks; ++c) {
            const int64_t len = int64_t(SFX_RATE * rng.u(0.008, 0.03));
            const double amp = rng.u(0.6, 1.0) * tk.crack_gain;
            const int64_t start = int64_t(t0 * SFX_RATE);
            for (int64_t q = 0; q < len && start + q < n; ++q) {
                const double r = rng.noise();
                s.step(r);
                x[size_t(start + q)] +=
                    float(lerp(r, s.y, tk.crack_softness) * std::pow(1.0 - double(q) / double(len), 1.5) * amp);
            }
            t0 += rng.u(0.015, 0.07);
        }
        // The bang follows the cracks, at the latest 10 x 0.07 + 0.02 = 0.72 s in, so its 1.6 s
        // fit even in the shortest thunder.
        const int64_t bang_at = int64_t(SFX_RATE * (t0 + 0.02));
        const int64_t bang_len = sample_count(1.6);
        PhaseAcc ph;
        Smoother b(0.12);
        for (int64_t q = 0; q < bang_len && bang_at + q < n; ++q) {
            const double tau = double(q) / SFX_RATE;
            // Slides from 75 to 34 Hz over 0.8 s, then holds.
            const double phase = ph.step(lerp(75.0, 34.0, std::min(tau / 0.8, 1.0)));
            const double bv = b.step(rng.noise());
            const double env = std::exp(-2.6 * tau) * std::min(tau / 0.004, 1.0);
            x[size_t(bang_at + q)] += float((0.9 * std::sin(phase) + 2.2 * bv) * env * tk.bang_gain);
        }
        // Rumble, cracks and bang together can pass 1; tanh rounds those peaks off, where the
        // conversion would cut them flat.
        for (float& v : x) v = float(std::tanh(1.2 * double(v)));
    }

    // Fade first, then scale, so the final peak is taken from the finished shape.
    SfxSignal::fade_tail(x, sample_count(0.4));
    SfxSignal::norm(x, 0.97);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWeather::sizzle(int slot) {
    SfxRand rng(5150 + 37 * int64_t(slot));
    const int64_t n = sample_count(rng.u(0.26, 0.34));
    Samples x = SfxSignal::hp(SfxSignal::noise(n, rng), 0.55);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The flutter runs 31 cycles over the whole sound, whatever its length, and moves the gain
        // between 0.5 and 1. The fresh draw at each sample roughens its phase.
        const double flutter = 0.75 + 0.25 * std::sin(TAU * 31.0 * k + rng.unit() * 0.3);
        x[size_t(i)] = float(double(x[size_t(i)]) * std::min(k / 0.04, 1.0) * std::pow(1.0 - k, 1.6) * flutter);
    }
    const int64_t spits = rng.n(4, 7);
    for (int64_t s = 0; s < spits; ++s) {
        const int64_t start = rng.n(0, n - 60);
        const double amp = rng.u(0.4, 0.8);
        for (int64_t q = 0; q < 40; ++q) {
            // Drawn outside the bounds test, so each spit uses 40 draws wherever it lands.
            const double v = rng.noise() * amp * (1.0 - double(q) / 40.0);
            if (start + q >= 0 && start + q < n) x[size_t(start + q)] += float(v);
        }
    }
    SfxSignal::norm(x, 0.8);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWeather::sonic_boom(int64_t seed) {
    SfxRand rng(seed + 7717);
    const int64_t n = sample_count(2.2);
    const double gap = rng.u(0.09, 0.2);
    const double booms[] = {0.0, gap};
    Samples x(static_cast<size_t>(n));
    Smoother low(0.03);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        const double nz = rng.noise();
        low.step(nz);
        double v = 0.0;
        // Both booms and the rumble share one noise value per sample. The second boom joins once t
        // passes the gap, without using more draws.
        for (double bt : booms) {
            const double d = t - bt;
            if (d >= 0.0) v += 0.9 * std::sin(TAU * 48.0 * d) * std::exp(-14.0 * d) + 0.5 * nz * std::exp(-40.0 * d);
        }
        v += 2.0 * low.y * std::exp(-1.6 * t) * smoothstep(0.0, 0.1, t);
        x[size_t(i)] = float(v);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWeather::crash_impact(int64_t seed, int kind) {
    SfxRand rng(13 * seed + 577 * int64_t(kind) + 91);
    const int64_t n = sample_count(3.6);
    Samples x(size_t(n), 0.0f);
    double h = 0.0;
    // Only kind 2 has an approach before the impact, 0.5 to 0.8 s long; the others strike at
    // sample 0.
    if (kind == 2) {
        h = rng.u(0.5, 0.8);
        const int64_t hit = int64_t(SFX_RATE * h);
        Smoother a(0.12), b(0.12);
        for (int64_t i = 0; i < hit && i < n; ++i) {
            const double t = double(i) / SFX_RATE;
            a.step(rng.noise());
            b.step(a.y);
            // The difference of two smoothers keeps a middle band of noise. The absolute value of
            // a 13 Hz sine makes it tremble 26 times a second.
            x[size_t(i)] = float((a.y - b.y) * 2.2 * (0.7 + 0.3 * std::fabs(std::sin(TAU * 13.0 * t))) *
                                 smoothstep(0.0, 0.1, t / h) * 0.8);
        }
    }
    // Same formula as in the approach, so the blast starts on the sample where the approach stops.
    const int64_t hit = int64_t(SFX_RATE * h);
    // Decay rates per second: kind 1 fades more slowly, so its blast and rumble last longer than
    // those of other kinds.
    const double m = kind == 1 ? 4.0 : 18.0;
    const double tail = kind == 1 ? 1.4 : 5.0;
    Smoother low(0.02), mid(0.2);
    for (int64_t i = hit; i < n; ++i) {
        const double tau = double(i - hit) / SFX_RATE;
        const double nz = rng.noise();
        low.step(nz);
        mid.step(nz);
        const double f = lerp(55.0, 28.0, std::min(2.0 * tau, 1.0));
        x[size_t(i)] += float(1.1 * std::sin(TAU * f * tau) * std::exp(-5.0 * tau) + 0.9 * mid.y * std::exp(-m * tau) +
                              2.6 * low.y * std::exp(-tail * tau) * smoothstep(0.0, 0.02, tau));
    }
    const int64_t debris = rng.n(6, 11);
    for (int64_t d = 0; d < debris; ++d) {
        const int64_t at = hit + int64_t(SFX_RATE * rng.u(0.12, 1.8));
        // Later debris is weaker: 1.1 s after the hit the factor is 0.5. The 2.2 must stay above
        // the latest delay of 1.8 s, where it is still 0.18, or the amplitude would turn negative.
        const double amp = rng.u(0.25, 0.55) * (1.0 - double(at - hit) / (SFX_RATE * 2.2));
        SfxSignal::add_thump(x, at, rng, amp);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWeather::entry_roar_v(int64_t seed, double dur_seconds, int kind) {
    SfxRand rng(31 * seed + 1000 * int64_t(kind) + 3301);
    const int64_t n = sample_count(dur_seconds);
    const double wobble = rng.u(0.25, 0.6);
    const double flutter = rng.u(6.0, 11.0);
    const double whistle_from = rng.u(1100.0, 1600.0);
    const double whistle_to = rng.u(260.0, 420.0);
    Samples x(static_cast<size_t>(n));
    Smoother low(0.018), low2(0.05), mid(0.14);
    PhaseAcc ph, ph2;
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        const double k = double(i) / double(n);
        const double nz = rng.noise();
        low.step(nz);
        low2.step(low.y);
        mid.step(nz);
        // Swells over the first 35%, keeps rising slowly to full level and closes over the last
        // 3%.
        const double env = smoothstep(0.0, 0.35, k) * (0.75 + 0.25 * k) * (1.0 - smoothstep(0.97, 1.0, k));
        const double wob = 0.8 + 0.2 * std::sin(TAU * wobble * t);
        const double phase = ph.step(32.0 + 26.0 * k);
        double v = (2.4 * low.y + 1.4 * low2.y + 0.3 * std::sin(phase)) * wob;
        if (kind == 1) {
            const double f2 = lerp(whistle_from, whistle_to, std::pow(k, 0.7)) * (1.0 + 0.012 * std::sin(TAU * 5.5 * t));
            v += 0.16 * std::sin(ph2.step(f2)) * smoothstep(0.05, 0.4, k) + 0.35 * mid.y;
        } else if (kind == 2) {
            // Halving the rate makes up for the absolute value, which doubles it: at flutter 8 a 4
            // Hz sine gives 8 dips a second, down to 0.55.
            const double fl = 0.55 + 0.45 * std::fabs(std::sin(TAU * flutter * t * 0.5));
            v = v * fl + 0.55 * mid.y * fl;
        } else {
            v += 0.4 * mid.y;
        }
        x[size_t(i)] = float(0.85 * v * env);
    }
    if (kind == 2) {
        const int64_t crackles = int64_t(3.0 * dur_seconds);
        // About three crackles a second of roar. The test on n keeps an empty roar from asking for
        // a random position and dividing by zero.
        for (int64_t c = 0; c < crackles && n > 0; ++c) {
            const int64_t start = rng.n(int64_t(0.25 * double(n)), n - 1);
            const int64_t len = int64_t(SFX_RATE * rng.u(0.02, 0.07));
            // Louder toward the end: a crackle starting halfway gets half its drawn level.
            const double amp = rng.u(0.35, 0.8) * double(start) / double(n);
            Smoother s(0.35);
            for (int64_t q = 0; q < len && start + q < n; ++q) {
                const double r = rng.noise();
                s.step(r);
                x[size_t(start + q)] += float((r - s.y) * std::pow(1.0 - double(q) / double(len), 2.0) * amp);
            }
        }
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxWeather::break_block(std::string_view kind) {
    // The fixed seed gives every kind the same noise; only the tone under it differs, and an
    // unknown kind gets 120 Hz.
    SfxRand rng(909);
    const double base = kind == "stone" ? 90.0 : kind == "dirt" ? 70.0 : 120.0;
    const int64_t n = sample_count(0.26);
    Samples x(static_cast<size_t>(n));
    double p = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        const double k = double(i) / double(n);
        p = 0.7 * p + 0.3 * rng.noise();
        x[size_t(i)] = float((0.45 * std::sin(TAU * base * t) + 0.5 * p) * std::pow(1.0 - k, 2.4));
    }
    return SfxSignal::wav(x);
}
