#pragma once
// No microphone: every start is refused. The dedicated server, and clients
// whose platform offers no capture device, use it.
#include "engine/audio/capture_device.h"

namespace engine {

class NullCapture final : public CaptureDevice {
public:
    explicit NullCapture(int rate = 44100) : _rate(rate) {}

    std::string_view backend_name() const override { return "null"; }
    int rate() const override { return _rate; }
    bool start() override { return false; }
    void stop() override {}
    bool running() const override { return false; }
    void clear() override {}
    int take_frames(std::vector<float>&) override { return 0; }

private:
    int _rate;
};

}  // namespace engine
