/*
 * Synthesises the splash, the crumbling grave, the gate and the placing sounds sample by sample.
 * Each method seeds an SfxRand from its arguments, fills a float buffer by adding layers of noise
 * and sine tones, tames the level with sat or norm, and has SfxSignal::wav turn the buffer into a
 * stream. All random values of a sound come from that one generator in sequence, so adding,
 * removing or reordering a draw changes everything drawn after it. The methods keep no state
 * between calls.
 */
#include "audio/sfx_actions.h"

#include <cmath>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

engine::PcmStream SfxActions::splash(int v, bool big) {
    // The 5 for a big splash keeps its seed apart from the small ones: variant 2 gives 9167 small
    // and 9172 big.
    SfxRand rng(9133 + 17 * int64_t(v) + (big ? 5 : 0));
    const double dur = big ? 0.75 : 0.4;
    struct Bubble {
        double start, pitch, length;
    };
    std::vector<Bubble> bubbles(big ? 7 : 3);
    for (Bubble& b : bubbles) {
        // The latest start plus the longest bubble still fits the clip: for the small splash 0.28
        // + 0.07 = 0.35 s of 0.4 s, so no bubble is cut off.
        b.start = rng.u(0.02, 0.7 * dur);
        b.pitch = rng.u(380.0, 900.0);
        b.length = rng.u(0.03, 0.07);
    }
    const int64_t n = sample_count(dur);
    Samples x(static_cast<size_t>(n));
    Smoother low(0.18), low2(0.3);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(n);
        const double nz = rng.noise();
        low.step(nz);
        // The second smoother is fed by the first, which darkens the noise more than one pass
        // would.
        low2.step(low.y);
        // The 8 ms ramp starts the sound at zero, which avoids a click; the power then lets it die
        // away, to about 0.22 at the halfway point.
        const double env = std::pow(1.0 - k, 2.2) * std::min(t / 0.008, 1.0);
        double s = (1.6 * low2.y + 0.12 * nz) * env;
        for (const Bubble& b : bubbles) {
            const double d = t - b.start;
            // A bubble sounds only inside its own window and fades linearly to zero at its end.
            // The factor 1 + 14d makes the pitch climb as pitch * (1 + 28d): a 500 Hz bubble is at
            // 1200 Hz after 0.05 s.
            if (d >= 0.0 && d <= b.length)
                s += 0.35 * std::sin(TAU * b.pitch * (1.0 + 14.0 * d) * d) * (1.0 - d / b.length);
        }
        x[size_t(i)] = float(sat(s * (big ? 0.9 : 0.7)));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxActions::grave_crumble(int v) {
    SfxRand rng(8181 + 17 * int64_t(v));
    const int64_t n = sample_count(1.6);
    Samples x(static_cast<size_t>(n));
    Smoother rubble(0.35);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        rubble.step(rng.noise());
        // About 1.2 samples in a hundred get a loud grain. The second noise value is drawn only on
        // a hit.
        const double grain = rng.unit() < 0.012 ? 0.9 * rng.noise() : 0.0;
        x[size_t(i)] = float((0.35 * rubble.y + 0.5 * grain) * smoothstep(0.0, 0.08, k) * std::pow(1.0 - k, 1.6));
    }
    const int64_t knock_len = sample_count(0.7);
    for (int c = 0; c < 3; ++c) {
        // The first knock falls at 0.05 s whatever is drawn, as c is 0. The second lands at 0.19
        // to 0.29 s and the third at 0.33 to 0.53 s, so knocks overlap and must be added to the
        // buffer.
        const int64_t at = sample_count(0.05 + c * rng.u(0.14, 0.24));
        const double f = rng.u(1400.0, 2300.0);
        const double level = 0.32 - 0.07 * c;
        // Fixed partials and a fixed decay: rotors and a running factor.
        Rotor p1(f), p2(2.76 * f), p3(5.4 * f);
        // Multiplying by this once per sample equals exp(-7t). After the 0.7 s of a knock it is
        // down to about 0.007, so the end is not heard as a cut.
        const double fall = std::exp(-7.0 / SFX_RATE);
        double decay = 1.0;
        for (int64_t q = 0; q < knock_len && at + q < n; ++q) {
            x[size_t(at + q)] += float(level * decay * (p1.next() + 0.45 * p2.next() + 0.25 * p3.next()));
            decay *= fall;
        }
    }
    PhaseAcc ph;  // the sinking groan
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The groan slides from 220 down to 90 Hz. PhaseAcc carries the phase from one sample to
        // the next, so the changing pitch leaves no jumps in the wave.
        x[size_t(i)] += float(0.18 * std::sin(ph.step(lerp(220.0, 90.0, k))) * smoothstep(0.0, 0.15, k) * (1.0 - k) * (1.0 - k));
    }
    // Applied once to the finished sum of rubble, knocks and groan, since it is their total that
    // can grow too large.
    for (float& s : x) s = float(sat(s));
    return SfxSignal::wav(x);
}

