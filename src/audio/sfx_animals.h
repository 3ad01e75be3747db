#pragma once
// The house cat, the house mouse and the chickens. Each builder takes the
// variant slot (already reduced) and seeds its own generator from it.
#include "engine/audio/pcm_stream.h"

class SfxAnimals {
public:
    static engine::PcmStream cat_meow(int v);
    // Loops forward over its whole 2.4 s.
    static engine::PcmStream cat_purr();
    static engine::PcmStream cat_hiss(int v);
    static engine::PcmStream mouse_squeak(int v);
    static engine::PcmStream hen_cluck(int v);
    static engine::PcmStream rooster_crow(int v);
    static engine::PcmStream chick_peep(int v);
};
