#pragma once
// A stream the game writes while it plays: a bounded buffer of stereo float
// frames at its own mix rate. The game pushes into the free space on the main
// thread; the backend drains it. When the buffer runs dry the player plays
// silence and goes on as soon as frames arrive again.
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class GeneratorStream {
public:
    GeneratorStream(int mix_rate, double buffer_seconds);

    int mix_rate() const { return _rate; }
    int capacity_frames() const { return int(_frames.size() / 2); }
    // Frames that can be pushed now without dropping any.
    int frames_available() const;
    int frames_buffered() const;
    // False (and nothing stored) when the buffer is full.
    bool push_frame(float left, float right);
    // Pushes up to `frames` interleaved stereo frames, as many as fit, under
    // one lock; returns how many were stored (the rest are dropped).
    int push_frames(const float* stereo, int frames);
    // Takes up to max_frames frames into `out` (interleaved stereo); returns the
    // number taken.
    int pop_frames(float* out, int max_frames);
    void clear();

private:
    int _rate;
    mutable std::mutex _mutex;
    std::vector<float> _frames;  // ring of capacity × 2 floats
    int _read = 0;
    int _size = 0;
};

}  // namespace engine
