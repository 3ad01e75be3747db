/*
 * Makes frames from elapsed time and holds them in a queue until take_frames() empties it.
 */
#include "engine/audio/fake_capture.h"

#include <cmath>
#include <numbers>

namespace engine {

FakeCapture::FakeCapture(int rate, Signal signal)
    : _rate(rate > 0 ? rate : 1),
      _capacity(int(double(_rate) * BUFFER_SECONDS)),
      _signal(std::move(signal)) {
    if (!_signal) {
        // Copied so the tone function holds a plain number and no pointer to this object.
        const int r = _rate;
        _signal = [r](int64_t n) {
            const float v = float(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * double(n) / double(r)));
            return Frame{v, v};
        };
    }
}

bool FakeCapture::start() {
    if (_refuse) return false;
    // Counts only starts from a stopped state.
    if (!_running) ++_starts;
    _running = true;
    return true;
}

void FakeCapture::advance(double dt_seconds) {
    if (!_running || dt_seconds <= 0.0) return;
    _due += dt_seconds * double(_rate);
    const int64_t n = int64_t(std::floor(_due));
    // The fraction carries over so the rate holds over time: at 44100 Hz a 0.0125 s step is due
    // 551.25 frames, makes 551 and keeps 0.25, so the fourth such step makes 552.
    _due -= double(n);
    for (int64_t i = 0; i < n; ++i) {
        _frames.push_back(_signal(_next_frame++));
        if (int(_frames.size()) > _capacity) _frames.pop_front();
    }
}

int FakeCapture::take_frames(std::vector<float>& out) {
    const int n = int(_frames.size());
    out.reserve(out.size() + size_t(n) * 2);
    for (const Frame& f : _frames) {
        out.push_back(f.left);
        out.push_back(f.right);
    }
    _frames.clear();
    return n;
}

}  // namespace engine
