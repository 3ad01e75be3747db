#pragma once
// Robots (servo whine, power-up), their blaster shots and the bolt flying
// past, and the energy blade (ignition, hum, swing, switch-off, clash). None
// is normalised; the 16-bit conversion clamps.
#include <cstdint>

#include "engine/audio/pcm_stream.h"

class SfxRobots {
public:
    static engine::PcmStream servo(int64_t seed);
    static engine::PcmStream robot_wake(int64_t seed);
    static engine::PcmStream blaster(int64_t seed);
    static engine::PcmStream whizz(int64_t seed);
    static engine::PcmStream saber_ignite(int64_t seed);
    // Loops forward over its whole second.
    static engine::PcmStream saber_hum(int64_t seed);
    static engine::PcmStream saber_swing(int64_t seed);
    // No random draws: every seed gives the same sound.
    static engine::PcmStream saber_off();
    static engine::PcmStream saber_clash(int64_t seed);

private:
    // The blade's tone: two close partials and an octave, plus a crackle.
    static double _saber_tone(double phase, double phase2, double crackle);
};
