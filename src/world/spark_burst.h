#pragma once
// A one-shot burst of small yellow spark cubes (a hurt or dying robot, a
// bolt striking): all born at once in every direction at 2-5 m/s, pulled
// toward the planet and gone after their life; the node frees itself
// shortly after.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/render/cpu_particles_3d.h"

class SparkBurst final : public engine::CpuParticles3D {
public:
    static constexpr double LINGER = 0.6;  // freed this long after the sparks' life
    static constexpr double GRAVITY = 12.0;
    static constexpr glm::vec3 COLOUR{1.0f, 0.85f, 0.3f};

    SparkBurst(const glm::dvec3& at, int amount, double life, int64_t seed);

protected:
    void _process(double delta) override;

private:
    double _t = 0.0;
};
