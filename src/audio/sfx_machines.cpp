/*
 * Synthesises long noise-and-motor sounds sample by sample into a float buffer, then scatters
 * short random events over it. Beds cut their events off at the buffer's end and go through
 * finish_bed, which fades both ends. Loops let events run round the end through add_wrapped; their
 * public wrappers then cross-fade the join and convert to 16 bits. Every recipe seeds its own
 * generator, so the order of draws is part of the sound: adding or moving one changes what
 * follows.
 */
#include "audio/sfx_machines.h"

#include <cmath>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

namespace {

// A crackle: fresh noise with its lows taken out, fading as (1 - q/L)².
void add_crackle(Samples& x, int64_t start, int64_t len, double amp, SfxRand& rng) {
    // The weight is 1 at q = 0 and 0.25 halfway. Stopping at the buffer's end also stops the noise
    // draws, so a cut crackle shifts the random values of later events.
    Smoother h(0.5);
    for (int64_t q = 0; q < len && start + q < int64_t(x.size()); ++q) {
        const double r = rng.noise();
        h.step(r);
        x[size_t(start + q)] += float((r - h.y) * std::pow(1.0 - double(q) / double(len), 2.0) * amp);
    }
}

// Loop events wrap: what runs past the end goes on at the start.
void add_wrapped(Samples& x, int64_t at, double v) {
    // The second modulo brings a negative position into range too: with n = 66150, 66160 lands on
    // 10 and -1 on 66149. x must not be empty.
    const int64_t n = int64_t(x.size());
    x[size_t(((at % n) + n) % n)] += float(v);
}

// The fade must run before bed appends its zeros; afterwards part of the closing ramp would fall
// on silence and the sound would end on a step.
engine::PcmStream finish_bed(Samples x) {
    SfxSignal::fade_both_ends(x);
    return SfxSignal::bed(std::move(x));
}

}  // namespace

engine::PcmStream SfxMachines::boil(int64_t seed) {
    SfxRand rng(seed + 6060);
    const int64_t n = sample_count(4.0);
    Samples x(static_cast<size_t>(n));
    Smoother low(0.012), hiss(0.35);
    for (int64_t i = 0; i < n; ++i) {
        // One draw feeds both smoothers: low.y is the rumble, and nz - hiss.y keeps just the
        // highs. The 0.012 smoother leaves very little amplitude, hence the gain of 1.6.
        const double nz = rng.noise();
        low.step(nz);
        hiss.step(nz);
        x[size_t(i)] = float(1.6 * low.y + 0.035 * (nz - hiss.y));
    }
    for (int b = 0; b < 70; ++b) {
        const int64_t start = rng.n(0, n - 1);
        // About a quarter of the bubbles are long and deep. They take a fixed amplitude and so
        // draw one number fewer than the small ones.
        const bool big = rng.unit() < 0.25;
        const int64_t len = sample_count(big ? 0.05 : 0.025);
        const double f0 = big ? rng.u(180.0, 260.0) : rng.u(420.0, 700.0);
        const double amp = big ? 0.5 : rng.u(0.18, 0.32);
        PhaseAcc ph;
        for (int64_t q = 0; q < len && start + q < n; ++q) {
            const double tau = double(q) / double(len);
            // The pitch climbs to 2.6 times f0, so a 200 Hz bubble ends near 520 Hz. The sine
            // envelope starts it from zero, which avoids a click.
            const double phase = ph.step(f0 * (1.0 + 1.6 * tau));
            x[size_t(start + q)] += float(std::sin(phase) * std::sin(PI * tau) * std::pow(1.0 - tau, 0.6) * amp);
        }
    }
    return finish_bed(std::move(x));
}

engine::PcmStream SfxMachines::fire(int64_t seed) {
    SfxRand rng(seed + 9090);
    const int64_t n = sample_count(4.0);
    Samples x(static_cast<size_t>(n));
    Smoother low(0.008), mid(0.06);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        const double nz = rng.noise();
        low.step(nz);
        mid.step(nz);
        // Swings between about 0.5 and 1.1. At 0.6 Hz it makes 2.4 turns in 4 s and does not meet
        // itself at the end; the bed's fades cover that.
        const double breath = 0.8 + 0.2 * std::sin(TAU * 0.6 * t) + 0.1 * std::sin(TAU * 1.7 * t);
        x[size_t(i)] = float((2.4 * low.y + 0.12 * mid.y) * breath);
    }
    for (int c = 0; c < 90; ++c) {
        const int64_t start = rng.n(0, n - 1);
        const bool big = rng.unit() < 0.18;
        const int64_t len = sample_count(big ? 0.018 : 0.006);
        const double amp = big ? rng.u(0.45, 0.7) : rng.u(0.12, 0.3);
        add_crackle(x, start, len, amp, rng);
    }
    return finish_bed(std::move(x));
}

