#pragma once
// VoicePacer: speech bytes leave at exactly the voice codec's rate, one
// chunk of 480 bytes every 0.06 s (8000 bytes a second), so the relay and
// the listeners get a steady stream whatever the frame rate. Waiting speech
// is capped at 60 s; bytes beyond that are dropped as they are added.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class VoicePacer {
public:
    static constexpr int RATE = 8000;
    static constexpr size_t CHUNK = 480;
    static constexpr double SEND_EVERY = 0.06;
    static constexpr size_t MAX_SPEECH = size_t(RATE) * 60;

    // Adds speech to the end of what waits; the next chunk leaves at once
    // when nothing was waiting.
    void add(const std::vector<uint8_t>& bytes);
    // Advances by `delta` seconds; the chunks due in that time, in order.
    std::vector<std::vector<uint8_t>> tick(double delta);
    bool speaking() const { return !_out.empty(); }
    size_t waiting() const { return _out.size(); }
    void clear();

private:
    std::deque<uint8_t> _out;
    double _send_left = 0.0;
};
