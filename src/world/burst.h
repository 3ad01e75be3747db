#pragma once
// The puff of small cubes a broken thing leaves: a one-shot burst that rises
// along the planet's up, falls back toward the centre and fades out, then
// frees itself. Until particles are drawn it keeps its emission settings.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"

class Burst final : public engine::Node {
public:
    static constexpr double LIFETIME = 0.75;
    static constexpr double LINGER = 0.4;  // freed this long after the lifetime
    static constexpr double SPREAD_DEGREES = 65.0;
    static constexpr double BOX_HALF = 0.35;
    static constexpr double GRAVITY = 14.0;

    Burst(const glm::dvec3& at, const glm::dvec3& colour, int amount, double size, double speed);

    glm::dvec3 position;
    glm::dmat3 basis;  // columns side, up, side x up
    glm::dvec3 colour;
    int amount;
    double scale_min, scale_max;
    double speed_min, speed_max;
    glm::dvec3 gravity;

protected:
    void _process(double delta_seconds) override;

private:
    double _age = 0.0;
};
