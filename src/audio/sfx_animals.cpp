/*
 * Synthesises the calls of a cat, a mouse and chickens. The voiced calls hand pitch contours,
 * formants and a parameter set to SfxVoice::voice, which adds each stretch to one growing buffer;
 * the purr, hiss, squeak and peep work out their samples here. Each builder then levels the
 * finished buffer with norm and turns it into a stream with wav. Random draws come in sequence
 * from a generator seeded at the top of the call, so adding, removing or moving one draw changes
 * whatever is drawn after it.
 */
#include "audio/sfx_animals.h"

#include <cmath>

#include "audio/sfx_signal.h"
#include "audio/sfx_voice.h"

using namespace sfx_dsp;

// Slot 0 builds a trill and a call; other slots build one long meow with a randomly drawn shape.
// Slot 1 alone gets a nonzero sub.
engine::PcmStream SfxAnimals::cat_meow(int v) {
    SfxRand rng(7070 + v);
    const double f = rng.u(450.0, 600.0);
    SfxVoiceParams base;
    base.jitter = 0.012;
    base.shimmer = 0.04;
    base.sub = v == 1 ? 0.12 : 0.0;
    base.breath = 0.09;
    base.tilt = 0.4;
    base.attack = 0.06;
    base.release = 0.15;
    base.amp = 0.5;
    base.vib_rate = 5.5;
    base.vib = 0.012;
    const SfxFormant third{SfxContour::ramp(3000.0, 2800.0), 420.0, 0.3};
    Samples x;
    if (v == 0) {
        // A trill, then a short rising call.
        SfxVoiceParams trill = base;
        trill.trem_rate = 28.0;
        trill.trem = 0.7;
        trill.attack = 0.02;
        trill.release = 0.03;
        SfxVoice::voice(x, 0.12, SfxContour::ramp(f * 0.8, f * 0.95),
                         {{380.0, 200.0, 1.0}, {1900.0, 280.0, 0.5}, third}, trill, rng);
        // Copied from base and not from trill, which would carry the trill's tremolo into the
        // call.
        SfxVoiceParams call = base;
        call.attack = 0.015;
        call.release = 0.06;
        SfxVoice::voice(x, 0.2, SfxContour{{0.0, f * 0.95}, {0.6, f * 1.5}, {1.0, f * 1.35}},
                         {{SfxContour::ramp(500.0, 900.0), 220.0, 1.0}, {SfxContour::ramp(2100.0, 1600.0), 280.0, 0.8}, third},
                         call, rng);
    } else {
        // The rising and falling meow.
        const double dur = rng.u(0.55, 0.9);
        // Contour positions are fractions of the length, so the pitch peaks 25 to 40% of the way
        // in whatever dur is. With f = 500 the meow climbs to 725-850 and ends at 360-425. The
        // formant contours have fixed turning points and do not follow pk.
        const double pk = rng.u(0.25, 0.4);
        const double top = f * rng.u(1.45, 1.7);
        const double end = f * rng.u(0.72, 0.85);
        SfxVoice::voice(x, dur, SfxContour{{0.0, f}, {pk, top}, {1.0, end}},
                         {{SfxContour{{0.0, 320.0}, {0.14, 420.0}, {0.45, 950.0}, {1.0, 520.0}}, 200.0, 1.0},
                          {SfxContour{{0.0, 2100.0}, {0.14, 2200.0}, {0.45, 1600.0}, {1.0, 1000.0}}, 260.0, 0.8},
                          third},
                         base, rng);
    }
    SfxVoice::echo(x, 0.045, 0.1);
    SfxSignal::norm(x, 0.8);
    return SfxSignal::wav(x);
}

