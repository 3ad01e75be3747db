#pragma once
// Microphone input: stereo float frames at the output's mix rate, waiting in
// a bounded buffer (half a second) until the game takes them. The buffer is
// filled by the platform's own audio thread on a real device; a synthetic
// source fills it in advance(). Chosen once at start-up: OpenAL's capture
// device on a client, a synthetic source for tests and bots, or none.
#include <string_view>
#include <vector>

namespace engine {

class CaptureDevice {
public:
    // The capture buffer's length: frames older than this are lost.
    static constexpr double BUFFER_SECONDS = 0.5;

    CaptureDevice() = default;
    virtual ~CaptureDevice() = default;
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    virtual std::string_view backend_name() const = 0;
    // Frames a second of what take_frames() delivers.
    virtual int rate() const = 0;
    // Starts recording; false when there is no microphone or it was refused.
    // Calling it while running changes nothing and answers true.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Forgets every frame waiting.
    virtual void clear() = 0;
    // Appends every waiting frame to `out` as interleaved left/right floats
    // and returns how many frames it appended.
    virtual int take_frames(std::vector<float>& out) = 0;
    // Once a frame on the main thread. Optional: only a source that must be
    // polled (OpenAL's capture) does anything here.
    virtual void advance(double /*dt_seconds*/) {}
};

}  // namespace engine
