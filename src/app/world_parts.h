#pragma once
// The one list of the World's parts: which subsystems plug into the World and
// in which order (the start-up order of the game scene: cave and house life,
// the sky clock with rain, snow, clouds and storm effects, water fish, music,
// the tutorial; then the parts that make no node). The game scene, the tools,
// the benchmarks and the tests all install through here; a test names the
// subset it needs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <cstdint>

#include "app/tutorial_links.h"

class Net;
class ObjectNet;
class Sfx;
class World;
namespace engine {
class AudioDevice;
}

enum class WorldPart { HOUSES, SKY, CREATURES, AUDIO, TUTORIAL, STRUCTURES, PROPS, ITEMS, TREES };

struct WorldPartsSetup {
    Sfx* sfx = nullptr;  // the sound library whose table the frame update prewarms
    Net* net = nullptr;  // the online layer; an offline game without one
    // The online layer of the World's objects when it is not the Net node
    // (tests give a recording fake); the Net node's own when not given.
    ObjectNet* object_net = nullptr;
    engine::AudioDevice* audio = nullptr;  // the sound output the music plays on; silent without one
    int64_t music_shuffle_seed = 0;
    bool music = true;  // false: the music node decodes and plays nothing (a headless client)
    // The key of this world in the cave age file ("slot:<slot>" offline,
    // "net:<default host>" online), asked when the World enters; without it
    // the cave ages are kept in memory only.
    std::function<std::string()> cave_world_key = nullptr;
    // Whether this game scene is a tutorial game, and its ways out.
    TutorialSetup tutorial{};
    // The parts to install (none when empty); every one when not given.
    std::optional<std::vector<WorldPart>> only;
};

// Before the World enters the scene.
void install_world_parts(World& world, const WorldPartsSetup& setup = {});