// Lays a train of short bursts into exc, then rings that train through three resonators. The seed
// is constant, so there is a single purr.
engine::PcmStream SfxAnimals::cat_purr() {
    SfxRand rng(7171);
    const int64_t n = sample_count(2.4);
    Samples exc(size_t(n), 0.0f);
    // A burst fades with a 4 ms time constant, so after 20 ms it is down to e^-5, under 1%. Bursts
    // start at least 36 ms apart and therefore never overlap.
    const int64_t burst_len = sample_count(0.02);
    double t = 0.0;
    while (t < 2.4) {
        // Position within a 1.2 s breath cycle, two of which fill the buffer. A softer, noisier
        // breath runs to 0.5 s and a stronger one from 0.58 to 1.14 s. The rest of the cycle stays
        // empty, so the resonators die down before the loop point.
        const double c = std::fmod(t, 1.2);
        double e = 0.0, noisy = 0.0;
        if (c < 0.5) {
            e = 0.55 * std::sin(PI * c / 0.5);
            noisy = 0.6;
        } else if (c >= 0.58 && c < 1.14) {
            e = std::sin(PI * (c - 0.58) / 0.56);
            noisy = 0.3;
        }
        if (e > 0.01) {
            const int64_t at = int64_t(t * SFX_RATE);
            for (int64_t j = 0; j < burst_len && at + j < n; ++j) {
                // The click lands on the burst's first sample only. noisy trades it against noise:
                // 0.6 leaves a click of 0.4 * 8 = 3.2, 0.3 leaves 5.6.
                const double pulse = j == 0 ? 8.0 : 0.0;
                exc[size_t(at + j)] +=
                    float((rng.noise() * noisy + (1.0 - noisy) * pulse) * std::exp(-(double(j) / SFX_RATE) / 0.004) * e);
            }
        }
        // About 26 bursts a second, each interval varied by up to 6% so that the train does not
        // settle into a steady tone.
        t += (1.0 / 26.0) * (1.0 + rng.u(-0.06, 0.06));
    }
    struct Res {
        double centre, bandwidth, gain;
    };
    static constexpr Res RESONATORS[] = {{110.0, 60.0, 1.0}, {300.0, 140.0, 0.7}, {700.0, 300.0, 0.25}};
    Samples x(size_t(n), 0.0f);
    for (const Res& r : RESONATORS) {
        // Two-pole resonator: the bandwidth sets the pole radius and the centre its angle. A
        // positive bandwidth keeps rr below 1, which is what makes the ringing decay.
        const double rr = std::exp(-PI * r.bandwidth / SFX_RATE);
        const double w = TAU * r.centre / SFX_RATE;
        const double a1 = 2.0 * rr * std::cos(w), a2 = -rr * rr, b0 = (1.0 - rr) * r.gain * 4.0;
        double y1 = 0.0, y2 = 0.0;
        for (int64_t i = 0; i < n; ++i) {
            const double y = b0 * double(exc[size_t(i)]) + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            x[size_t(i)] += float(y);
        }
    }
    Smoother lp(0.25);
    // Mixes a little of the bursts themselves, smoothed, under the resonators.
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] += float(0.15 * lp.step(double(exc[size_t(i)])));
    SfxSignal::norm(x, 0.7);
    return SfxSignal::wav(x, engine::LoopMode::FORWARD);
}

