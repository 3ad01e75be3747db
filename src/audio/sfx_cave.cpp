/*
 * Synthesises cave ambience, a looping swarm of flies and a screech. For ambience, cave looks a
 * kind up in a recipe table, seeds a generator from kind and slot, runs the recipe's builder for
 * the dry sound, adds the reverberation tail and levels the result. The builders share no state
 * beyond the generator passed in, and the order of their draws is part of the sound. flies and
 * screech stand apart from the table and get no reverberation.
 */
#include "audio/sfx_cave.h"

#include <cmath>
#include <vector>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

namespace {

using S = SfxSignal;

// The pitch climbs from f0 to 2.2 times f0, so 1000 ends near 2200, while the cubic fade has
// already cut the level to an eighth at the halfway point.
Samples drip(SfxRand& rng) {
    const int64_t n = sample_count(0.12);
    const double f0 = rng.u(900.0, 1400.0);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        x[size_t(i)] = float(0.6 * std::sin(ph.step(f0 * (1.0 + 1.2 * k))) * std::pow(1.0 - k, 3.0));
    }
    return x;
}

// The hits read one long noise buffer at their own offsets, so no two have quite the same texture.
Samples knock(SfxRand& rng) {
    const int64_t n = sample_count(1.4);
    const Samples lo = S::lp(S::noise(n, rng), 0.93);
    const int64_t hits = rng.n(2, 4);
    const double gap = rng.u(0.28, 0.42);
    const int64_t len = sample_count(0.18);
    Samples x(size_t(n), 0.0f);
    for (int64_t h = 0; h < hits; ++h) {
        const int64_t at = sample_count(0.05 + double(h) * gap);
        // The second test trims a late hit: a fourth one at the widest gap starts at 0.05 + 3 *
        // 0.42 = 1.31 s and would run past the 1.4 s buffer.
        for (int64_t q = 0; q < len && at + q < n; ++q) {
            const double tp = double(q) / SFX_RATE;
            x[size_t(at + q)] += float((0.8 * std::sin(TAU * 62.0 * tp) + 3.0 * lo[size_t(at + q)]) * std::exp(-26.0 * tp));
        }
    }
    return x;
}

Samples whisper(SfxRand& rng) {
    const int64_t n = sample_count(rng.u(1.8, 2.6));
    const Samples noise = S::noise(n, rng);
    const Samples f1 = S::bp(noise, 700.0, 4.0);
    const Samples f2 = S::bp(noise, 1700.0, 5.0);
    const Samples f3 = S::hp(noise, 0.4);
    const double r = rng.u(3.5, 5.5);
    const double offset = TAU * rng.unit();
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // Cutting the negative half of the sine to zero leaves separate syllables, r per second on
        // average. The inner sine drifts their timing so they do not sound mechanical.
        const double gate = std::max(std::sin(TAU * r * t + offset + 1.5 * std::sin(2.3 * t)), 0.0);
        // Runs at half the syllable rate, so neighbouring syllables lean towards different bands
        // and sound like different vowels.
        const double mix = 0.5 + 0.5 * std::sin(TAU * (r / 2.0) * t);
        x[size_t(i)] =
            float((f1[size_t(i)] * mix + f2[size_t(i)] * (1.0 - mix) + 0.25 * f3[size_t(i)]) * gate * std::sin(PI * k));
    }
    return x;
}

Samples scratch(SfxRand& rng) {
    const int64_t n = sample_count(rng.u(1.2, 1.8));
    const Samples band = S::bp(S::noise(n, rng), 2800.0, 1.5);
    const double strokes = double(rng.n(3, 5));
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // Only the positive half-waves sound: a draw of 5 gives three strokes with two pauses
        // between them.
        const double s = std::max(std::sin(PI * strokes * k), 0.0);
        x[size_t(i)] = float(band[size_t(i)] * s * s * (1.0 + 0.8 * std::sin(TAU * 38.0 * t)));
    }
    return S::lp(x, 0.35);
}

