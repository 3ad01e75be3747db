/*
 * A ring buffer of interleaved stereo frames between a producer that pushes and a consumer that
 * pops, with a mutex guarding both. The read index and the fill count are the whole state; the
 * write place is derived from them. A full buffer refuses new frames and keeps the old ones.
 */
#include "engine/audio/generator_stream.h"

#include <algorithm>

namespace engine {

GeneratorStream::GeneratorStream(int mix_rate, double buffer_seconds) : _rate(mix_rate > 0 ? mix_rate : 1) {
    // At least one frame, since the capacity is a divisor in the index arithmetic.
    const int frames = std::max(1, int(double(_rate) * std::max(buffer_seconds, 0.0)));
    _frames.assign(size_t(frames) * 2, 0.0f);
}

int GeneratorStream::frames_available() const {
    std::lock_guard lock(_mutex);
    return capacity_frames() - _size;
}

int GeneratorStream::frames_buffered() const {
    std::lock_guard lock(_mutex);
    return _size;
}

bool GeneratorStream::push_frame(float left, float right) {
    std::lock_guard lock(_mutex);
    const int cap = capacity_frames();
    if (_size >= cap) return false;
    const int at = (_read + _size) % cap;
    _frames[size_t(at) * 2] = left;
    _frames[size_t(at) * 2 + 1] = right;
    ++_size;
    return true;
}

int GeneratorStream::push_frames(const float* stereo, int frames) {
    std::lock_guard lock(_mutex);
    const int cap = capacity_frames();
    const int n = std::min(std::max(frames, 0), cap - _size);
    // With capacity 4, read index 3 and 2 frames held, writing starts at (3 + 2) % 4 = 1. A push
    // of 5 then stores 2, at places 1 and 2, and returns 2.
    int at = (_read + _size) % cap;
    for (int i = 0; i < n; ++i) {
        _frames[size_t(at) * 2] = stereo[size_t(i) * 2];
        _frames[size_t(at) * 2 + 1] = stereo[size_t(i) * 2 + 1];
        if (++at == cap) at = 0;
    }
    _size += n;
    return n;
}

int GeneratorStream::pop_frames(float* out, int max_frames) {
    std::lock_guard lock(_mutex);
    const int cap = capacity_frames();
    // A buffer running dry gives a short count and leaves the rest of `out` untouched.
    const int n = std::min(max_frames, _size);
    for (int i = 0; i < n; ++i) {
        out[size_t(i) * 2] = _frames[size_t(_read) * 2];
        out[size_t(i) * 2 + 1] = _frames[size_t(_read) * 2 + 1];
        _read = (_read + 1) % cap;
    }
    _size -= n;
    return n;
}

void GeneratorStream::clear() {
    std::lock_guard lock(_mutex);
    _read = 0;
    // Old samples stay in memory, but a zero count puts them out of reach until overwritten.
    _size = 0;
}

}  // namespace engine
