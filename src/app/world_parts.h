#pragma once
// The one list of the World's parts: which subsystems plug into the World and
// in which order (the start-up order of the game scene: cave and house life,
// the sky clock with rain, snow, clouds and storm effects, water fish, music,
// the tutorial; then the parts that make no node). The game scene, the tools,
// the benchmarks and the tests all install through here; a test names the
// subset it needs.
#include <optional>
#include <vector>

#include <cstdint>

class Net;
class Sfx;
class World;
namespace engine {
class AudioDevice;
}

enum class WorldPart { HOUSES, SKY, CREATURES, AUDIO, TUTORIAL, STRUCTURES, PROPS };

struct WorldPartsSetup {
    Sfx* sfx = nullptr;  // the sound library whose table the frame update prewarms
    Net* net = nullptr;  // the online layer; an offline game without one
    engine::AudioDevice* audio = nullptr;  // the sound output the music plays on; silent without one
    int64_t music_shuffle_seed = 0;
    // The parts to install (none when empty); every one when not given.
    std::optional<std::vector<WorldPart>> only;
};

// Before the World enters the scene.
void install_world_parts(World& world, const WorldPartsSetup& setup = {});
