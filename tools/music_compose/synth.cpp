/*
 * Renders notes and drum hits sample by sample and adds them to a mix, then turns the send buffers
 * into reverb and echo. Each voice converts its start and length from seconds to frames, builds a
 * waveform and an envelope, and passes the product to put(), which feeds the dry pair and the two
 * sends. Voices add to what is already there, so they can overlap, and StereoBuffer::add() drops
 * frames beyond the end. The effects read a finished input buffer, so they must run after the
 * notes that feed it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// Attack, hold, then release over the last `release` seconds of the note.
double envelope(double t, double length, double attack, double release) {
    // Past the end this returns before the division below, so a release of zero is harmless. With
    // length 1 and release 0.5, t = 1.25 gives half level. A note shorter than its attack begins
    // its release before reaching full level.
    if (t < 0.0 || t > length + release) return 0.0;
    double e = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (t > length) e *= std::max(0.0, 1.0 - (t - length) / release);
    return e;
}

// Sends are taken after amp: amp 0.2 with verb 0.2 puts 0.04 of the voice into the reverb buffer.
// Lowering amp therefore lowers the dry sound and its effects together.
void put(Mix& mix, size_t frame, float v, const Send& s) {
    mix.dry.add(frame, v * s.amp, s.pan);
    if (s.verb > 0.0f) mix.verb.add(frame, v * s.amp * s.verb, s.pan);
    if (s.echo > 0.0f) mix.echo.add(frame, v * s.amp * s.echo, s.pan);
}

// One-pole low-pass coefficient for a cut-off in Hz.
double lp_coeff(double hz, int rate) { return 1.0 - std::exp(-TAU * std::min(hz, rate * 0.45) / rate); }

}  // namespace

// Fractional notes are valid. Note 69 is 440 Hz, and each 12 steps double it, so 81 is 880 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void note_pulse(Mix& mix, double start, double length, double note, const Send& s, double duty, double brightness) {
    const int rate = mix.rate();
    const double release = 0.18;
    const size_t first = size_t(start * rate);
    // The release is rendered beyond the note's length, so a note occupies more frames than length
    // alone suggests.
    const size_t n = size_t((length + release) * rate);
    const double hz = midi_hz(note);
    // The cut-off follows the pitch, so high and low notes keep a similar tone: at 440 Hz and
    // brightness 0.5 it is five times the pitch, 2200 Hz. The coefficient serves both filter
    // stages below.
    const double a = lp_coeff(hz * (2.0 + 6.0 * brightness), rate);
    double phase = 0.0, y = 0.0, y2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // Vibrato fades in once the note has sounded a while.
        const double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.2) * 3.0) * std::sin(TAU * 5.2 * t);
        // Phase is accumulated rather than computed from t, so the vibrato bends the pitch without
        // jumps in the wave. It counts cycles, and the wrap keeps it in 0..1, which the duty test
        // relies on.
        phase += hz * vib / rate;
        phase -= std::floor(phase);
        const double raw = phase < duty ? 1.0 : -1.0;
        y += a * (raw - y);
        y2 += a * (y - y2);
        const double env = envelope(t, length, 0.012, release) * (0.75 + 0.25 * std::exp(-t * 6.0));
        put(mix, first + i, float(y2 * env), s);
    }
}

void note_triangle(Mix& mix, double start, double length, double note, const Send& s, double decay) {
    const int rate = mix.rate();
    const double release = 0.08;
    const size_t first = size_t(start * rate);
    const size_t n = size_t((length + release) * rate);
    const double hz = midi_hz(note);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        phase += hz / rate;
        phase -= std::floor(phase);
        // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The wave thus starts at its top, and the
        // short attack is what keeps the onset from clicking.
        const double tri = 4.0 * std::fabs(phase - 0.5) - 1.0;
        // A decay of zero or less means no decay: the note holds its level until the release.
        const double env = envelope(t, length, 0.006, release) * (decay > 0.0 ? std::exp(-t * decay) : 1.0);
        put(mix, first + i, float(tri * env), s);
    }
}

void note_pad(Mix& mix, double start, double length, const std::vector<double>& notes, const Send& s,
              double brightness, double attack, double release) {
    const int rate = mix.rate();
    const size_t first = size_t(start * rate);
    const size_t n = size_t((length + release) * rate);
    static constexpr double DETUNE[] = {-0.09, 0.0, 0.1};
    static constexpr float SPREAD[] = {-0.6f, 0.0f, 0.6f};
    for (size_t k = 0; k < notes.size(); ++k) {
        const double hz = midi_hz(notes[k]);
        for (int d = 0; d < 3; ++d) {
            const double f = hz * std::pow(2.0, DETUNE[d] / 12.0);
            // Fixed, staggered starting phases keep the saws from all beginning in step, and make
            // every render identical. The first note gets 0, 1/7 and 2/7, the second starts at
            // 3/7.
            double phase = double((k * 3 + size_t(d)) % 7) / 7.0;
            double y = 0.0, y2 = 0.0;
            Send sd = s;
            // Each note has three saws, so the amplitude is shared: a three-note chord gives each
            // saw a ninth, and adding notes does not pile up level.
            sd.amp = s.amp / float(3 * std::max<size_t>(1, notes.size()));
            sd.pan = std::clamp(s.pan + SPREAD[d], -1.0f, 1.0f);
            double a = 0.0;
            for (size_t i = 0; i < n; ++i) {
                const double t = double(i) / rate;
                phase += f / rate;
                phase -= std::floor(phase);
                const double saw = 2.0 * phase - 1.0;
                // The filter breathes open and shut over the chord (its
                // coefficient moves slowly, so it is refreshed now and then).
                if (i % 64 == 0) {
                    // Using start + t ties the sweep to track time, so the next chord continues it
                    // instead of restarting. The opening moves between 0.2 and 1.0 of brightness
                    // about every nine seconds. Frame 0 passes the test above, so the coefficient
                    // is set before its first use.
                    const double open = brightness * (0.6 + 0.4 * std::sin(TAU * 0.11 * (start + t)));
                    a = lp_coeff(f * (1.0 + 5.0 * open), rate);
                }
                y += a * (saw - y);
                y2 += a * (y - y2);
                put(mix, first + i, float(y2 * envelope(t, length, attack, release)), sd);
            }
        }
    }
}

void note_bell(Mix& mix, double start, double length, double note, const Send& s, double ratio, double index) {
    const int rate = mix.rate();
    // The tail is at least as long as the note and never under half a second: a 0.2 s note renders
    // 0.7 s, a 2 s note 4 s.
    const double release = std::max(0.5, length);
    const size_t first = size_t(start * rate);
    const size_t n = size_t((length + release) * rate);
    const double hz = midi_hz(note);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The modulation fades faster than the loudness does, so the strike is rich in overtones
        // and the tail nears a plain sine.
        const double mod = index * std::exp(-t * 3.0) * std::sin(TAU * hz * ratio * t);
        const double v = std::sin(TAU * hz * t + mod);
        // The 4 ms rise is done here, which is why envelope() gets an attack of zero.
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * 1.6) * envelope(t, length, 0.0, release);
        put(mix, first + i, float(v * env), s);
    }
}

void note_sine(Mix& mix, double start, double length, double note, const Send& s, double attack, double release) {
    const int rate = mix.rate();
    const size_t first = size_t(start * rate);
    const size_t n = size_t((length + release) * rate);
    const double hz = midi_hz(note);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double v = std::sin(TAU * hz * t) + 0.15 * std::sin(TAU * 2.0 * hz * t);
        // Shaped so the swell has no corner.
        const double e = envelope(t, length, attack, release);
        // The curve e * e * (3 - 2e) is flat at 0 and 1, so the swell starts and settles smoothly;
        // e = 0.25 becomes about 0.16.
        put(mix, first + i, float(v * e * e * (3.0 - 2.0 * e)), s);
    }
}

void hit_kick(Mix& mix, double start, float amp) {
    const int rate = mix.rate();
    const size_t first = size_t(start * rate);
    const size_t n = size_t(0.35 * rate);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The pitch drops from 138 Hz towards 48 Hz and is near 52 Hz after 0.1 s. Summing the
        // phase keeps the wave continuous while the frequency moves.
        phase += (48.0 + 90.0 * std::exp(-t * 30.0)) / rate;
        const double v = std::sin(TAU * phase) * std::exp(-t * 9.0);
        put(mix, first + i, float(v), Send{amp, 0.0f, 0.05f, 0.0f});
    }
}

void hit_hat(Mix& mix, double start, float amp, float pan, engine::Rng& rng) {
    const int rate = mix.rate();
    const size_t first = size_t(start * rate);
    const size_t n = size_t(0.06 * rate);
    double prev = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // One draw is taken per frame, even for frames beyond the mix's end. The generator belongs
        // to the caller, so adding or reordering hits changes the noise of later ones.
        const double white = rng.randf() * 2.0 - 1.0;
        const double hp = white - prev;  // first difference: only the top of the noise
        prev = white;
        put(mix, first + i, float(hp * std::exp(-t * 70.0)), Send{amp, pan, 0.15f, 0.0f});
    }
}

void apply_reverb(const StereoBuffer& in, StereoBuffer& out, double room, double damp, float wet) {
    static constexpr int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int ALLPASSES[] = {556, 441, 341, 225};
    // Delay lengths are given in samples at 44100 Hz and rescaled to keep the same times: 1116
    // becomes 1214 at 48000 Hz.
    const double scale = in.rate() / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        const std::vector<float>& x = ch == 0 ? in.left() : in.right();
        std::vector<float>& y = ch == 0 ? out.left() : out.right();
        const int spread = ch == 0 ? 0 : 23;  // the right channel's rooms are a little larger
        std::vector<std::vector<float>> combs, alls;
        std::vector<float> store(std::size(COMBS), 0.0f);
        for (int c : COMBS) combs.emplace_back(size_t((c + spread) * scale), 0.0f);
        for (int a : ALLPASSES) alls.emplace_back(size_t((a + spread) * scale), 0.0f);
        std::vector<size_t> ci(combs.size(), 0), ai(alls.size(), 0);
        const size_t frames = std::min(x.size(), y.size());
        for (size_t i = 0; i < frames; ++i) {
            const float input = x[i] * 0.015f;
            float acc = 0.0f;
            for (size_t k = 0; k < combs.size(); ++k) {
                std::vector<float>& b = combs[k];
                const float o = b[ci[k]];
                // A low-pass inside the feedback loop: a higher damp makes the treble of the tail
                // die sooner, and 0 leaves it untouched.
                store[k] = float(o * (1.0 - damp) + store[k] * damp);
                // room is the loop's gain and must stay below 1 for the tail to die away.
                b[ci[k]] = input + float(store[k] * room);
                if (++ci[k] == b.size()) ci[k] = 0;
                acc += o;
            }
            for (size_t k = 0; k < alls.size(); ++k) {
                std::vector<float>& b = alls[k];
                const float o = b[ai[k]];
                // The slot must be read before it is overwritten, and acc is stored before it
                // becomes this stage's output, which feeds the next all-pass.
                b[ai[k]] = acc + o * 0.5f;
                acc = o - acc;
                if (++ai[k] == b.size()) ai[k] = 0;
            }
            y[i] += acc * wet;
        }
    }
}

void apply_echo(const StereoBuffer& in, StereoBuffer& out, double delay, double feedback, float wet) {
    // At least one frame, so the delay lines are never empty and index 0 is valid.
    const size_t d = std::max<size_t>(1, size_t(delay * in.rate()));
    std::vector<float> bl(d, 0.0f), br(d, 0.0f);
    size_t at = 0;
    const size_t frames = std::min(in.frames(), out.frames());
    for (size_t i = 0; i < frames; ++i) {
        // Ping-pong: each repeat crosses to the other side.
        const float l = bl[at], r = br[at];
        // Both old values are read before either line is written, so the crossing is symmetric.
        // With feedback 0.5, a left click of 1.0 returns left at full size after one delay, right
        // at 0.5 after two, and left at 0.25 after three, each times wet.
        bl[at] = in.left()[i] + float(r * feedback);
        br[at] = in.right()[i] + float(l * feedback);
        if (++at == d) at = 0;
        out.left()[i] += l * wet;
        out.right()[i] += r * wet;
    }
}
