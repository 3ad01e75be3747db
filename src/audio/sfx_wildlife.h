#pragma once
// The sparrow's chirp and the wolf's howl and growl. Never cached: every call
// builds a new stream, so callers build their set once and keep it.
#include <cstdint>

#include "engine/audio/pcm_stream.h"

class SfxWildlife {
public:
    static engine::PcmStream chirp(int64_t seed);
    static engine::PcmStream wolf_howl(int64_t seed);
    static engine::PcmStream wolf_growl(int64_t seed);
};
