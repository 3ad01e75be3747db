/*
 * Turns a TrackPlan into a finished stereo buffer. Music styles draw a scale, progressions, motifs
 * and a form from a generator seeded by the plan, write notes into a Mix, and then have echo,
 * reverb and levelling applied; rain is filtered noise and drops folded into a loop. Notes are
 * worked out as scale degrees and become MIDI numbers only in degree_note. The random draws share
 * one sequence, so adding, removing or reordering a draw changes what follows it for the same
 * seed.
 */
#include "composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/rng.h"
#include "synth.h"

namespace {

using Scale = std::array<int, 7>;
// Semitones above the root. degree_note relies on there being seven entries, as it divides degrees
// by 7.
constexpr Scale MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale LYDIAN = {0, 2, 4, 6, 7, 9, 11};
constexpr Scale MIXOLYDIAN = {0, 2, 4, 5, 7, 9, 10};
constexpr Scale DORIAN = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale MINOR = {0, 2, 3, 5, 7, 8, 10};

// Progressions as scale degrees, one chord a step.
constexpr int DAY_PROGRESSIONS[][4] = {{0, 4, 5, 3}, {5, 3, 0, 4}, {0, 5, 3, 4}, {0, 3, 4, 3}, {3, 0, 4, 5}, {0, 2, 3, 4}};
// Degrees count from 0, so {0, 5, 2, 6} is the first, sixth, third and seventh chord of the scale.
constexpr int NIGHT_PROGRESSIONS[][4] = {{0, 5, 2, 6}, {0, 3, 0, 4}, {0, 6, 5, 6}, {0, 5, 3, 4}, {0, 2, 5, 4}};

// The values index count[5] in make_form; a new part needs a larger array there.
enum class Part { INTRO, A, B, BREAK, OUTRO };

// Rounds towards minus infinity for positive b, where plain division rounds towards zero:
// floor_div(-1, 7) is -1, not 0. Degrees below the root depend on it.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The MIDI note of scale degree d above the root (any integer degree).
int degree_note(int root, const Scale& scale, int d) {
    // In MAJOR, degree 9 is octave 1, index 2: root + 12 + 4. Degree -1 is octave -1, index 6:
    // root - 12 + 11, one semitone below the root.
    const int octave = floor_div(d, 7);
    return root + 12 * octave + scale[size_t(d - 7 * octave)];
}

// One note of a motif, kept relative to a chord so that the same motif can be replayed over any
// chord. The degree may be negative.
struct MotifNote {
    int slot;     // eighth (or quarter) slot from the motif's start
    int length;   // in slots
    int degree;   // scale degrees above the chord's root
};
using Motif = std::vector<MotifNote>;

// A two-bar motif: a rhythm from the seed, pitches walking the scale and
// landing on chord tones on strong slots.
Motif make_motif(engine::Rng& rng, int slots, double density) {
    Motif m;
    int degree = int(rng.randi_range(0, 2)) * 2;  // start on a chord tone
    int slot = 0;
    while (slot < slots) {
        // A draw above density leaves one slot of rest. Slot 0 is exempt, so a motif with any
        // slots has at least one note.
        if (rng.randf() > density && slot != 0) {
            ++slot;
            continue;
        }
        // A note never runs past the motif's end, and the slot then moves on by its length, so
        // notes don't overlap.
        const int longest = std::min(4, slots - slot);
        int length = int(rng.randi_range(1, longest));
        if (slot % 4 == 0 && rng.randf() < 0.4) length = std::min(longest, 2);
        // Half the entries are single steps, and the rises and falls cancel out, so the line has
        // no drift of its own. The step is applied before the first note too.
        static constexpr int STEPS[] = {-2, -1, -1, 1, 1, 2, 3, -3};
        degree += STEPS[rng.randi_range(0, 7)];
        if (slot % 4 == 0) {
            // Strong slots sit on the chord.
            const int k = floor_div(degree, 2);
            // Even degrees are the thirds stacked on the chord root. An odd one goes to either
            // even neighbour: 3 becomes 2 or 4, and -1 becomes -2 or 0, which needs floor_div for
            // the negative side.
            degree = (degree % 2 == 0) ? degree : 2 * k + (rng.randf() < 0.5 ? 0 : 2);
        }
        // Keeps the walk within reach of the chord. The closing adjustment may still pass the
        // limit by one, as lround takes halves away from zero: 9 ends as 10, -3 as -4.
        degree = std::clamp(degree, -3, 9);
        m.push_back({slot, length, degree});
        slot += length;
    }
    // The phrase ends on a chord tone.
    if (!m.empty()) m.back().degree = int(std::lround(m.back().degree / 2.0)) * 2;
    return m;
}

// An answering variant: the second half redrawn.
Motif vary(const Motif& base, engine::Rng& rng, int slots, double density) {
    // Both callers pass slot counts whose half is a multiple of 4, so the tail's strong slots stay
    // strong after the shift.
    Motif tail = make_motif(rng, slots / 2, density);
    Motif out;
    // A kept note that would cross the middle is cut there: slot 6 with length 4 in a 16-slot
    // motif becomes length 2.
    for (const MotifNote& n : base)
        if (n.slot < slots / 2) out.push_back({n.slot, std::min(n.length, slots / 2 - n.slot), n.degree});
    for (MotifNote n : tail) {
        n.slot += slots / 2;
        out.push_back(n);
    }
    return out;
}

struct Bar {
    Part part;
    int chord;      // scale degree of the chord root
    int in_part;    // bar number inside its section
    int pass;       // how many times this section kind came before
};

// The form: intro, the themes, a breakdown and an outro, the themes
// returning until the track is long enough.
std::vector<Bar> make_form(int bars, int bars_per_chord, const int* prog_a, const int* prog_b) {
    static constexpr Part CYCLE[] = {Part::A, Part::B, Part::A, Part::BREAK, Part::B, Part::A};
    std::vector<std::pair<Part, int>> sections = {{Part::INTRO, 4}};
    int used = 4;
    // Fills the space between the 4-bar intro and the 4-bar outro. For 30 bars the sections are 8,
    // 8 and 6, and 4 + 22 + 4 = 30. With 8 bars or fewer the loop adds nothing, and the form is
    // still 8 bars long.
    for (int k = 0; used < bars - 4; ++k) {
        const int len = std::min(8, bars - 4 - used);
        sections.emplace_back(CYCLE[k % std::size(CYCLE)], len);
        used += len;
    }
    sections.emplace_back(Part::OUTRO, 4);
    std::vector<Bar> out;
    int count[5] = {};
    for (const auto& [part, len] : sections) {
        const int pass = count[int(part)]++;
        for (int b = 0; b < len; ++b) {
            // Counted from the section's start, so each section opens on its progression's first
            // chord. With two bars a chord, bars 0 and 1 take step 0, and bars 6 and 7 take step
            // 3.
            const int step = (b / bars_per_chord) % 4;
            const int chord = (part == Part::B || part == Part::BREAK) ? prog_b[step] : prog_a[step];
            out.push_back({part, chord, b, pass});
        }
    }
    return out;
}

std::vector<double> chord_notes(int root, const Scale& scale, int degree, int octave_shift, bool seventh) {
    std::vector<double> out;
    // Every other scale degree, so the scale decides the chord's quality: in MAJOR, degree 0 gives
    // 0, 4, 7 and degree 1 gives 2, 5, 9.
    for (int k : {0, 2, 4}) out.push_back(degree_note(root, scale, degree + k) + 12 * octave_shift);
    if (seventh) out.push_back(degree_note(root, scale, degree + 6) + 12 * octave_shift);
    return out;
}

void compose_pixel(Mix& mix, const TrackPlan& plan, engine::Rng& rng, double seconds) {
    // MAJOR is listed twice, which gives it half the draws.
    const Scale scales[] = {MAJOR, MIXOLYDIAN, LYDIAN, MAJOR};
    const Scale& scale = scales[rng.randi_range(0, 3)];
    const auto& pa = DAY_PROGRESSIONS[rng.randi_range(0, std::size(DAY_PROGRESSIONS) - 1)];
    const auto& pb = DAY_PROGRESSIONS[rng.randi_range(0, std::size(DAY_PROGRESSIONS) - 1)];
    const double beat = 60.0 / plan.bpm;
    const double bar_len = 4.0 * beat;
    // Whole bars only: at 120 bpm a bar lasts 2 s, so 61 s holds 30 bars and the last second has
    // no new notes.
    const int bars = int(seconds / bar_len);
    const std::vector<Bar> form = make_form(bars, 1, pa, pb);
    const int slots = 16;  // eighths over two bars
    // Declarators in one statement are initialised left to right, so theme_a draws before theme_b.
    const Motif theme_a = make_motif(rng, slots, 0.8), theme_b = make_motif(rng, slots, 0.7);
    const Motif answer_a = vary(theme_a, rng, slots, 0.8), answer_b = vary(theme_b, rng, slots, 0.7);
    const double duty = rng.randf() < 0.5 ? 0.25 : 0.375;
    for (size_t i = 0; i < form.size(); ++i) {
        const Bar& b = form[i];
        const double t0 = double(i) * bar_len;
        const bool last_bar = i + 1 == form.size();
        // Pad on every chord.
        note_pad(mix, t0, bar_len * 0.98, chord_notes(plan.root, scale, b.chord, -1, false),
                 Send{b.part == Part::INTRO || b.part == Part::OUTRO ? 0.16f : 0.12f, 0.0f, 0.5f, 0.0f}, 0.45, 0.3,
                 last_bar ? 3.0 : 0.6);
        if (b.part != Part::OUTRO) {
            // Bass: root on the beats, walking eighths in the second theme.
            const int bass = degree_note(plan.root, scale, b.chord) - 24;
            // Two hits fall on the first and third beats; eight make eighths, of which the fourth
            // and eighth rise 7 semitones to the fifth.
            const int hits = b.part == Part::B ? 8 : 2;
            for (int h = 0; h < hits; ++h) {
                const double len = bar_len / hits;
                const int note = (b.part == Part::B && h % 4 == 3) ? bass + 7 : bass;
                note_triangle(mix, t0 + h * len, len * 0.85, note, Send{0.22f, 0.0f, 0.05f, 0.0f}, 1.5);
            }
        }
        // Enters halfway through the intro and carries on through the outro, where the bass, lead
        // and drums are silent.
        if (b.part != Part::INTRO || b.in_part >= 2) {
            // Arpeggio in sixteenths, up and down the chord.
            const std::vector<double> tones = chord_notes(plan.root, scale, b.chord, 1, true);
            // Indexes up to 3, so the chord needs its seventh as a fourth tone.
            static constexpr int ORDER[] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int k = 0; k < 16; ++k) {
                const double at = t0 + k * beat / 4.0;
                const float amp = b.part == Part::BREAK ? 0.07f : 0.045f;
                note_triangle(mix, at, beat / 4.0 * 0.6, tones[size_t(ORDER[k % 8])], Send{amp, k % 2 ? 0.35f : -0.35f, 0.2f, 0.25f}, 9.0);
            }
        }
        if (b.part == Part::A || b.part == Part::B) {
            // The lead: the section's theme over two bars, its answer in the
            // next two, each moved onto the chord it sounds over.
            if (b.in_part % 2 == 0) {
                // In an 8-bar section, bars 0-1 and 4-5 play the theme, bars 2-3 and 6-7 the
                // answer.
                const bool answer = (b.in_part / 2) % 2 == 1;
                const Motif& m = b.part == Part::A ? (answer ? answer_a : theme_a) : (answer ? answer_b : theme_b);
                // Seven scale degrees make a full octave, unlike the bass's 7, which is in
                // semitones.
                const int lift = b.part == Part::B ? 7 : 0;
                for (const MotifNote& n : m) {
                    // Slots from 8 on sound in the next bar, so they take its chord, even if that
                    // bar opens another section. The min keeps the index inside the form.
                    const int chord = n.slot < 8 ? b.chord : form[std::min(i + 1, form.size() - 1)].chord;
                    const double note = degree_note(plan.root, scale, chord + n.degree + lift);
                    note_pulse(mix, t0 + n.slot * beat / 2.0, n.length * beat / 2.0 * 0.9, note,
                               Send{0.085f, 0.1f, 0.25f, 0.22f}, duty, 0.4);
                }
            }
            // A light beat.
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0) hit_kick(mix, t0 + q * beat, 0.3f);
                hit_hat(mix, t0 + q * beat + beat / 2.0, 0.05f, 0.3f, rng);
            }
        }
    }
}