engine::PcmStream SfxActions::gate(bool open, int v) {
    SfxRand rng(5151 + 31 * int64_t(v) + (open ? 7 : 0));
    const double creak = open ? rng.u(0.42, 0.6) : rng.u(0.16, 0.24);
    // The closing gate needs the longer tail: its thud takes 0.12 s and its latch click ends 0.08
    // s after the creak, both within 0.22 s.
    const double tail = open ? 0.05 : 0.22;
    const double f0 = rng.u(260.0, 380.0);
    // The creak rises in pitch when opening and falls when closing.
    const double f1 = f0 * (open ? rng.u(1.25, 1.5) : rng.u(0.75, 0.9));
    const double judder_rate = rng.u(22.0, 34.0);
    const int64_t n = sample_count(creak + tail);
    const int64_t nc = std::min(sample_count(creak), n);
    Samples x(size_t(n), 0.0f);
    PhaseAcc ph;
    for (int64_t i = 0; i < nc; ++i) {
        const double t = double(i) / SFX_RATE, k = double(i) / double(nc);
        const double phase = ph.step(lerp(f0, f1, k));
        // The absolute sine peaks twice per cycle, so a rate of 30 gives 60 bursts a second; the
        // fourth power narrows them into separate scrapes.
        const double judder = std::pow(std::fabs(std::sin(TAU * judder_rate * t)), 4.0);
        x[size_t(i)] = float((0.6 * naive_saw(phase / TAU) + 0.3 * std::sin(2.0 * phase)) * judder * std::sin(PI * k) * 0.5);
    }
    if (!open) {
        const int64_t thud_len = sample_count(0.12);
        for (int64_t q = 0; q < thud_len && nc + q < n; ++q) {
            const double tp = double(q) / SFX_RATE;
            double s = (0.7 * std::sin(TAU * 140.0 * tp) + 0.3 * std::sin(TAU * 290.0 * tp)) * std::exp(-40.0 * tp);
            // A burst of noise over the first 50 samples, roughly 2 ms, gives the thud a hard
            // edge.
            if (q < 50) s += rng.noise() * (1.0 - double(q) / 50.0) * 0.5;
            x[size_t(nc + q)] += float(s);
        }
        // The click begins 50 ms into the thud while that still rings, so it is added on top.
        const int64_t click_at = nc + sample_count(0.05), click_len = sample_count(0.03);
        for (int64_t q = 0; q < click_len && click_at + q < n; ++q) {
            const double tp = double(q) / SFX_RATE;
            x[size_t(click_at + q)] +=
                float(0.45 * (std::sin(TAU * 2900.0 * tp) + 0.6 * std::sin(TAU * 4700.0 * tp)) * std::exp(-180.0 * tp));
        }
    }
    SfxSignal::norm(x, 0.7);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxActions::place(std::string_view kind, int v) {
    SfxRand rng(int64_t(SfxSignal::text_hash(kind)) + 613 * int64_t(v));
    Samples x;
    // x starts empty, so each branch must call this before it writes; the loops take their length
    // from x.size().
    auto make = [&](double seconds) { x.assign(size_t(sample_count(seconds)), 0.0f); };
    if (kind == "stone") {
        make(0.2);
        const double f = rng.u(85.0, 120.0);
        Smoother lo(0.35);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / SFX_RATE;
            lo.step(rng.noise());
            x[i] = float((0.6 * std::sin(TAU * f * t) + 0.7 * lo.y) * std::exp(-28.0 * t));
        }
    } else if (kind == "wood") {
        make(0.2);
        const double f = rng.u(170.0, 230.0);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / SFX_RATE;
            // The overtone at 2.3 times the base is not a whole multiple: 200 Hz pairs with 460
            // Hz.
            double s = 0.6 * std::sin(TAU * f * t) + 0.25 * std::sin(TAU * 2.3 * f * t);
            if (i < 90) s += rng.noise() * (1.0 - double(i) / 90.0) * 0.5;
            x[i] = float(s * std::exp(-26.0 * t));
        }
    } else if (kind == "dirt") {
        make(0.2);
        Smoother lo(0.12);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / SFX_RATE;
            lo.step(rng.noise());
            x[i] = float((2.4 * lo.y + 0.4 * std::sin(TAU * 70.0 * t)) * std::exp(-20.0 * t));
        }
    } else if (kind == "glass") {
        make(0.32);
        const double base = rng.u(1900.0, 2600.0);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / SFX_RATE;
            double s = 0.4 * (std::sin(TAU * base * t) + 0.6 * std::sin(TAU * 1.58 * base * t) +
                              0.35 * std::sin(TAU * 2.31 * base * t)) * std::exp(-14.0 * t);
            // The contact noise is added after the ringing tones have been decayed, so it follows
            // only its own 40-sample ramp.
            if (i < 40) s += rng.noise() * (1.0 - double(i) / 40.0) * 0.4;
            x[i] = float(s);
        }
    } else if (kind == "metal") {
        make(0.45);
        SfxSignal::add_thump(x, 0, rng, 0.5);
        SfxSignal::add_clank(x, 88, rng, 0.55);
    } else if (kind == "cloth") {
        make(0.18);
        Smoother lo(0.06);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / SFX_RATE;
            lo.step(rng.noise());
            // Half a sine over the 0.18 s clip swells and fades with no sharp attack, unlike the
            // other materials.
            x[i] = float(3.0 * lo.y * std::sin(PI * std::min(t / 0.18, 1.0)));
        }
    } else if (kind == "electric") {
        make(0.26);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / SFX_RATE;
            const double click = i < 60 ? rng.noise() * (1.0 - double(i) / 60.0) * 0.9 : 0.0;
            const double sq = std::sin(TAU * 120.0 * t);
            const double buzz = 0.25 * (sq > 0.0 ? 1.0 : sq < 0.0 ? -1.0 : 0.0) + 0.15 * std::sin(TAU * 240.0 * t);
            const double crackle = rng.unit() < 0.08 ? 0.3 * rng.noise() : 0.0;
            // The buzz and crackle stay silent for 30 ms, leaving the opening click on its own,
            // then start at full level and decay.
            const double env = t < 0.03 ? 0.0 : std::exp(-16.0 * (t - 0.03));
            x[i] = float(click + (buzz + crackle) * env);
        }
    } else {
        // Any other kind text ends here with a plain thump, so an unknown material still makes a
        // sound.
        make(0.2);
        SfxSignal::add_thump(x, 0, rng, 0.6);
    }
    // Runs after the branches so that materials mixed at quite different strengths come out at a
    // comparable level.
    SfxSignal::norm(x, 0.75);
    return SfxSignal::wav(x);
}