engine::PcmStream SfxAnimals::cat_hiss(int v) {
    SfxRand rng(7272 + v);
    const int64_t n = sample_count(rng.u(0.55, 0.8));
    Samples x(static_cast<size_t>(n));
    double low = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double r = rng.noise();
        // low follows the slow part of the noise, so r - low keeps the bright part.
        low = 0.6 * low + 0.4 * r;
        // Fades in over the first 4% and out from 35% onward. At k = 0.675 the second smoothstep
        // is 0.5, giving a level of 0.5^1.5, about 0.35.
        double s = (r - low) * smoothstep(0.0, 0.04, k) * std::pow(1.0 - smoothstep(0.35, 1.0, k), 1.5);
        if (k < 0.05) s *= 1.6;  // the spit
        x[size_t(i)] = float(s);
    }
    SfxSignal::norm(x, 0.6);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxAnimals::mouse_squeak(int v) {
    SfxRand rng(7373 + v);
    Samples x;
    const int64_t notes = rng.n(1, 3);
    for (int64_t note = 0; note < notes; ++note) {
        const int64_t n = sample_count(rng.u(0.045, 0.09));
        const double f0 = rng.u(3600.0, 4800.0);
        const double top = f0 * rng.u(1.15, 1.35);
        PhaseAcc ph;
        for (int64_t i = 0; i < n; ++i) {
            const double k = double(i) / double(n), t = double(i) / SFX_RATE;
            // The pitch arcs from f0 up to top at mid-note and back, with a fast 4% flutter.
            // Because it keeps moving, the phase is accumulated step by step instead of being
            // computed from f * t.
            const double f = (f0 + (top - f0) * std::sin(PI * k)) * (1.0 + 0.04 * std::sin(TAU * 90.0 * t));
            const double phase = ph.step(f);
            const double tone = std::sin(phase) * 0.8 + std::sin(2.0 * phase) * 0.12;
            x.push_back(float(tone * std::pow(std::sin(PI * k), 1.5) * 0.5));
        }
        SfxVoice::silence(x, rng.u(0.03, 0.08));
    }
    SfxSignal::norm(x, 0.6);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxAnimals::hen_cluck(int v) {
    SfxRand rng(5151 + v);
    const double b = rng.u(300.0, 400.0);
    SfxVoiceParams cluck;
    cluck.jitter = 0.05;
    cluck.shimmer = 0.14;
    cluck.sub = 0.32;
    cluck.breath = 0.35;
    cluck.tilt = 0.25;
    cluck.attack = 0.004;
    cluck.release = 0.03;
    cluck.amp = 0.5;
    cluck.vib = 0.0;
    const std::vector<SfxFormant> forms = {
        {SfxContour::ramp(1150.0, 760.0), 260.0, 1.0}, {1900.0, 380.0, 0.7}, {3100.0, 520.0, 0.35}};
    // Shrinks by 12% after each cluck and is varied again on use: 0.2 s becomes 0.176, then 0.155,
    // before the random factor.
    double gap = rng.u(0.13, 0.2);
    Samples x;
    const int64_t clucks = rng.n(2, 5);
    for (int64_t c = 0; c < clucks; ++c) {
        const double len = rng.u(0.05, 0.08);
        SfxVoice::voice(x, len, SfxContour{{0.0, b * 1.3}, {0.25, b * 1.12}, {1.0, b * 0.82}}, forms, cluck, rng);
        SfxVoice::silence(x, gap * rng.u(0.75, 1.2));
        gap *= 0.88;  // the clucks hurry
    }
    // One roll picks the ending: below 0.55 a squawk, below 0.8 a murmur, otherwise the clucks end
    // the sound.
    const double roll = rng.unit();
    if (roll < 0.55) {
        // One more cluck, then the squawk.
        SfxVoice::voice(x, 0.05, SfxContour::ramp(b * 1.2, b * 1.05), forms, cluck, rng);
        SfxVoice::silence(x, 0.03);
        SfxVoiceParams squawk = cluck;
        squawk.sub = 0.5;
        squawk.breath = 0.45;
        squawk.jitter = 0.07;
        squawk.attack = 0.012;
        squawk.release = 0.09;
        squawk.amp = 0.75;
        const double len = rng.u(0.3, 0.45);
        SfxVoice::voice(x, len, SfxContour{{0.0, b * 1.45}, {0.25, b * 1.95}, {0.7, b * 1.8}, {1.0, b * 1.35}},
                         {{SfxContour::ramp(1000.0, 850.0), 300.0, 1.0},
                          {SfxContour::ramp(2100.0, 1700.0), 420.0, 0.8},
                          {3200.0, 560.0, 0.4}},
                         squawk, rng);
    } else if (roll < 0.8) {
        SfxVoiceParams murmur = cluck;
        murmur.trem_rate = 22.0;
        murmur.trem = 0.8;
        murmur.attack = 0.03;
        murmur.release = 0.08;
        murmur.amp = 0.35;
        const double len = rng.u(0.25, 0.4);
        SfxVoice::voice(x, len, SfxContour::ramp(b * 0.95, b * 0.8), {{700.0, 250.0, 1.0}, {1600.0, 400.0, 0.5}},
                         murmur, rng);
    }
    SfxVoice::echo(x, 0.07, 0.12);
    SfxSignal::norm(x, 0.8);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxAnimals::rooster_crow(int v) {
    SfxRand rng(6262 + v);
    // Base pitch; the syllable table and the final call hold multiples of it. With b = 450 the
    // syllables run 450-486, 504-576 and 585-720.
    const double b = rng.u(420.0, 520.0);
    SfxVoiceParams crow;
    crow.jitter = 0.045;
    crow.shimmer = 0.1;
    crow.sub = 0.45;
    crow.breath = 0.3;
    crow.tilt = 0.2;
    crow.attack = 0.012;
    crow.release = 0.025;
    crow.amp = 0.6;
    crow.vib = 0.0;
    const SfxFormant third{3200.0, 600.0, 0.4};
    struct Syllable {
        double len, pitch_from, pitch_to, f1_from, f1_to, f1_bw, f2_from, f2_to, f2_bw, f2_gain;
    };
    static constexpr Syllable SYLLABLES[] = {
        {0.12, 1.0, 1.08, 650.0, 800.0, 260.0, 1400.0, 1600.0, 380.0, 0.7},
        {0.11, 1.12, 1.28, 900.0, 900.0, 280.0, 1750.0, 1750.0, 400.0, 0.7},
        {0.15, 1.3, 1.6, 800.0, 950.0, 280.0, 1900.0, 2100.0, 420.0, 0.75},
    };
    static_assert(std::size(SYLLABLES) == 3, "three rising syllables");
    Samples x;
    for (const Syllable& s : SYLLABLES) {
        SfxVoice::voice(x, s.len, SfxContour::ramp(b * s.pitch_from, b * s.pitch_to),
                         {{SfxContour::ramp(s.f1_from, s.f1_to), s.f1_bw, 1.0},
                          {SfxContour::ramp(s.f2_from, s.f2_to), s.f2_bw, s.f2_gain},
                          third},
                         crow, rng);
        SfxVoice::silence(x, rng.u(0.015, 0.03));
    }
    SfxVoiceParams call = crow;
    call.sub = 0.55;
    call.trem_rate = rng.u(7.0, 9.5);
    call.trem = 0.18;
    call.release = 0.25;
    call.amp = 0.75;
    const double len = rng.u(0.85, 1.1);
    SfxVoice::voice(x, len,
                     SfxContour{{0.0, b * 1.5}, {0.12, b * 1.9}, {0.5, b * 1.85}, {0.82, b * 1.6}, {1.0, b * 1.05}},
                     {{SfxContour{{0.0, 950.0}, {0.6, 900.0}, {1.0, 600.0}}, 300.0, 1.0},
                      {SfxContour{{0.0, 2000.0}, {0.6, 1800.0}, {1.0, 1200.0}}, 450.0, 0.8},
                      third},
                     call, rng);
    // The second echo works on the output of the first, so it repeats that echo too. norm comes
    // last to level the sum.
    SfxVoice::echo(x, 0.09, 0.18);
    SfxVoice::echo(x, 0.17, 0.08);
    SfxSignal::norm(x, 0.85);
    return SfxSignal::wav(x);
}

engine::PcmStream SfxAnimals::chick_peep(int v) {
    SfxRand rng(7373 + v);
    Samples x;
    const int64_t peeps = rng.n(2, 4);
    for (int64_t p = 0; p < peeps; ++p) {
        const double f = rng.u(3200.0, 4200.0);
        const int64_t n = sample_count(rng.u(0.08, 0.14));
        // With f = 4000 the peep starts at 3520, peaks at 4240 after 22% of its length and falls
        // to 2480-2960.
        const SfxContour pitch{{0.0, f * 0.88}, {0.22, f * 1.06}, {1.0, f * rng.u(0.62, 0.74)}};
        PhaseAcc ph;
        double wobble = 0.0;
        for (int64_t i = 0; i < n; ++i) {
            const double k = double(i) / double(n);
            // Redrawn every 64 samples and held in between. The jumps alter the step size of the
            // phase and not the phase itself, so they do not click.
            if (i % 64 == 0) wobble = rng.u(-0.012, 0.012);
            const double phase = ph.step(SfxVoice::contour_at(pitch, k) * (1.0 + wobble));
            const double tone = std::sin(phase) + 0.15 * std::sin(2.0 * phase);
            x.push_back(float(tone * std::min(k / 0.08, 1.0) * std::pow(1.0 - k, 0.8) * 0.35));
        }
        SfxVoice::silence(x, rng.u(0.06, 0.2));
    }
    SfxSignal::norm(x, 0.7);
    return SfxSignal::wav(x);
}
