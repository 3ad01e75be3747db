#pragma once
// The sounds of the hero's survival: the hurt cry, the sizzle of burning, the
// meal (the eating sound file when it ships, else a synthesised chew). The
// sound library and the output may be missing; that half stays silent.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/audio_player.h"
#include "engine/core/rng.h"

class Sfx;
namespace engine {
class AudioDevice;
}

class SurvivalFx {
public:
    static constexpr const char* EAT_SOUND = "music/kushat.mp3";

    SurvivalFx(Sfx* sfx, engine::AudioDevice* audio, int64_t seed);
    ~SurvivalFx();

    void hurt(const glm::dvec3& at);
    void sizzle();
    void eat(const glm::dvec3& at);
    // The sleeper's snore, flat at -6 dB: on starts it, off ends it.
    void snore(bool on);

private:
    void _play(engine::AudioPlayer* player, engine::PcmStreamPtr stream, const glm::dvec3& at, double lo, double hi,
               double db);

    Sfx* _sfx;
    engine::AudioDevice* _audio;
    engine::Rng _rng;
    std::unique_ptr<engine::AudioPlayer> _body;    // positional, at the hero
    std::unique_ptr<engine::AudioPlayer> _sizzle;  // flat, made on first use
    std::unique_ptr<engine::AudioPlayer> _snore;   // flat, made by each snore, freed on waking
};
