#pragma once
// The real microphone over OpenAL's capture device, stereo 16-bit at the
// output's mix rate with a half-second buffer. The device is opened on the
// first start; a machine without a microphone (or one whose user refused it)
// gives a refused start, and the game goes on without voice.
#include <cstdint>
#include <vector>

#include "engine/audio/capture_device.h"

namespace engine {

class OpenAlCapture final : public CaptureDevice {
public:
    explicit OpenAlCapture(int rate) : _rate(rate > 0 ? rate : 44100) {}
    ~OpenAlCapture() override;

    std::string_view backend_name() const override { return "openal"; }
    int rate() const override { return _rate; }
    bool start() override;
    void stop() override;
    bool running() const override { return _running; }
    void clear() override;
    int take_frames(std::vector<float>& out) override;

private:
    int waiting() const;

    int _rate;
    void* _device = nullptr;
    bool _running = false;
    std::vector<int16_t> _pcm;
};

}  // namespace engine
