#pragma once
// The tutorial's entry points outside a running course: whether the player
// has graduated (the main menu's caption and first-run offer), the recorded
// voice line of a key, and what starting the tutorial stores before the
// game scene opens.
#include <string_view>

#include "engine/audio/pcm_stream.h"
#include "frontend/settings.h"

class TutorialEntry {
public:
    static constexpr const char* VOICE_DIR = "sounds/tutorial/";

    // The course is recorded as finished in the progress file.
    static bool graduated();
    // "sounds/tutorial/<key>.ogg" of the game's assets, or null when missing.
    static engine::PcmStreamPtr voice_stream(std::string_view key);
    static void start(Settings& settings) {
        settings.set_v("load_on_start", false);
        settings.set_v("tutorial_offered", true);
        settings.save_all();
    }
};
