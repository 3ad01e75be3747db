#pragma once
// Chooses the sound backend once at start-up. The game never fails to start
// for want of sound: without a device it runs silent and says so once.
#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

struct AudioOutputOptions {
    // False for the dedicated server, bots and tests: always the null backend.
    bool want_sound = true;
};

std::unique_ptr<AudioDevice> open_audio_output(const AudioOutputOptions& options);

}  // namespace engine
