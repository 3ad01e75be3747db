#pragma once
// The hands' feedback played for real: chips and chop sounds of a hit, the
// break sound, place sounds with a dust ring or sparks, the saber clash and
// the pickup pop. Sounds come from the sound library through positional
// players; particles go to the shot sink. Both may be missing (server, bots,
// tests without sound), and then that half stays silent.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_player.h"
#include "engine/core/rng.h"
#include "player/hand_effects.h"
#include "player/particle_shot.h"

class Sfx;
namespace engine {
class AudioDevice;
}

class HandFx final : public HandEffects {
public:
    static constexpr double HIT_UNIT_SIZE = 12.0;
    static constexpr double BREAK_UNIT_SIZE = 14.0;
    static constexpr double PLACE_UNIT_SIZE = 10.0;
    static constexpr int HIT_CHIPS = 10;
    static constexpr int BREAK_CHIPS = 22;

    HandFx(Sfx* sfx, engine::AudioDevice* audio, int64_t seed);
    ~HandFx() override;

    std::function<void(const ParticleShot&)> shot_sink;

    void hit_effect(const BlockCell& cell, int block, bool breaking) override;
    void place_fx_block(const BlockCell& cell, int block) override;
    void saber_clash(const glm::dvec3& at) override;
    void pickup_pop(const glm::dvec3& hero_pos) override;
    void bucket_pop(const glm::dvec3& hero_pos) override;
    // A placed prop at its position with its up: place sound, then sparks for
    // an electric prop or a dust ring in the material's colour.
    void place_fx_prop(const glm::dvec3& position, const glm::dvec3& up, int item);

    // The shots, built here so that what is asked for can be checked.
    static ParticleShot chips_shot(const BlockCell& cell, int block, bool breaking);
    static ParticleShot dust_ring(const glm::dvec3& spot, const glm::dvec3& colour, double size, bool glass);
    static ParticleShot sparks(const glm::dvec3& spot);

private:
    void _play(engine::AudioPlayer* player, engine::PcmStreamPtr stream, const glm::dvec3& at, double pitch_lo,
               double pitch_hi);
    void _place_sound(const glm::dvec3& at, std::string_view material);
    void _emit(const ParticleShot& shot);
    int64_t _variant() { return _rng.randi_range(0, 999); }

    Sfx* _sfx;
    engine::AudioDevice* _audio;
    engine::Rng _rng;
    std::unique_ptr<engine::AudioPlayer> _hit_player;
    std::unique_ptr<engine::AudioPlayer> _break_player;
    std::unique_ptr<engine::AudioPlayer> _place_player;  // made on first use
};
