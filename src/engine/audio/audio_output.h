#pragma once
// Chooses the sound backend once at start-up. The game never fails to start
// for want of sound: without a device it runs silent and says so once.
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/capture_device.h"

namespace engine {

struct AudioOutputOptions {
    // False for the dedicated server, bots and tests: always the null backend.
    bool want_sound = true;
};

std::unique_ptr<AudioDevice> open_audio_output(const AudioOutputOptions& options);

enum class CaptureKind {
    MICROPHONE,  // the platform's capture device (a client)
    SYNTHETIC,   // a synthetic voice (tests and bots)
    NONE,        // no input at all (the dedicated server)
};

// Microphone input at `rate` frames a second (the output's mix rate).
std::unique_ptr<CaptureDevice> open_capture_input(CaptureKind kind, int rate);

}  // namespace engine