void compose_ambient(Mix& mix, const TrackPlan& plan, engine::Rng& rng, double seconds, bool night) {
    const Scale day_scales[] = {LYDIAN, MAJOR, DORIAN, MAJOR};
    const Scale night_scales[] = {MINOR, DORIAN, MINOR};
    const Scale& scale = night ? night_scales[rng.randi_range(0, 2)] : day_scales[rng.randi_range(0, 3)];
    // The two tables differ in length, so the conditional yields a pointer to rows and the size is
    // lost; nprog carries it instead.
    const auto& progs = night ? NIGHT_PROGRESSIONS : DAY_PROGRESSIONS;
    const int nprog = night ? int(std::size(NIGHT_PROGRESSIONS)) : int(std::size(DAY_PROGRESSIONS));
    const int* pa = progs[rng.randi_range(0, nprog - 1)];
    const int* pb = progs[rng.randi_range(0, nprog - 1)];
    const double beat = 60.0 / plan.bpm;
    const double bar_len = 4.0 * beat;
    const int bars = int(seconds / bar_len);
    const std::vector<Bar> form = make_form(bars, 2, pa, pb);
    const int slots = 8;  // quarters over two bars
    const Motif theme_a = make_motif(rng, slots, night ? 0.35 : 0.5), theme_b = make_motif(rng, slots, night ? 0.3 : 0.45);
    const Motif answer_a = vary(theme_a, rng, slots, 0.4);
    const double ratio = night ? 2.0 : 3.5;
    if (night) {
        // The drone under everything: the root and its fifth, swelling in and out.
        const int root = plan.root - 12;
        // For both tones, start, length and last argument add up to seconds: 0 + (seconds - 6) + 6
        // and 4 + (seconds - 12) + 8. Keep that sum if one of them changes.
        note_sine(mix, 0.0, seconds - 6.0, root, Send{0.11f, -0.2f, 0.4f, 0.0f}, 8.0, 6.0);
        note_sine(mix, 4.0, seconds - 12.0, root + 7, Send{0.05f, 0.3f, 0.6f, 0.0f}, 10.0, 8.0);
    }
    for (size_t i = 0; i < form.size(); ++i) {
        const Bar& b = form[i];
        const double t0 = double(i) * bar_len;
        const bool chord_start = b.in_part % 2 == 0;
        // True for a chord that starts within the last two bars; its pad gets the longer final
        // value, 5.0 instead of 2.4.
        const bool last = i + 2 >= form.size();
        if (chord_start) {
            const double len = bar_len * 2.0;
            note_pad(mix, t0, len * 0.95, chord_notes(plan.root, scale, b.chord, -1, !night),
                     Send{night ? 0.15f : 0.17f, 0.0f, 0.75f, 0.0f}, night ? 0.22 : 0.4, 1.6, last ? 5.0 : 2.4);
            // Only by day and outside the intro and outro; at night the drone already holds the
            // low end.
            if (!night && b.part != Part::INTRO && b.part != Part::OUTRO)
                note_sine(mix, t0, len * 0.9, degree_note(plan.root, scale, b.chord) - 24, Send{0.12f, 0.0f, 0.1f, 0.0f},
                          0.6, 1.2);
        }
        if ((b.part == Part::A || b.part == Part::B) && chord_start) {
            const Motif& m = b.part == Part::A ? ((b.in_part / 2) % 2 ? answer_a : theme_a) : theme_b;
            const int lift = b.part == Part::B ? 7 : 0;
            // The eight quarter slots span the same two bars as the chord, so b.chord serves the
            // whole motif.
            for (const MotifNote& n : m) {
                const double at = t0 + n.slot * beat;
                const double note = degree_note(plan.root, scale, b.chord + n.degree + lift);
                if (night)
                    note_sine(mix, at, n.length * beat, note + 12, Send{0.05f, rng.randf() < 0.5 ? -0.4f : 0.4f, 0.8f, 0.35f},
                              0.35, 1.6);
                else
                    note_bell(mix, at, n.length * beat, note, Send{0.075f, float(rng.randf() - 0.5), 0.6f, 0.3f}, ratio, 1.8);
            }
        }
        if (b.part == Part::BREAK && b.in_part % 4 == 0) {
            // A high shimmer in the breakdown.
            const std::vector<double> tones = chord_notes(plan.root, scale, b.chord, 2, false);
            // The three tones enter 1.5 beats apart, at beats 0, 1.5 and 3 of the bar.
            for (size_t k = 0; k < tones.size(); ++k)
                note_bell(mix, t0 + double(k) * beat * 1.5, beat, tones[k], Send{0.035f, -0.6f + 0.6f * float(k), 0.8f, 0.4f},
                          night ? 3.0 : 4.0, 1.0);
        }
    }
}

}  // namespace

