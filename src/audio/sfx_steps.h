#pragma once
// One short footstep for each of twelve surface kinds, in four variants.
#include <array>
#include <string_view>

#include "engine/audio/pcm_stream.h"

class SfxSteps {
public:
    static constexpr std::array<std::string_view, 12> STEP_KINDS = {
        "grass", "dirt", "sand", "stone", "gravel", "wood", "metal", "snow", "water", "resin", "slag", "glass"};

    // v is the variant slot 0..3; a kind outside the list gives 0.1 s of silence.
    static engine::PcmStream step(std::string_view kind, int v);
};
