/*
 * Builds a block of samples, counting fewer than one channel as mono, and sets its loop range from
 * the frame count.
 */
#include "engine/audio/pcm_stream.h"

#include <utility>

namespace engine {

PcmStream::PcmStream(std::vector<int16_t> samples, int rate, int channels)
    : _samples(std::move(samples)), _rate(rate), _channels(channels < 1 ? 1 : channels) {}

void PcmStream::set_loop(LoopMode mode) {
    _loop = mode;
    _loop_begin = 0;
    _loop_end = mode == LoopMode::FORWARD ? frame_count() : 0;
}

}  // namespace engine