StereoBuffer Composer::render(const TrackPlan& plan, double seconds_override) {
    if (plan.style == Style::RAIN) return render_rain(plan);
    if (plan.style == Style::WATER) return render_water(plan);
    if (plan.style == Style::CHEW) return render_chew(plan);
    if (plan.style == Style::DOOR) return render_door(plan);
    // The override applies to music alone; zero or less means the plan's own length.
    return render_music(plan, seconds_override > 0.0 ? seconds_override : plan.seconds);
}

StereoBuffer Composer::render_music(const TrackPlan& plan, double seconds) {
    engine::Rng rng(plan.seed);
    // The mix is a second longer than the output; the copy below stops at the output's end.
    Mix mix(RATE, seconds + 1.0);
    switch (plan.style) {
        case Style::PIXEL: compose_pixel(mix, plan, rng, seconds); break;
        case Style::AMBIENT: compose_ambient(mix, plan, rng, seconds, false); break;
        case Style::NIGHT: compose_ambient(mix, plan, rng, seconds, true); break;
        // render sends these styles elsewhere before this point; they are listed so that the
        // switch names them all.
        case Style::RAIN:
        case Style::WATER:
        case Style::CHEW:
        case Style::DOOR: break;
    }
    StereoBuffer out(RATE, seconds);
    for (size_t i = 0; i < out.frames(); ++i) {
        out.left()[i] = mix.dry.left()[i];
        out.right()[i] = mix.dry.right()[i];
    }
    // A plan without a tempo gets a half-second beat instead of a division by zero. The echo comes
    // after three quarters of a beat, 0.375 s at 120 bpm.
    const double beat = plan.bpm > 0.0 ? 60.0 / plan.bpm : 0.5;
    apply_echo(mix.echo, out, beat * 0.75, 0.35, 0.5f);
    apply_reverb(mix.verb, out, plan.style == Style::PIXEL ? 0.82 : 0.9, 0.35, 3.0f);
    // The order matters: an offset left in would count towards the measured level, the limiter has
    // to see the gain already applied, and fades made earlier would pull the level reading down.
    out.high_pass_dc();
    out.normalise(-19.0, -3.0);
    out.soft_limit(0.85f);
    out.fade_in(1.5);
    out.fade_out(5.0);
    return out;
}

