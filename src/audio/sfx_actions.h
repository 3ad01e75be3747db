#pragma once
// Sounds of things the hero does to the world: a fishing float's splash, a
// grave crumbling, a gate swinging and a block or prop being placed.
#include <array>
#include <string_view>

#include "engine/audio/pcm_stream.h"

class SfxActions {
public:
    static constexpr std::array<std::string_view, 7> PLACE_KINDS = {"stone", "wood",  "dirt",    "glass",
                                                                    "metal", "cloth", "electric"};

    // v is the variant slot 0..3 in each.
    static engine::PcmStream splash(int v, bool big);
    static engine::PcmStream grave_crumble(int v);
    static engine::PcmStream gate(bool open, int v);
    // A kind outside PLACE_KINDS gives a plain thump.
    static engine::PcmStream place(std::string_view kind, int v);
};
