/*
 * Supplies the shared steps of the sound recipes: filters, envelopes, noise events, edge fades and
 * the final conversion to a 16-bit stream. Filters, envelopes and noise makers return new buffers,
 * while normalising, thumps, clanks and fades change the caller's buffer. Functions given an
 * SfxRand advance the caller's generator, so the order of calls shapes the sound. Signals stay in
 * float and may exceed ±1 until wav clamps them.
 */
#include "audio/sfx_signal.h"

#include <algorithm>
#include <cmath>

using namespace sfx_dsp;

engine::PcmStream SfxSignal::wav(const Samples& x, engine::LoopMode loop) {
    std::vector<int16_t> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // The clamp must precede the cast, since a value outside the int16_t range has no defined
        // conversion.
        const double v = std::clamp(double(x[i]), -1.0, 1.0) * FULL_SCALE;
        pcm[i] = int16_t(std::trunc(v));
    }
    engine::PcmStream out(std::move(pcm), SFX_RATE, 1);
    out.set_loop(loop);
    return out;
}

engine::PcmStream SfxSignal::bed(Samples x) {
    x.insert(x.end(), 256, 0.0f);
    return wav(x);
}

SfxSignal::Samples SfxSignal::noise(int64_t n, SfxRand& rng) {
    Samples out(size_t(std::max<int64_t>(n, 0)));
    for (float& v : out) v = float(rng.noise());
    return out;
}

SfxSignal::Samples SfxSignal::lp(const Samples& x, double k) {
    Samples out(x.size());
    double y = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        // Here k is the share of the old value kept, the reverse of Smoother's c: k = 0.9 matches
        // c = 0.1, and a larger k sounds duller.
        y = y * k + double(x[i]) * (1.0 - k);
        out[i] = float(y);
    }
    return out;
}

SfxSignal::Samples SfxSignal::hp(const Samples& x, double k) {
    Samples out(x.size());
    double y = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        y = y * k + double(x[i]) * (1.0 - k);
        out[i] = float(double(x[i]) - y);
    }
    return out;
}

SfxSignal::Samples SfxSignal::bp(const Samples& x, double freq, double q) {
    // Limits freq to 20..3675 Hz, so f is at most 2 sin(π/6) = 1; a request for 5000 Hz is
    // filtered at 3675.
    const double f = 2.0 * std::sin(PI * std::clamp(freq, 20.0, SFX_RATE / 6.0) / SFX_RATE);
    const double d = 1.0 / std::max(q, 0.5);
    Samples out(x.size());
    double low = 0.0, band = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double high = double(x[i]) - low - d * band;
        // low takes in the band value just updated, so swapping these two steps gives a different
        // filter.
        band += f * high;
        low += f * band;
        out[i] = float(band);
    }
    return out;
}

SfxSignal::Samples SfxSignal::grains(int64_t n, SfxRand& rng, double density, double len_s) {
    Samples out(size_t(std::max<int64_t>(n, 0)));
    const int64_t g = std::max<int64_t>(int64_t(SFX_RATE * len_s), 2);
    const int64_t count = int64_t(density * double(n) / SFX_RATE);
    for (int64_t c = 0; c < count; ++c) {
        // The power crowds grains towards the start: a draw of 0.5 lands at 0.33 of the range. If
        // n is below g the start is negative, which the bounds test below handles.
        const int64_t start = int64_t(std::pow(rng.unit(), 1.6) * double(n - g));
        const double amp = rng.u(0.3, 1.0);
        for (int64_t j = 0; j < g; ++j) {
            const double v = rng.noise() * amp * (1.0 - double(j) / double(g));
            const int64_t at = start + j;
            if (at >= 0 && at < n) out[size_t(at)] += float(v);
        }
    }
    return out;
}

SfxSignal::Samples SfxSignal::step_env(int64_t n, double attack, double decay_pow, double toe) {
    Samples out(size_t(std::max<int64_t>(n, 0)));
    // At least one sample, so an attack of 0 does not divide by zero.
    const double a = std::max(attack * SFX_RATE, 1.0);
    const int64_t t2 = int64_t(toe * SFX_RATE);
    for (int64_t i = 0; i < n; ++i) {
        double e = std::min(double(i) / a, 1.0) * std::pow(1.0 - double(i) / double(n), decay_pow);
        if (toe > 0.0 && i >= t2) {
            const double q = double(i - t2);
            // The toe is a second, weaker hit with the same attack, its decay stretched over what
            // remains after t2.
            e += 0.55 * std::min(q / a, 1.0) * std::pow(1.0 - q / double(std::max<int64_t>(n - t2, 1)), decay_pow);
        }
        out[size_t(i)] = float(e);
    }
    return out;
}

