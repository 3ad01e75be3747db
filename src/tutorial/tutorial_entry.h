#pragma once
// The tutorial's entry points that the main menu calls. The training ground
// and its zones are not built yet, so nobody has graduated, no voice line
// exists, and starting the tutorial starts a plain new world with the same
// settings the tutorial's start writes.
#include <string_view>

#include "engine/audio/pcm_stream.h"
#include "frontend/settings.h"

class TutorialEntry {
public:
    // The course is recorded as finished in the tutorial's progress file.
    static bool graduated() { return false; }
    // The tutorial voice line of a key, or nothing.
    static engine::PcmStreamPtr voice_stream(std::string_view /*key*/) { return nullptr; }
    // What starting the tutorial stores before the game scene opens.
    static void start(Settings& settings) {
        settings.set_v("load_on_start", false);
        settings.set_v("tutorial_offered", true);
        settings.save_all();
    }
};
