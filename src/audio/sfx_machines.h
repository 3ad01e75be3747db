#pragma once
// Continuous sounds: three 4 s beds (fire, boiling, oven), three seamless
// machine and water loops (saw, recycler, fountain) and the sliding door. The
// beds and loops are unlooped streams their callers replay when they end.
#include <cstdint>

#include "audio/sfx_dsp.h"
#include "engine/audio/pcm_stream.h"

class SfxMachines {
public:
    static engine::PcmStream boil(int64_t seed);
    static engine::PcmStream fire(int64_t seed);
    static engine::PcmStream oven();
    static engine::PcmStream saw(int64_t seed);
    static engine::PcmStream recycler(int64_t seed);
    static engine::PcmStream fountain(int64_t seed);
    static engine::PcmStream door_slide(bool open);

    // The loops before their cross-fade (full length), so the join can be checked.
    static sfx_dsp::Samples saw_signal(int64_t seed);
    static sfx_dsp::Samples recycler_signal(int64_t seed);
    static sfx_dsp::Samples fountain_signal(int64_t seed);
};