StereoBuffer Composer::render_rain(const TrackPlan& plan) {
    engine::Rng rng(plan.seed);
    const double loop = plan.seconds;
    const double overlap = 2.0;
    // The extra two seconds are the material that seamless blends into the loop's start.
    StereoBuffer raw(RATE, loop + overlap);
    const double tau = 2.0 * std::numbers::pi;
    // The hiss: noise between ~300 Hz and ~5 kHz, each side its own, with a
    // slow surge in its strength.
    const double lo = 1.0 - std::exp(-tau * 300.0 / RATE), hi = 1.0 - std::exp(-tau * 5000.0 / RATE);
    // One-pole low-pass coefficients, 1 - exp(-2π · cutoff / RATE), so the cutoffs hold at any
    // rate. Subtracting the 300 Hz filter from the 5 kHz one leaves the band between them.
    const double rumble_a = 1.0 - std::exp(-tau * 120.0 / RATE);
    double phases[3];
    for (double& p : phases) p = rng.randf() * tau;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float>& x = ch == 0 ? raw.left() : raw.right();
        double l1 = 0.0, h1 = 0.0, rum = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i) / RATE;
            const double white = rng.randf() * 2.0 - 1.0;
            h1 += hi * (white - h1);
            l1 += lo * (white - l1);
            rum += rumble_a * (white - rum);
            // Stays between 0.6 and 1.0, with periods of about 14 s and 5 s. Both channels share
            // the phases, so they swell together.
            const double surge = 0.8 + 0.12 * std::sin(tau * 0.07 * t + phases[0]) + 0.08 * std::sin(tau * 0.19 * t + phases[1]);
            x[i] += float((h1 - l1) * 0.5 * surge + rum * 0.6);
        }
    }
    // Drops: short falling plinks scattered over the field.
    const int drops = int(55.0 * (loop + overlap));
    for (int k = 0; k < drops; ++k) {
        // Stops 0.1 s before the end, so a 0.05 s drop always fits in the buffer.
        const double at = rng.randf() * (loop + overlap - 0.1);
        const double f0 = rng.randf_range(1400.0, 4200.0);
        const double decay = rng.randf_range(60.0, 160.0);
        // About 6 in 100 drops are 2.5 times louder, up to 0.15.
        const float amp = float(rng.randf_range(0.01, 0.06) * (rng.randf() < 0.06 ? 2.5 : 1.0));
        const float pan = float(rng.randf_range(-0.9, 0.9));
        const size_t first = size_t(at * RATE);
        double phase = 0.0;
        for (size_t i = 0; i < size_t(0.05 * RATE); ++i) {
            const double t = double(i) / RATE;
            // The pitch falls by 35 % over the first 25 ms, from 2000 to 1300 Hz for example.
            // Summing the phase sample by sample, in cycles, keeps the wave continuous while the
            // frequency moves.
            phase += f0 * (1.0 - 0.35 * std::min(1.0, t * 40.0)) / RATE;
            raw.add(first + i, float(std::sin(tau * phase) * std::exp(-t * decay)) * amp, pan);
        }
    }
    // Levelled after folding, so the measurement covers what is played. No fades here, as they
    // would be heard at every repeat.
    StereoBuffer out = seamless(raw, loop);
    out.normalise(-20.0, -3.0);
    return out;
}

