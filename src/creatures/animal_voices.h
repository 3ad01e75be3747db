#pragma once
// The animals' voices on the client's sound output: clucks, crows, howls,
// growls and chirps from the sound library, each kind synthesised once on
// first use (the library keeps no wildlife sounds itself) and played by a
// small ring of positional players. Presentation only: a server or a test
// without an output has none.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/pcm_stream.h"
#include "engine/core/rng.h"

class Sfx;
namespace engine {
class AudioDevice;
class AudioPlayer;
}  // namespace engine

enum class AnimalSound { CLUCK, CROW, HEN_HURT, HOWL, GROWL, WOLF_HURT, CHIRP, ZOMBIE_HURT,
    // In the order of RobotSound.
    ROBOT_WAKE, ROBOT_BEEP, ROBOT_SERVO, BLASTER, ROBOT_ZAP, ROBOT_PUNCH, ROBOT_CRASH, SABER_CLASH, BOLT_WHIZZ,
    FLYTRAP_SNAP, ALIEN_HURT, BIG_ALIEN_HURT, COUNT };

class AnimalVoices {
public:
    static constexpr int PLAYERS = 8;
    static constexpr int CHIRP_VARIANTS = 12;

    AnimalVoices(Sfx& sfx, engine::AudioDevice& device);
    ~AnimalVoices();
    // `pitch` scales the row's pitch range (an alien kind's voice).
    void play(AnimalSound s, const glm::dvec3& at, double pitch = 1.0);
    int played() const { return _played; }

private:
    const std::vector<engine::PcmStreamPtr>& _set(AnimalSound s);

    Sfx& _sfx;
    engine::AudioDevice& _device;
    std::array<std::vector<engine::PcmStreamPtr>, size_t(AnimalSound::COUNT)> _sets;
    std::vector<std::unique_ptr<engine::AudioPlayer>> _players;
    int _next = 0;
    int _played = 0;
    engine::Rng _rng{911};
};
