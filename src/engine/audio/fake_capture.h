#pragma once
// A synthetic microphone for tests and bots: while running it produces frames
// at its rate as time advances, from a signal function of the frame number
// (a 220 Hz tone at half scale unless told otherwise). Like a real device it
// keeps at most half a second: older frames are overwritten. A test can make
// it refuse, as a missing or forbidden microphone would.
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/audio/capture_device.h"

namespace engine {

class FakeCapture final : public CaptureDevice {
public:
    // Left and right of one frame.
    struct Frame {
        float left = 0.0f;
        float right = 0.0f;
    };
    using Signal = std::function<Frame(int64_t frame)>;

    explicit FakeCapture(int rate = 44100, Signal signal = {});

    std::string_view backend_name() const override { return "fake"; }
    int rate() const override { return _rate; }
    bool start() override;
    void stop() override { _running = false; }
    bool running() const override { return _running; }
    void clear() override { _frames.clear(); }
    int take_frames(std::vector<float>& out) override;
    void advance(double dt_seconds) override;

    void set_signal(Signal signal) { _signal = std::move(signal); }
    void set_refuse(bool refuse) { _refuse = refuse; }
    int start_count() const { return _starts; }
    int frames_waiting() const { return int(_frames.size()); }
    int capacity_frames() const { return _capacity; }

private:
    int _rate;
    int _capacity;
    Signal _signal;
    std::deque<Frame> _frames;
    int64_t _next_frame = 0;  // frame number of the next one made
    double _due = 0.0;        // fractional frames owed to the clock
    bool _running = false;
    bool _refuse = false;
    int _starts = 0;
};

}  // namespace engine
