#pragma once
// Tool hits, small pick-up and eating sounds, cries of pain, snoring, the ore
// scanner's beep, energy weapon zaps and the reload click: short one-shots.
// Each takes the caller's seed and adds its own offset to make the build seed.
#include <cstdint>

#include "engine/audio/pcm_stream.h"

class SfxTools {
public:
    static engine::PcmStream chop_wood(int64_t seed);
    static engine::PcmStream chop_stone(int64_t seed);
    static engine::PcmStream chop_dirt(int64_t seed);
    static engine::PcmStream twig_snap(int64_t seed);
    static engine::PcmStream pop(int64_t seed);
    static engine::PcmStream chew(int64_t seed);
    static engine::PcmStream hurt(int64_t seed);
    static engine::PcmStream snore(int64_t seed);
    static engine::PcmStream beep(int ore);
    static engine::PcmStream zap(bool heavy);
    static engine::PcmStream reload_click();

    // Block ids the scanner gives a tone of their own.
    static constexpr int COPPER_ORE = 12;
    static constexpr int GOLD_ORE = 13;
};
