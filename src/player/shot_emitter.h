#pragma once
// A particle shot drawn: a one-shot CPU particle emitter in planet space
// that frees itself a little after its particles are gone.
#include <cstdint>

#include "engine/render/cpu_particles_3d.h"
#include "player/particle_shot.h"

namespace engine {
class Node;
}

class ShotEmitter final : public engine::CpuParticles3D {
public:
    static constexpr double LINGER = 0.3;  // freed this long after the lifetime

    ShotEmitter(const ParticleShot& shot, int64_t seed);

    // Adds an emitter for the shot under `parent` (the World) and starts it.
    static ShotEmitter* fire(engine::Node& parent, const ParticleShot& shot, int64_t seed);

protected:
    void _process(double delta_seconds) override;

private:
    double _left;
};