StereoBuffer Composer::seamless(const StereoBuffer& raw, double loop) {
    // The overlap past the loop's end fades into its start with equal power,
    // as the two stretches of noise are unrelated.
    StereoBuffer out(raw.rate(), loop);
    // The number of spare frames, at most one loop's worth: 12 s of raw for a 10 s loop gives 2 s.
    // The inner min stops the unsigned subtraction from wrapping. raw must be at least as long as
    // the loop, as the copy reads that far.
    const size_t x = std::min(out.frames(), raw.frames() - std::min(raw.frames(), out.frames()));
    for (size_t i = 0; i < out.frames(); ++i) {
        float l = raw.left()[i], r = raw.right()[i];
        if (i < x) {
            const double f = double(i) / double(x);
            // The squares of the two gains add up to 1; halfway both are about 0.707.
            const float a = float(std::sin(f * std::numbers::pi / 2.0)), b = float(std::cos(f * std::numbers::pi / 2.0));
            // At i = 0 the output is raw's frame just past the loop, which directly follows the
            // loop's last frame, so the repeat joins without a jump.
            l = l * a + raw.left()[out.frames() + i] * b;
            r = r * a + raw.right()[out.frames() + i] * b;
        }
        out.left()[i] = l;
        out.right()[i] = r;
    }
    return out;
}
