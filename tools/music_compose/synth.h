#pragma once
// The instruments of the composed tracks. Each renders one note straight into
// a mix: a dry pair of channels plus sends to the reverb and the echo. Every
// oscillator is plain arithmetic on a phase; noise comes from our own seeded
// generator, so a track renders the same every time.
#include <cstdint>
#include <vector>

#include "engine/core/rng.h"
#include "stereo_buffer.h"

struct Mix {
    Mix(int rate, double seconds) : dry(rate, seconds), verb(rate, seconds), echo(rate, seconds) {}
    StereoBuffer dry, verb, echo;
    int rate() const { return dry.rate(); }
};

// Where a note goes in the mix.
struct Send {
    float amp = 0.2f;
    float pan = 0.0f;
    float verb = 0.2f;
    float echo = 0.0f;
};

double midi_hz(double note);

// Soft square lead with a touch of vibrato: the "pixel" voice.
void note_pulse(Mix& mix, double start, double length, double note, const Send& s, double duty, double brightness);
// Triangle: bass and arpeggios.
void note_triangle(Mix& mix, double start, double length, double note, const Send& s, double decay);
// A chord pad: detuned saws through a slowly opening low-pass.
void note_pad(Mix& mix, double start, double length, const std::vector<double>& notes, const Send& s,
              double brightness, double attack, double release);
// A bell: two-operator FM with a falling index.
void note_bell(Mix& mix, double start, double length, double note, const Send& s, double ratio, double index);
// A pure sine with slow swells: drones and sub bass.
void note_sine(Mix& mix, double start, double length, double note, const Send& s, double attack, double release);
// Soft percussion.
void hit_kick(Mix& mix, double start, float amp);
void hit_hat(Mix& mix, double start, float amp, float pan, engine::Rng& rng);

// A small stereo room: parallel combs into series all-passes.
void apply_reverb(const StereoBuffer& in, StereoBuffer& out, double room, double damp, float wet);
// A ping-pong echo of `delay` seconds.
void apply_echo(const StereoBuffer& in, StereoBuffer& out, double delay, double feedback, float wet);
