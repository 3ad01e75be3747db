#pragma once
// Thunder, frying and burning, sonic booms, crash impacts, the roar of a pod
// entering the atmosphere and breaking blocks. Uncached builders: Sfx keeps
// their results.
#include <cstdint>
#include <string_view>

#include "engine/audio/pcm_stream.h"

class SfxWeather {
public:
    // kind 0 near, 1 mid, 2 far (already clamped), slot 0 or 1.
    static engine::PcmStream thunder(int kind, int slot);
    static engine::PcmStream sizzle(int slot);
    static engine::PcmStream sonic_boom(int64_t seed);
    // kind 0 a crash, 1 with long noise tails, 2 preceded by a screech.
    static engine::PcmStream crash_impact(int64_t seed, int kind);
    // kind 0 plain, 1 with a falling whistle, 2 fluttering with tearing crackles.
    static engine::PcmStream entry_roar_v(int64_t seed, double dur_seconds, int kind);
    static engine::PcmStream break_block(std::string_view kind);
};
