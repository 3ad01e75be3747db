#pragma once
// The swing of a placed door or gate: one quiet positional player a swing,
// dropped once it has finished. A gate creaks with a fresh synthesised
// creak each time; a door plays its recorded opening, higher when it opens
// than when it shuts, and stays silent when the recording is missing.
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

class DoorSounds {
public:
    static constexpr const char* DOOR_FILE = "music/wood-door-opening.mp3";
    // The shared quiet setting of prop sounds.
    static constexpr double UNIT = 2.5, FAR = 11.0, QUIET_DB = -4.4;

    // `door_stream` is the door's recording (none: doors are silent).
    DoorSounds(Sfx& sfx, engine::AudioDevice& audio, engine::PcmStreamPtr door_stream, int64_t seed = 1);
    ~DoorSounds();

    void swung(const glm::dvec3& at, bool gate, bool open);
    int playing() const;

private:
    Sfx& _sfx;
    engine::AudioDevice& _audio;
    engine::PcmStreamPtr _door;
    engine::Rng _rng;
    std::vector<std::unique_ptr<engine::AudioPlayer>> _players;
};
