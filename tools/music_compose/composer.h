#pragma once
// Composes and renders one track of the game's music from its plan: a
// chord progression in the track's key, a form of sections (intro, themes,
// a breakdown, an outro), motifs drawn from the seed and carried through the
// chords, and the instruments of the track's style. The rain and water loops
// are rendered as seamless loops instead, the chewing as one meal and the door
// as one swing.
#include "stereo_buffer.h"
#include "track_plans.h"

class Composer {
public:
    static constexpr int RATE = 32000;

    // The finished mix, faded, limited and levelled (peak below full scale).
    // `seconds_override` composes a shorter or longer piece of the same plan.
    static StereoBuffer render(const TrackPlan& plan, double seconds_override = 0.0);

private:
    static StereoBuffer render_music(const TrackPlan& plan, double seconds);
    static StereoBuffer render_rain(const TrackPlan& plan);
    static StereoBuffer render_water(const TrackPlan& plan);
    static StereoBuffer render_chew(const TrackPlan& plan);
    static StereoBuffer render_door(const TrackPlan& plan);
    // The first `loop` seconds of `raw`, with the stretch past them faded
    // into their start so the loop repeats without a seam.
    static StereoBuffer seamless(const StereoBuffer& raw, double loop);
};