engine::PcmStream SfxMachines::oven() {
    SfxRand rng(4242);
    const int64_t n = sample_count(4.0);
    Samples x(static_cast<size_t>(n));
    Smoother fan(0.05);
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        fan.step(rng.noise());
        const double phase = ph.step(100.0);
        // A 100 Hz hum and its octave lie under the fan noise, both taken from one phase so they
        // stay locked together.
        x[size_t(i)] = float(0.9 * fan.y + 0.05 * std::sin(phase) + 0.02 * std::sin(2.0 * phase));
    }
    for (int c = 0; c < 45; ++c) {
        const int64_t start = rng.n(0, n - 1);
        const int64_t len = int64_t(SFX_RATE * rng.u(0.004, 0.012));
        const double amp = rng.u(0.05, 0.16);
        add_crackle(x, start, len, amp, rng);
    }
    return finish_bed(std::move(x));
}

Samples SfxMachines::saw_signal(int64_t seed) {
    SfxRand rng(seed + 5151);
    const int64_t n = sample_count(3.0);
    Samples x(static_cast<size_t>(n));
    PhaseAcc motor, whine;
    Smoother b1(0.45), b2(0.12);
    Rotor wobble_slow(0.7), wobble_fast(3.1), teeth_lfo(42.0), bite_lfo(0.9, 1.3);
    for (int64_t i = 0; i < n; ++i) {
        // Moves the whine between 1565 and 1735 Hz. A Rotor steps on at every next(), so each must
        // be called exactly once per sample to keep its frequency.
        const double wobble = 60.0 * wobble_slow.next() + 25.0 * wobble_fast.next();
        const double teeth = 0.6 + 0.4 * teeth_lfo.next();
        const double bite = 0.75 + 0.25 * bite_lfo.next();
        // sin 2φ and sin 3φ from sin φ and cos φ; sin φ and sin 1.5φ from φ/2.
        const double pm = motor.step(110.0);
        const double sm = std::sin(pm), cm = std::cos(pm);
        const double m = 0.22 * sm + 0.1 * (2.0 * sm * cm) + 0.05 * sm * (3.0 - 4.0 * sm * sm);
        // Relies on the accumulator never being wrapped: taking 2π off the phase would flip the
        // sign of sin(φ/2), and with it the 1.5φ partial.
        const double half = 0.5 * whine.step(1650.0 + wobble);
        const double sh = std::sin(half), ch = std::cos(half);
        const double w = 0.5 * (2.0 * sh * ch) + 0.18 * sh * (3.0 - 4.0 * sh * sh);
        b1.step(rng.noise());
        // The second smoother is fed by the first, so their difference is a band of noise without
        // the lowest and highest parts.
        b2.step(b1.y);
        const double grit = b1.y - b2.y;
        x[size_t(i)] = float(m + (0.16 * w + 0.55 * grit) * teeth * bite);
    }
    for (int b = 0; b < 7; ++b) {
        const int64_t start = rng.n(0, n - 1);
        const int64_t len = int64_t(SFX_RATE * rng.u(0.05, 0.14));
        const double amp = rng.u(0.15, 0.3);
        Smoother s(0.6);
        // Each burst swells and dies as half a sine. One starting near the end carries on at the
        // start instead of being cut.
        for (int64_t q = 0; q < len; ++q) {
            s.step(rng.noise());
            add_wrapped(x, start + q, s.y * amp * std::sin(PI * double(q) / double(len)));
        }
    }
    return x;
}

engine::PcmStream SfxMachines::saw(int64_t seed) {
    Samples x = saw_signal(seed);
    // Shortens the 66150 samples by the 1764 of the cross-fade, to about 2.92 s. After the gain of
    // 0.7, only values beyond about ±1.43 are clipped.
    SfxSignal::cross_fade_loop(x);
    for (float& v : x) v = float(sat(0.7 * double(v)));
    return SfxSignal::wav(x);
}

