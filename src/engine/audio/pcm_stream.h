#pragma once
// A block of 16-bit signed PCM samples with its rate, channel count and loop
// points. Streams are shared read-only between players: once a stream has been
// handed out nobody changes it (pitch and volume belong to the players).
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class LoopMode { NONE, FORWARD };

class PcmStream {
public:
    PcmStream() = default;
    PcmStream(std::vector<int16_t> samples, int rate, int channels);

    // Interleaved when there are two channels.
    const std::vector<int16_t>& samples() const { return _samples; }
    int rate() const { return _rate; }
    int channels() const { return _channels; }
    int64_t frame_count() const { return _channels > 0 ? int64_t(_samples.size()) / _channels : 0; }
    double length_seconds() const { return _rate > 0 ? double(frame_count()) / _rate : 0.0; }

    LoopMode loop_mode() const { return _loop; }
    int64_t loop_begin() const { return _loop_begin; }
    int64_t loop_end() const { return _loop_end; }
    // Forward loop over the whole stream (begin 0, end = frame count), or none.
    void set_loop(LoopMode mode);

private:
    std::vector<int16_t> _samples;
    int _rate = 22050;
    int _channels = 1;
    LoopMode _loop = LoopMode::NONE;
    int64_t _loop_begin = 0;
    int64_t _loop_end = 0;
};

using PcmStreamPtr = std::shared_ptr<const PcmStream>;

}  // namespace engine
