// The sounds kept beside the music: the water loop, a meal's chewing and a
// wooden door's swing.
// Both are noise shaped by simple filters plus short resonant events, drawn
// from the plan's seed like the tracks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "composer.h"
#include "engine/core/rng.h"

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// One-pole low-pass coefficient for a corner frequency.
double one_pole(double hz, int rate) { return 1.0 - std::exp(-TAU * hz / rate); }

// A bubble: a sine whose pitch rises as it frees itself from the water,
// dying fast.
void add_bubble(StereoBuffer& buf, double at, double hz, double decay, float amp, float pan) {
    const size_t first = size_t(at * buf.rate());
    const size_t len = size_t(std::min(0.12, 6.0 / decay) * buf.rate());
    double phase = 0.0;
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) / buf.rate();
        phase += hz * (1.0 + 1.8 * t * decay / 6.0) / buf.rate();
        const double attack = std::min(1.0, t * 800.0);
        buf.add(first + i, float(std::sin(TAU * phase) * std::exp(-t * decay) * attack) * amp, pan);
    }
}

// A two-pole resonator: a body that rings at one frequency when struck.
struct Resonator {
    double a1 = 0.0, a2 = 0.0, y1 = 0.0, y2 = 0.0, gain = 1.0;
    Resonator(double hz, double q, int rate, double g) : gain(g) {
        const double r = std::exp(-std::numbers::pi * hz / (q * rate));
        a1 = 2.0 * r * std::cos(TAU * hz / rate);
        a2 = -r * r;
    }
    double step(double x) {
        const double y = x * gain + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

StereoBuffer Composer::render_water(const TrackPlan& plan) {
    engine::Rng rng(plan.seed);
    const double loop = plan.seconds;
    const double overlap = 2.0;
    StereoBuffer raw(RATE, loop + overlap);
    // The body: low, rolling noise under ~900 Hz whose strength swells
    // slowly and unevenly, each side on its own, as a current moves.
    const double lo = one_pole(900.0, RATE), floor_a = one_pole(110.0, RATE), wash_a = one_pole(2600.0, RATE);
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float>& x = ch == 0 ? raw.left() : raw.right();
        const double p0 = rng.randf() * TAU, p1 = rng.randf() * TAU, p2 = rng.randf() * TAU;
        double l1 = 0.0, l2 = 0.0, fl = 0.0, w1 = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / RATE;
            const double white = rng.randf() * 2.0 - 1.0;
            l1 += lo * (white - l1);
            l2 += lo * (l1 - l2);
            fl += floor_a * (white - fl);
            w1 += wash_a * (white - w1);
            const double swell = 0.7 + 0.18 * std::sin(TAU * 0.11 * t + p0) + 0.12 * std::sin(TAU * 0.29 * t + p1);
            const double wash = 0.5 + 0.5 * std::sin(TAU * 0.17 * t + p2);
            x[i] += float(l2 * 2.2 * swell + fl * 0.9 + (w1 - l1) * 0.08 * wash * wash);
        }
    }
    // Bubbles and small splashes, most low and soft, a few bright.
    const int bubbles = int(9.0 * (loop + overlap));
    for (int k = 0; k < bubbles; ++k) {
        const double at = rng.randf() * (loop + overlap - 0.15);
        const bool bright = rng.randf() < 0.2;
        const double hz = bright ? rng.randf_range(900.0, 1700.0) : rng.randf_range(260.0, 700.0);
        const double decay = rng.randf_range(35.0, 80.0);
        const float amp = float(rng.randf_range(0.02, 0.07) * (bright ? 0.6 : 1.0));
        add_bubble(raw, at, hz, decay, amp, float(rng.randf_range(-0.8, 0.8)));
        // Bubbles come in little runs.
        if (rng.randf() < 0.35)
            add_bubble(raw, at + rng.randf_range(0.03, 0.09), hz * rng.randf_range(1.05, 1.3), decay * 1.2, amp * 0.6,
                       float(rng.randf_range(-0.8, 0.8)));
    }
    StereoBuffer out = seamless(raw, loop);
    out.high_pass_dc();
    out.normalise(-22.0, -4.0);
    return out;
}