Samples SfxMachines::recycler_signal(int64_t seed) {
    SfxRand rng(seed + 7171);
    const int64_t n = sample_count(3.2);
    Samples x(static_cast<size_t>(n));
    PhaseAcc motor, gears;
    Smoother l1(0.35), l2(0.08);
    Rotor load_lfo(2.5);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        // One load value bends motor and gears together by up to 4 %, so the motor stays between
        // about 69 and 75 Hz.
        const double load = 1.0 + 0.04 * load_lfo.next();
        const double pm = motor.step(72.0 * load);
        const double sm = std::sin(pm), cm = std::cos(pm);
        const double m = 0.26 * sm + 0.12 * (2.0 * sm * cm) + 0.06 * sm * (3.0 - 4.0 * sm * sm);
        const double pg = gears.step(430.0 * load);
        const double g = 0.05 * std::sin(pg) + 0.025 * std::sin(2.02 * pg);
        l1.step(rng.noise());
        l2.step(l1.y);
        // Restarts five times a second. The crunch gain jumps to 1 at each restart and is already
        // near 0.26 halfway through the beat.
        const double beat = std::fmod(5.0 * t, 1.0);
        const double crunch = (l1.y - l2.y) * (0.25 + 0.75 * std::exp(-9.0 * beat));
        x[size_t(i)] = float(m + g + 0.55 * crunch);
    }
    const int64_t clink_len = sample_count(0.22);
    for (int c = 0; c < 5; ++c) {
        const int64_t start = rng.n(0, n - 1);
        const double f = rng.u(900.0, 1700.0);
        const double amp = rng.u(0.1, 0.2);
        for (int64_t q = 0; q < clink_len; ++q) {
            // The clink starts at sine zero and has decayed to about 0.002 after 0.22 s, so
            // neither edge clicks.
            const double tau = double(q) / SFX_RATE;
            add_wrapped(x, start + q,
                        amp * std::exp(-28.0 * tau) * (std::sin(TAU * f * tau) + 0.5 * std::sin(TAU * 2.7 * f * tau)));
        }
    }
    return x;
}

engine::PcmStream SfxMachines::recycler(int64_t seed) {
    Samples x = recycler_signal(seed);
    SfxSignal::cross_fade_loop(x);
    for (float& v : x) v = float(sat(0.7 * double(v)));
    return SfxSignal::wav(x);
}

Samples SfxMachines::fountain_signal(int64_t seed) {
    SfxRand rng(seed + 8181);
    const int64_t n = sample_count(4.0);
    Samples x(static_cast<size_t>(n));
    Smoother l1(0.35), l2(0.08);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        l1.step(rng.noise());
        l2.step(l1.y);
        const double hiss = l1.y - l2.y;
        // Stays between 0.7 and 1.0, so the water never falls silent.
        const double breath = 0.85 + 0.1 * std::sin(TAU * 0.5 * t) + 0.05 * std::sin(TAU * 1.3 * t);
        x[size_t(i)] = float((0.45 * hiss + 0.35 * l2.y) * breath);
    }
    for (int d = 0; d < 140; ++d) {
        const int64_t start = rng.n(0, n - 1);
        const double f0 = rng.u(600.0, 2200.0);
        const int64_t len = int64_t(SFX_RATE * rng.u(0.02, 0.06));
        const double amp = rng.u(0.05, 0.16);
        PhaseAcc ph;
        for (int64_t q = 0; q < len; ++q) {
            const double tau = double(q) / double(len);
            // Each drop rises to 1.6 times its starting pitch, for example 1000 to 1600 Hz, while
            // its level falls as a square.
            const double phase = ph.step(f0 * (1.0 + 0.6 * tau));
            add_wrapped(x, start + q, std::sin(phase) * amp * (1.0 - tau) * (1.0 - tau));
        }
    }
    return x;
}

engine::PcmStream SfxMachines::fountain(int64_t seed) {
    Samples x = fountain_signal(seed);
    SfxSignal::cross_fade_loop(x);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxMachines::door_slide(bool open) {
    SfxRand rng(open ? 5050 : 6060);
    const double from = open ? 260.0 : 200.0;
    const double to = open ? 340.0 : 150.0;
    const int64_t n = sample_count(0.6);
    Samples x(static_cast<size_t>(n));
    Smoother h(0.4);
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double nz = rng.noise();
        h.step(nz);
        const double hiss = 0.5 * (nz - h.y) * std::exp(-7.0 * k);
        // Clamping 2.5 times the sine flattens it towards a square wave. The envelope reaches zero
        // at k = 0.8, just where the thud below begins.
        const double motor = sat(2.5 * std::sin(ph.step(lerp(from, to, k)))) * 0.12 * std::sin(PI * std::min(1.25 * k, 1.0));
        x[size_t(i)] = float(hiss + motor);
    }
    const int64_t thud = int64_t(0.8 * double(n));
    for (int64_t i = thud; i < n; ++i) {
        const double tau = double(i - thud) / SFX_RATE;
        x[size_t(i)] += float(0.4 * std::sin(TAU * 90.0 * tau) * std::exp(-30.0 * tau));
    }
    return SfxSignal::wav(x);
}