Samples steps(SfxRand& rng) {
    const int64_t n = sample_count(2.2);
    const Samples lo = S::lp(S::noise(n, rng), 0.9);
    const double pace = rng.u(0.42, 0.55);
    const int64_t len = sample_count(0.16);
    Samples x(size_t(n), 0.0f);
    for (int h = 0; h < 4; ++h) {
        // Even at the slowest pace the last step starts at 1.7 s and ends at 1.86 s, inside the
        // 2.2 s buffer.
        const int64_t at = sample_count(0.05 + h * pace);
        const double level = 0.5 + 0.18 * h;  // coming nearer
        for (int64_t q = 0; q < len && at + q < n; ++q) {
            const double tp = double(q) / SFX_RATE;
            x[size_t(at + q)] +=
                float((3.5 * lo[size_t(at + q)] + 0.6 * std::sin(TAU * 80.0 * tp)) * std::exp(-30.0 * tp) * level);
        }
    }
    return x;
}

Samples groan(SfxRand& rng) {
    const int64_t n = sample_count(rng.u(2.2, 3.0));
    const Samples lo = S::lp(S::noise(n, rng), 0.97);
    const double f0 = rng.u(38.0, 55.0);
    Samples x(static_cast<size_t>(n));
    CycleAcc saw;
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // A slow 15% sway plus a faster 3% tremble. The accumulator keeps the saw continuous while
        // f moves.
        const double f = f0 * (1.0 + 0.15 * std::sin(TAU * 0.7 * t) + 0.03 * std::sin(TAU * 13.0 * t));
        x[size_t(i)] = float((0.45 * naive_saw(saw.step(f)) + 5.0 * lo[size_t(i)]) * std::sin(PI * k));
    }
    return S::lp(x, 0.7);
}

Samples moan(SfxRand& rng) {
    const int64_t n = sample_count(rng.u(2.0, 2.8));
    const double f0 = rng.u(160.0, 210.0);
    Samples saw(static_cast<size_t>(n));
    CycleAcc acc;
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        const double f = f0 * (1.0 - 0.25 * k) * (1.0 + 0.012 * std::sin(TAU * 5.0 * t));
        saw[size_t(i)] = float(naive_saw(acc.step(f)) * std::sin(PI * k));
    }
    // The saw acts as the voice and the two bands as the resonances of a mouth. Its pitch has
    // fallen by a quarter by the end, for example from 200 to 150.
    const Samples a = S::bp(saw, 600.0, 6.0), b = S::bp(saw, 1000.0, 7.0);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] = float(0.7 * a[size_t(i)] + 0.5 * b[size_t(i)]);
    return S::lp(x, 0.5);
}

// Takes the generator only to fit CaveRecipe::build and draws nothing, so each slot gives the same
// bubble.
Samples bubble(SfxRand&) {
    const int64_t n = sample_count(0.09);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        x[size_t(i)] = float(0.7 * std::sin(ph.step(lerp(180.0, 520.0, k))) * std::sin(PI * k));
    }
    return x;
}

Samples web(SfxRand& rng) {
    const int64_t n = sample_count(0.35);
    const Samples g = S::hp(S::grains(n, rng, 600.0, 0.0008), 0.6);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        x[size_t(i)] = float(g[size_t(i)] * std::sin(PI * std::min(2.0 * k, 1.0)) * (1.0 - k));
    }
    return x;
}

// wet is read only when tail is not negative, so web's 0.0 has no effect.
struct CaveRecipe {
    std::string_view kind;
    Samples (*build)(SfxRand& rng);
    double wet;
    double tail;  // seconds of reverberation tail; below 0: no reverberation
};
constexpr CaveRecipe RECIPES[] = {
    {"drip", drip, 0.75, 0.9},       {"knock", knock, 0.7, 1.2}, {"whisper", whisper, 0.65, 1.0},
    {"scratch", scratch, 0.6, 0.8},  {"steps", steps, 0.7, 1.0}, {"groan", groan, 0.6, 1.2},
    {"moan", moan, 0.75, 1.4},       {"bubble", bubble, 0.5, 0.4}, {"web", web, 0.0, -1.0},
};
// Compares the counts, not the names; a misspelt kind would compile and fall through to silence.
static_assert(std::size(RECIPES) == SfxCave::CAVE_KINDS.size(), "one recipe per cave kind");

}  // namespace

