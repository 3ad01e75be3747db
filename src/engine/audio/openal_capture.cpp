/*
 * Records the default microphone into the capture device's own buffer and hands the frames over as
 * floats on request. The first start opens the device, stop only halts it so that a later start
 * can reuse it, and the destructor closes it.
 */
#include "engine/audio/openal_capture.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/log.h"

namespace engine {

namespace {
ALCdevice* as_device(void* p) { return static_cast<ALCdevice*>(p); }
}  // namespace

OpenAlCapture::~OpenAlCapture() {
    if (!_device) return;
    if (_running) alcCaptureStop(as_device(_device));
    alcCaptureCloseDevice(as_device(_device));
}

bool OpenAlCapture::start() {
    if (_running) return true;
    if (!_device) {
        const ALCsizei frames = ALCsizei(double(_rate) * BUFFER_SECONDS);
        _device = alcCaptureOpenDevice(nullptr, ALCuint(_rate), AL_FORMAT_STEREO16, frames);
        if (!_device) {
            log_warn("[audio] no microphone could be opened");
            return false;
        }
    }
    alcCaptureStart(as_device(_device));
    if (alcGetError(as_device(_device)) != ALC_NO_ERROR) return false;
    _running = true;
    return true;
}

void OpenAlCapture::stop() {
    if (_device && _running) alcCaptureStop(as_device(_device));
    _running = false;
}

int OpenAlCapture::waiting() const {
    if (!_device) return 0;
    ALCint n = 0;
    alcGetIntegerv(as_device(_device), ALC_CAPTURE_SAMPLES, 1, &n);
    return n > 0 ? n : 0;
}

// Reads the waiting frames into scratch memory and forgets them, as a way to empty the device's
// buffer.
void OpenAlCapture::clear() {
    const int n = waiting();
    if (n <= 0) return;
    _pcm.resize(size_t(n) * 2);
    alcCaptureSamples(as_device(_device), _pcm.data(), n);
}

int OpenAlCapture::take_frames(std::vector<float>& out) {
    const int n = waiting();
    if (n <= 0) return 0;
    _pcm.resize(size_t(n) * 2);
    // Asks for no more than waiting reported, since AL treats a larger request as an error.
    alcCaptureSamples(as_device(_device), _pcm.data(), n);
    out.reserve(out.size() + _pcm.size());
    // Appends after what out already holds; -32768 becomes -1.0 and 16384 becomes 0.5.
    for (int16_t v : _pcm) out.push_back(float(v) / 32768.0f);
    return n;
}

}  // namespace engine
