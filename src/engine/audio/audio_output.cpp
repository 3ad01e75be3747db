/*
 * Turns the start-up choice of sound output and microphone into a backend object that the caller
 * owns. Both functions end in a null backend instead of a null pointer, so callers need no check.
 */
#include "engine/audio/audio_output.h"

#include "engine/audio/fake_capture.h"
#include "engine/audio/null_audio.h"
#include "engine/audio/null_capture.h"
#include "engine/audio/openal_capture.h"
#include "engine/audio/openal_audio.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<AudioDevice> open_audio_output(const AudioOutputOptions& options) {
    if (options.want_sound) {
        if (std::unique_ptr<OpenAlAudio> al = OpenAlAudio::open_default()) {
            log_info(strf("[audio] sound output at %d Hz", al->mix_rate()));
            return al;
        }
        log_warn("[audio] no sound device could be opened; the game runs silent");
    }
    // Reached when sound is unwanted or when opening failed; only the failure logs a warning.
    return std::make_unique<NullAudio>();
}

std::unique_ptr<CaptureDevice> open_capture_input(CaptureKind kind, int rate) {
    switch (kind) {
        case CaptureKind::MICROPHONE: return std::make_unique<OpenAlCapture>(rate);
        case CaptureKind::SYNTHETIC: return std::make_unique<FakeCapture>(rate);
        case CaptureKind::NONE: break;
    }
    // Placed after the switch so that a value outside the enum ends here too.
    return std::make_unique<NullCapture>(rate);
}

}  // namespace engine
