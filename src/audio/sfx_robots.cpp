/*
 * Synthesises robot, blaster and energy-blade effects, most of them one-shots. A loop over the
 * samples advances one or two phase accumulators along a pitch curve, mixes in noise, applies an
 * envelope and hands the buffer to SfxSignal::wav. Ignition, hum, swing and switch-off share
 * _saber_tone and differ in pitch, noise and envelope; the clash is built separately. Only the hum
 * is returned as a loop, and it computes its phases from time instead of accumulating them.
 */
#include "audio/sfx_robots.h"

#include <algorithm>
#include <cmath>

#include "audio/sfx_signal.h"

using namespace sfx_dsp;

// Phases are in radians. Two nearby partials beat against each other, which makes the tone throb;
// without crackle the sum stays within ±0.92.
double SfxRobots::_saber_tone(double phase, double phase2, double crackle) {
    return 0.45 * std::sin(phase) + 0.35 * std::sin(phase2) + 0.12 * std::sin(2.0 * phase) + crackle;
}

engine::PcmStream SfxRobots::servo(int64_t seed) {
    SfxRand rng(seed + 6161);
    // The duration is the first draw, so the seed sets the length as well as the pitches.
    const int64_t n = sample_count(rng.u(0.3, 0.6));
    const double f0 = rng.u(380.0, 520.0);
    const double f1 = f0 * rng.u(1.3, 1.8);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double phase = ph.step(lerp(f0, f1, k));
        // Half the phase sounds an octave lower. This needs the unwrapped accumulator: reducing it
        // modulo 2π would flip the sign of that sine.
        x[size_t(i)] = float((0.25 * sat(3.0 * std::sin(phase)) + 0.15 * std::sin(phase / 2.0)) * std::sin(PI * k) * 0.6);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::robot_wake(int64_t seed) {
    SfxRand rng(seed + 5757);
    const int64_t n = sample_count(1.6);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph, ph2;
    Smoother hiss(0.3);
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // The power of 0.6 makes the pitch climb fastest at the start: at k = 0.1 it is already
        // about 69 Hz.
        const double f = lerp(45.0, 140.0, std::pow(k, 0.6));
        const double p1 = ph.step(f), p2 = ph2.step(1.51 * f);
        const double nz = rng.noise();
        hiss.step(nz);
        // The absolute sine passes through about seven humps over the sound, so the grinding comes
        // in pulses.
        const double grind = 0.25 * (nz - hiss.y) * std::fabs(std::sin(23.0 * k));
        const double env = smoothstep(0.0, 0.1, k) * (1.0 - smoothstep(0.85, 1.0, k));
        x[size_t(i)] = float((0.35 * sat(2.5 * std::sin(p1)) + 0.15 * std::sin(p2) + grind) * env * 0.8);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::blaster(int64_t seed) {
    SfxRand rng(seed + 3131);
    const int64_t n = sample_count(0.22);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // Most of the drop comes at once: a tenth of the way in, the pitch is already down to
        // about 1555 Hz.
        const double phase = ph.step(lerp(2600.0, 260.0, std::pow(k, 0.35)));
        x[size_t(i)] = float((0.5 * sat(1.8 * std::sin(phase)) + 0.12 * rng.noise() * (1.0 - k)) *
                             std::pow(1.0 - k, 1.4) * 0.75);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::whizz(int64_t seed) {
    SfxRand rng(seed + 7171);
    const double f0 = rng.u(1500.0, 1900.0);
    const int64_t n = sample_count(0.25);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        // Falls to 45 % of the start, for example from 1600 to 720 Hz, like something passing by.
        const double phase = ph.step(lerp(f0, 0.45 * f0, k));
        x[size_t(i)] = float((0.4 * std::sin(phase) + 0.15 * rng.noise()) * std::sin(PI * k) * (1.0 - 0.5 * k));
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::saber_ignite(int64_t seed) {
    SfxRand rng(seed + 8181);
    const int64_t n = sample_count(0.8);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph, ph2;
    Smoother hiss(0.4);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        const double k = t / 0.8;
        // The pitch shoots up to 420 Hz within the first 64 ms, then sinks to a quarter of that,
        // 105 Hz, by 0.36 s. The floor of 98 matters only at the very start, where the curve
        // begins at 60.
        const double f = std::max(
            98.0, lerp(60.0, 420.0, smoothstep(0.0, 0.08, k)) * (1.0 - 0.75 * smoothstep(0.08, 0.45, k)));
        const double p1 = ph.step(f), p2 = ph2.step(1.012 * f);
        const double nz = rng.noise();
        hiss.step(nz);
        const double crackle = 0.25 * (nz - hiss.y) * (1.0 - smoothstep(0.0, 0.3, k));
        double v = _saber_tone(p1, p2, crackle);
        // A strike of noise for the first 12 ms. It takes a second draw per sample there, on top
        // of nz.
        if (t < 0.012) v += 0.9 * rng.noise();
        // The closing ramp goes down to 0.4 of the level, not to silence.
        const double env = smoothstep(0.0, 0.03, k) * (1.0 - 0.6 * smoothstep(0.85, 1.0, k));
        x[size_t(i)] = float(v * env * 0.75);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::saber_hum(int64_t seed) {
    SfxRand rng(seed + 8282);
    // The length must stay a whole number of cycles for both 100 and 101 Hz. One second is also
    // exactly one beat between them, so the throb joins up too.
    const int64_t n = sample_count(1.0);
    Samples x(static_cast<size_t>(n));
    Smoother hiss(0.05);
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / SFX_RATE;
        hiss.step(rng.noise());
        // Phases from the time itself: both partials end the second on whole cycles.
        x[size_t(i)] = float(0.5 * _saber_tone(TAU * 100.0 * t, TAU * 101.0 * t, 0.08 * hiss.y));
    }
    return SfxSignal::wav(x, engine::LoopMode::FORWARD);
}

engine::PcmStream SfxRobots::saber_swing(int64_t seed) {
    SfxRand rng(seed + 8383);
    const double up = rng.u(1.6, 2.2);
    const int64_t n = sample_count(0.42);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph, ph2;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double bump = std::sin(PI * k);
        // The pitch rises from 100 Hz to 100 × up mid-swing and returns; the same bump drives
        // loudness and noise, so all three peak together.
        const double f = 100.0 * (1.0 + (up - 1.0) * bump);
        const double p1 = ph.step(f), p2 = ph2.step(1.015 * f);
        const double v = _saber_tone(p1, p2, rng.noise() * 0.06 * bump);
        x[size_t(i)] = float(v * (0.25 + 0.75 * bump) * 0.8);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::saber_off() {
    const int64_t n = sample_count(0.45);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph, ph2;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double f = lerp(110.0, 40.0, k);
        const double p1 = ph.step(f), p2 = ph2.step(1.01 * f);
        // Pitch and level sink together: halfway through it is at 75 Hz with about 0.35 of its
        // starting gain.
        x[size_t(i)] = float(_saber_tone(p1, p2, 0.0) * std::pow(1.0 - k, 1.5) * 0.7);
    }
    return SfxSignal::wav(x);
}

engine::PcmStream SfxRobots::saber_clash(int64_t seed) {
    SfxRand rng(seed + 8484);
    const double ring = rng.u(1400.0, 1800.0);
    const int64_t n = sample_count(0.35);
    Samples x(static_cast<size_t>(n));
    PhaseAcc ph;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double phase = ph.step(ring);
        const double crack = rng.noise() * std::pow(1.0 - k, 3.0);
        // The three parts fade at different speeds: halfway through, crack, ring and low body keep
        // 0.125, 0.25 and 0.5. The body uses 0.07 of the ring's phase, so 1400 Hz gives 98 Hz.
        const double v = 0.8 * crack + 0.3 * std::sin(phase) * std::pow(1.0 - k, 2.0) +
                         0.3 * std::sin(0.07 * phase) * (1.0 - k);
        // Clipping before the 0.8 gain flattens the loud strike yet keeps the output within ±0.8.
        x[size_t(i)] = float(sat(v) * 0.8);
    }
    return SfxSignal::wav(x);
}