SfxSignal::Samples& SfxSignal::norm(Samples& x, double peak) {
    // The floor keeps a silent buffer silent instead of dividing by zero.
    double m = 0.0001;
    for (float v : x) m = std::max(m, double(std::fabs(v)));
    const double s = peak / m;
    for (float& v : x) v = float(double(v) * s);
    return x;
}

void SfxSignal::add_thump(Samples& x, int64_t at, SfxRand& rng, double amp) {
    const int64_t len = int64_t(SFX_RATE * rng.u(0.05, 0.12));
    const double f = rng.u(60.0, 110.0);
    double lo = 0.0;
    for (int64_t q = 0; q < len; ++q) {
        const int64_t i = at + q;
        // A negative start drops the whole thump, not just its front.
        if (i < 0 || i >= int64_t(x.size())) break;
        const double t = double(q) / SFX_RATE;
        lo += (rng.noise() - lo) * 0.08;
        x[size_t(i)] += float((0.8 * std::sin(TAU * f * t) + 3.0 * lo) * std::exp(-38.0 * t) * amp);
    }
}

void SfxSignal::add_clank(Samples& x, int64_t at, SfxRand& rng, double amp) {
    static constexpr double RATIOS[] = {1.0, 2.76, 5.4, 8.93};
    const double base = rng.u(260.0, 520.0);
    const int64_t len = int64_t(SFX_RATE * rng.u(0.25, 0.5));
    for (int64_t q = 0; q < len; ++q) {
        const int64_t i = at + q;
        if (i < 0 || i >= int64_t(x.size())) break;
        const double t = double(q) / SFX_RATE;
        double v = 0.0;
        for (int p = 0; p < 4; ++p)
            v += std::sin(TAU * base * RATIOS[p] * t) * std::exp(-t * (9.0 + 6.0 * p)) / (1.0 + p);
        if (q < 60) v += rng.noise() * (1.0 - double(q) / 60.0) * 0.6;
        x[size_t(i)] += float(v * amp);
    }
}

void SfxSignal::cross_fade_loop(Samples& x) {
    const int64_t n = int64_t(x.size());
    const int64_t f = int64_t(SFX_RATE * 0.08);
    // Needs head and tail not to overlap; shorter buffers stay unchanged. The new first sample is
    // the old x[n - f], which follows the new last one, x[n - f - 1].
    if (n < 2 * f) return;
    for (int64_t i = 0; i < f; ++i)
        x[size_t(i)] = float(lerp(double(x[size_t(n - f + i)]), double(x[size_t(i)]), double(i) / double(f)));
    x.resize(size_t(n - f));
}

void SfxSignal::fade_both_ends(Samples& x) {
    const int64_t n = int64_t(x.size());
    // Capped at half the length so the two ramps never overlap; 0 or 1 samples are left alone.
    const int64_t f = std::min<int64_t>(int64_t(SFX_RATE * 0.05), n / 2);
    for (int64_t j = 0; j < f; ++j) {
        const double g = double(j) / double(f);
        x[size_t(j)] = float(double(x[size_t(j)]) * g);
        x[size_t(n - 1 - j)] = float(double(x[size_t(n - 1 - j)]) * g);
    }
}

void SfxSignal::fade_tail(Samples& x, int64_t count) {
    const int64_t n = int64_t(x.size());
    const int64_t f = std::min(count, n);
    // The slope follows count even in a shorter buffer: with 100 samples and count 400, the gain
    // starts near 0.25.
    for (int64_t i = 0; i < f; ++i) x[size_t(n - 1 - i)] = float(double(x[size_t(n - 1 - i)]) * double(i) / double(count));
}

// This is 32-bit FNV-1a. Reading bytes as unsigned keeps those above 127 from being sign-extended,
// and the product wraps modulo 2^32.
uint32_t SfxSignal::text_hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
