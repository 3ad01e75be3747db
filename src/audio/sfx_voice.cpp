/*
 * Generates a voiced call by running a pitched sawtooth plus breath noise through parallel
 * resonators and appending the result to the caller's buffer. Contours are read by position within
 * the call, so the same shape stretches to any duration. Calls are assembled by appending voice
 * and silence in turn; the echo works on the whole buffer, so it belongs after the parts it should
 * cover.
 */
#include "audio/sfx_voice.h"

#include <algorithm>
#include <cmath>

using namespace sfx_dsp;

// Points must be in ascending order of position. Before the first point the first value holds,
// after the last the last; no points give 0. Example: 400 to 200 at k = 0.25 has s = 0.25, eased
// to 0.156, giving 368.75.
double SfxVoice::contour_at(const SfxContour& c, double k) {
    const auto& pts = c.points;
    if (pts.empty()) return 0.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (pts[i].first < k) continue;
        const double span = pts[i].first - pts[i - 1].first;
        const double s = span > 0.0 ? std::clamp((k - pts[i - 1].first) / span, 0.0, 1.0) : (k >= pts[i].first ? 1.0 : 0.0);
        return lerp(pts[i - 1].second, pts[i].second, s * s * (3.0 - 2.0 * s));
    }
    return pts.back().second;
}

void SfxVoice::voice(Samples& out, double dur, const SfxContour& f0c, const std::vector<SfxFormant>& forms,
                      const SfxVoiceParams& p, SfxRand& rng) {
    const int64_t n = sample_count(dur);
    const double attack = std::max(p.attack, 0.001);
    const double release = std::max(p.release, 0.001);
    struct Resonator {
        double a1 = 0, a2 = 0, b0 = 0, y1 = 0, y2 = 0;
    };
    std::vector<Resonator> res(forms.size());

    double ph = rng.unit();
    double deviation = 0.0, amp_factor = 1.0;
    bool odd = false;
    double lp = 0.0, noise = 0.0;
    out.reserve(out.size() + size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const double t = double(i) / SFX_RATE;
        const double f0 = contour_at(f0c, k) * (1.0 + p.vib * std::sin(TAU * p.vib_rate * t)) * (1.0 + deviation);
        // Capped at 0.45 of a period a sample; a pitch at or below zero holds the phase.
        const double dt = std::clamp(f0 / SFX_RATE, 0.0, 0.45);
        // With the step below one period, a single subtraction is enough to wrap the phase. Jitter
        // and shimmer are redrawn only at the wrap, so a period keeps one pitch deviation and one
        // amplitude.
        ph += dt;
        if (ph >= 1.0) {
            ph -= 1.0;
            deviation = rng.u(-p.jitter, p.jitter);
            amp_factor = 1.0 + rng.u(-p.shimmer, p.shimmer);
            odd = !odd;
        }
        // polyBLEP: the sawtooth's jump smoothed over one sample on each side.
        double s = 2.0 * ph - 1.0;
        // A zero dt cannot reach either division, since ph stays in 0 up to 1.
        if (ph < dt) {
            const double x = ph / dt;
            s -= 2.0 * x - x * x - 1.0;
        } else if (ph > 1.0 - dt) {
            const double x = (ph - 1.0) / dt;
            s -= x * x + 2.0 * x + 1.0;
        }
        s *= amp_factor;
        if (odd) s *= 1.0 - p.sub;
        lp += (s - lp) * (1.0 - p.tilt);
        noise += (rng.noise() - noise) * 0.55;
        const double src = lp + noise * p.breath * (0.5 + ph);

        // Coefficients follow the glide every 16 samples, which spares most of the trigonometry.
        // The first pass at i = 0 sets them before use, and y1 and y2 carry over so the tone does
        // not break.
        if (i % 16 == 0) {
            for (size_t f = 0; f < forms.size(); ++f) {
                const double fc = std::clamp(contour_at(forms[f].centre, k), 60.0, 0.45 * SFX_RATE);
                const double r = std::exp(-PI * forms[f].bandwidth / SFX_RATE);
                const double w = TAU * fc / SFX_RATE;
                res[f].a1 = 2.0 * r * std::cos(w);
                res[f].a2 = -r * r;
                // Scales the resonator to a gain of forms[f].gain at its centre whatever the
                // bandwidth; the floor keeps the root away from zero.
                res[f].b0 = (1.0 - r) * std::sqrt(std::max(1.0 - 2.0 * r * std::cos(2.0 * w) + r * r, 0.0001)) *
                            forms[f].gain;
            }
        }
        double v = 0.06 * src;
        for (Resonator& r : res) {
            const double y = r.b0 * src + r.a1 * r.y1 + r.a2 * r.y2;
            r.y2 = r.y1;
            r.y1 = y;
            v += y;
        }
        // The two ramps multiply, so a call shorter than attack plus release never reaches full
        // level.
        double env = std::min(t / attack, 1.0) * std::clamp((dur - t) / release, 0.0, 1.0);
        if (p.trem > 0.0) env *= 1.0 - p.trem * (0.5 + 0.5 * std::sin(TAU * p.trem_rate * t));
        out.push_back(float(v * env * p.amp));
    }
}

void SfxVoice::silence(Samples& out, double sec) { out.insert(out.end(), size_t(sample_count(sec)), 0.0f); }

void SfxVoice::echo(Samples& out, double delay, double gain) {
    const int64_t d = sample_count(delay);
    out.insert(out.end(), size_t(sample_count(2.0 * delay)), 0.0f);
    if (d <= 0) return;
    // Backwards, so every sample hears the sound as it was before the echo.
    for (int64_t j = int64_t(out.size()) - 1; j >= d; --j) out[size_t(j)] += float(gain * double(out[size_t(j - d)]));
}