// Lengthens the sound by tail seconds, then runs four echo passes in series. tail must not be
// negative, since it becomes an unsigned size.
Samples SfxCave::_cave_verb(Samples x, double wet, double tail) {
    x.insert(x.end(), size_t(sample_count(tail)), 0.0f);
    static constexpr double DELAYS[] = {0.043, 0.071, 0.113, 0.167};
    const int64_t n = int64_t(x.size());
    for (double delay : DELAYS) {
        const int64_t d = sample_count(delay);
        // Works upward in place, so x[i - d] already holds its own echo and the repeats feed back.
        // With wet = 0.75 they come at 0.375, 0.141, 0.053 and so on; wet must stay below 2 for
        // them to die away.
        for (int64_t i = d; i < n; ++i) x[size_t(i)] += float(wet * 0.5 * double(x[size_t(i - d)]));
    }
    return x;
}

engine::PcmStream SfxCave::cave(std::string_view kind, int v) {
    for (const CaveRecipe& r : RECIPES) {
        if (r.kind != kind) continue;
        SfxRand rng(13 * int64_t(SfxSignal::text_hash(kind)) + 331 * int64_t(v));
        Samples x = r.build(rng);
        if (r.tail >= 0.0) x = _cave_verb(std::move(x), r.wet, r.tail);
        // Levelled after the reverberation, because the stacked echoes change the peak.
        SfxSignal::norm(x, 0.8);
        return SfxSignal::wav(x);
    }
    // An unknown kind still yields a stream, a tenth of a second of silence.
    return SfxSignal::wav(Samples(size_t(sample_count(0.1)), 0.0f));
}

engine::PcmStream SfxCave::flies() {
    SfxRand rng(5150);
    struct Fly {
        double base;
        Rotor pitch_lfo, level_lfo;
        CycleAcc acc;
    };
    std::vector<Fly> swarm;
    for (int f = 0; f < 4; ++f) {
        const double base = rng.u(170.0, 260.0);
        const double rate = rng.u(0.5, 2.0);
        const double offset = TAU * rng.unit();
        // Dividing by the loop length turns cycles per loop into a rate, so 2.0 / 1.2 gives two
        // level swells per pass. Change 1.2 here and in sample_count together.
        swarm.push_back(Fly{base, Rotor(rate / 1.2, offset), Rotor(2.0 / 1.2, offset), {}});
    }
    const int64_t n = sample_count(1.2);
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        double sum = 0.0;
        // By reference, because next and step advance each fly's own state; a copy would restart
        // it at every sample.
        for (Fly& f : swarm) {
            const double pitch = f.base * (1.0 + 0.06 * f.pitch_lfo.next());
            sum += naive_saw(f.acc.step(pitch)) * (0.6 + 0.4 * f.level_lfo.next());
        }
        x[size_t(i)] = float(sum);
    }
    x = SfxSignal::bp(x, 900.0, 1.2);
    SfxSignal::norm(x, 0.6);
    return SfxSignal::wav(x, engine::LoopMode::FORWARD);
}

engine::PcmStream SfxCave::screech(int v) {
    SfxRand rng(6660 + v);
    const int64_t n = sample_count(1.15);
    static constexpr double DETUNE[] = {1.0, 1.013, 0.987, 1.5};
    static constexpr double LEVEL[] = {1.0, 1.0, 1.0, 0.5};
    CycleAcc saws[4];
    Samples x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        // Rises from 820 to 1500 in the first quarter, holds, then sinks from 60% onward to 0.88
        // of that, 1320, under a fast 5% vibrato.
        const double f = (820.0 + 680.0 * std::min(4.0 * k, 1.0)) * (1.0 - 0.3 * std::max(k - 0.6, 0.0)) *
                         (1.0 + 0.05 * std::sin(TAU * 31.0 * t));
        double s = 0.0;
        // Two saws sit 1.3% either side of the main one and beat against it; the fourth is a fifth
        // above at half level.
        for (int j = 0; j < 4; ++j) s += LEVEL[j] * naive_saw(saws[j].step(f * DETUNE[j]));
        s += 0.9 * rng.noise();
        double v2 = std::tanh(1.8 * s) * std::min(60.0 * k, 1.0) * std::pow(1.0 - k, 0.7);
        // A low thump under the attack, added after tanh so that the distortion does not flatten
        // it.
        if (t < 0.25) v2 += 0.9 * std::sin(TAU * 55.0 * t) * std::exp(-12.0 * t);
        x[size_t(i)] = float(v2);
    }
    SfxSignal::norm(x, 0.95);
    return SfxSignal::wav(x);
}
