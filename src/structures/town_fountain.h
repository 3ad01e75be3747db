#pragma once
// The plaza fountain brought to life: its water surfaces dressed, jets and
// streams of drops, six fish in the basin when their model exists, and a
// looping water sound; all of it rests while nobody is within 70 m.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_player.h"
#include "engine/audio/pcm_stream.h"
#include "engine/core/rng.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/node_3d.h"

class StructureSounds;
namespace engine {
class AudioPlayer;
}

class TownFountain final : public engine::Node3D {
public:
    static constexpr double ACTIVE_DIST = 70.0;
    static constexpr int FISH_COUNT = 6;
    static constexpr double Y_BASIN = 0.62, Y_TOP = 3.09, HALF_TOP = 0.8, Y_TIP = 3.66, HALF_BASIN = 3.4;
    static constexpr double SPOUT_R = 1.66, SPOUT_Y = 1.83;
    static constexpr double CHECK = 0.5;
    static constexpr const char* FISH_MODEL = "models/SpawnTown/fish.glb";

    TownFountain() : engine::Node3D("FountainFx") {}

    // The water's player and its sound, asked once and answered later on
    // the main thread (the game's, outliving the fountain); silent when none.
    StructureSounds* sounds = nullptr;

    struct Fish {
        engine::Node3D* node = nullptr;
        engine::Node3D* tail = nullptr;
        double r = 2.0, angle = 0.0, speed = 0.3, depth = 0.3, phase = 0.0, scale = 1.0;
    };

    void setup(engine::Node* model);
    // The fish's point on its ring at an angle (the fountain's frame, y up).
    static glm::dvec3 fish_point(const Fish& f, double angle, double t);

    bool active() const { return _active; }
    const std::vector<engine::CpuParticles3D*>& emitters() const { return _emitters; }
    const std::vector<Fish>& fish() const { return _fish; }
    bool sounding() const;
    // One step with the watcher's position (planet coordinates).
    void step(double delta, const glm::dvec3* watcher);

protected:
    void _process(double delta) override;

private:
    void _dress_water(engine::Node* n);
    void _streams();
    void _add_fish();
    void _set_active(bool on);
    void _sound_arrived(engine::PcmStreamPtr s);

    std::vector<engine::CpuParticles3D*> _emitters;
    std::vector<Fish> _fish;
    std::unique_ptr<engine::AudioPlayer> _sound;
    bool _sound_asked = false;
    bool _active = true;
    bool _first = true;
    double _check = 0.0;
    double _t = 0.0;
    engine::Rng _rng{4242};
};
