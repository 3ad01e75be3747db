#pragma once
// One-shot sounds at points of the world (the snap of a gathered mushroom,
// a grave crumbling): one positional player a sound, each dropped once it
// has finished.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "audio/sfx.h"
#include "engine/core/rng.h"

namespace engine {
class AudioDevice;
class AudioPlayer;
}

class PointSounds {
public:
    PointSounds(Sfx& sfx, engine::AudioDevice& audio);
    ~PointSounds();

    void twig_snap(const glm::dvec3& at, int64_t seed);
    void grave_crumble(const glm::dvec3& at, int seed);

private:
    void _play(Sfx::Stream stream, const glm::dvec3& at, double pitch, double db, double unit, double max_distance);

    Sfx& _sfx;
    engine::AudioDevice& _audio;
    engine::Rng _rng{7};
    std::vector<std::unique_ptr<engine::AudioPlayer>> _playing;
};
