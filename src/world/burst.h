#pragma once
// The puff of small cubes a broken thing leaves: a one-shot burst that rises
// along the planet's up, falls back toward the centre and fades out, then
// frees itself. Every burst draws the same unit cube, scaled per particle
// and tinted by its colour.
#include <cstdint>
#include <memory>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/render/cpu_particles_3d.h"

namespace engine {
class Mesh;
}

class Burst final : public engine::CpuParticles3D {
public:
    static constexpr double LIFETIME = 0.75;
    static constexpr double LINGER = 0.4;  // freed this long after the lifetime
    static constexpr double SPREAD_DEGREES = 65.0;
    static constexpr double BOX_HALF = 0.35;
    static constexpr double GRAVITY = 14.0;
    static constexpr double SHARE = 0.92;  // of the particles born at once

    // cube: the shared mesh of side 1 (make_cube); none draws nothing.
    Burst(const glm::dvec3& at, const glm::dvec3& colour, int amount, double size, double speed,
          std::shared_ptr<engine::Mesh> cube);

    // The unit cube every burst draws: vertex colours, fully rough, faded
    // through its alpha.
    static std::shared_ptr<engine::Mesh> make_cube();

    glm::dvec3 place;  // planet position
    glm::dvec3 up;

protected:
    void _process(double delta_seconds) override;

private:
    double _age = 0.0;
};