StereoBuffer Composer::render_chew(const TrackPlan& plan) {
    engine::Rng rng(plan.seed);
    StereoBuffer out(RATE, plan.seconds);
    const double hi_a = one_pole(4200.0, RATE), lo_a = one_pole(700.0, RATE);
    // Four bites across the meal, each a crunch: a dense crackle of tiny
    // clicks through a mid band, over the soft thump of the jaw closing.
    const int bites = 4;
    const double spacing = (plan.seconds - 0.35) / bites;
    for (int b = 0; b < bites; ++b) {
        const double at = 0.08 + spacing * b + rng.randf_range(-0.04, 0.04);
        const double len = rng.randf_range(0.16, 0.24);
        const float strength = float(b == 0 ? 1.0 : rng.randf_range(0.65, 0.95));
        const size_t first = size_t(at * RATE), n = size_t(len * RATE);
        double h1 = 0.0, l1 = 0.0, crackle = 0.0, thump = 0.0;
        const double thump_hz = rng.randf_range(80.0, 110.0);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / RATE;
            const double env = std::min(1.0, t * 120.0) * std::exp(-t * 14.0);
            // A click starts now and then; each one rings down quickly.
            if (rng.randf() < 0.004) crackle = rng.randf_range(0.5, 1.0);
            crackle *= 0.985;
            const double white = rng.randf() * 2.0 - 1.0;
            h1 += hi_a * (white - h1);
            l1 += lo_a * (h1 - l1);
            const double band = (h1 - l1) * (0.35 + 1.6 * crackle);
            thump += thump_hz / RATE;
            const double jaw = std::sin(TAU * thump) * std::exp(-t * 30.0) * 0.35;
            out.add(first + i, float((band + jaw) * env) * strength * 0.5f, float(rng.randf_range(-0.08, 0.08)));
        }
    }
    out.high_pass_dc();
    out.normalise(-20.0, -3.0);
    out.fade_out(0.1);
    return out;
}

StereoBuffer Composer::render_door(const TrackPlan& plan) {
    engine::Rng rng(plan.seed);
    StereoBuffer out(RATE, plan.seconds);
    // The creak: the hinge sticks and slips, each slip a tiny blow to the
    // wooden leaf, which rings at its own few frequencies. The slips come
    // faster and slower as the hand's push wanders.
    Resonator body[] = {{480.0, 9.0, RATE, 1.0}, {1230.0, 12.0, RATE, 0.6}, {2450.0, 14.0, RATE, 0.25}};
    const double creak_end = plan.seconds - 0.32;
    const double w0 = rng.randf() * TAU, w1 = rng.randf() * TAU;
    double next_slip = 0.02, hiss = 0.0;
    const double hiss_a = one_pole(3000.0, RATE);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / RATE;
        double x = 0.0;
        if (t < creak_end && t >= next_slip) {
            const double push = std::min(1.0, t / 0.08) * std::min(1.0, (creak_end - t) / 0.1);
            x = push * rng.randf_range(0.6, 1.0);
            const double rate = 65.0 + 45.0 * std::sin(TAU * 1.3 * t + w0) + 20.0 * std::sin(TAU * 3.1 * t + w1) + 40.0 * t;
            next_slip = t + (1.0 + rng.randf_range(-0.08, 0.08)) / std::max(25.0, rate);
        }
        double y = 0.0;
        for (Resonator& r : body) y += r.step(x);
        hiss += hiss_a * ((rng.randf() * 2.0 - 1.0) - hiss);
        const double rub = t < creak_end ? hiss * 0.04 : 0.0;
        out.add(i, float(y * 0.9 + rub), 0.0f);
    }
    // The knock of the leaf against its stop.
    Resonator knock[] = {{140.0, 5.0, RATE, 1.0}, {410.0, 6.0, RATE, 0.5}};
    const size_t at = size_t((creak_end + 0.06) * RATE);
    for (size_t i = 0; at + i < out.frames(); ++i) {
        const double x = i < 40 ? (rng.randf() * 2.0 - 1.0) * (1.0 - double(i) / 40.0) : 0.0;
        double y = 0.0;
        for (Resonator& r : knock) y += r.step(x);
        out.add(at + i, float(y * 0.2), 0.0f);
    }
    out.high_pass_dc();
    out.normalise(-20.0, -3.0);
    out.fade_out(0.05);
    return out;
}
