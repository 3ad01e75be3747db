/*
 * Sets up a particle emitter in its constructor and lets the base class run it, while _process
 * counts the age until the node frees itself. The constructor derives a frame from the planet
 * position, and both the launch direction and the gravity rest on that frame's up.
 */
#include "world/burst.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"

namespace {

// A puff's own draws: where and how big it is, so that two puffs at one
// spot in one frame still differ from puffs elsewhere.
int64_t seed_of(const glm::dvec3& at, int amount) {
    // Coordinates are rounded to steps of about a centimetre, so the same spot and amount repeat
    // the same seed.
    return int64_t(std::llround(at.x * 97.0)) * 73856093 ^ int64_t(std::llround(at.y * 89.0)) * 19349663 ^
           int64_t(std::llround(at.z * 83.0)) * 83492791 ^ amount;
}

}  // namespace

std::shared_ptr<engine::Mesh> Burst::make_cube() {
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_as_albedo = true;
    mat->roughness = 1.0f;
    // The colour ramp fades each cube out through its alpha.
    mat->state.transparency = engine::Transparency::AlphaBlend;
    // Fading cubes must not hide the ones behind them through the depth buffer.
    mat->state.depth_write = false;
    return engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(1.0f)), mat);
}

Burst::Burst(const glm::dvec3& at, const glm::dvec3& col, int n, double size, double speed,
             std::shared_ptr<engine::Mesh> cube)
    : engine::CpuParticles3D("Burst", seed_of(at, n)), place(at) {
    const double r = glm::length(at);
    // At the planet's centre there is no up, so +Y stands in and no division by zero occurs.
    up = r > 0.0 ? at / r : glm::dvec3(0.0, 1.0, 0.0);
    // The reference axis must not be parallel to up, or the cross product below vanishes and
    // cannot be normalized. With up at (0, 0, 1) the x axis is taken instead.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 0, 1))) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 0, 1);
    const glm::dvec3 side = glm::normalize(glm::cross(ref, up));
    position = glm::vec3(at);
    basis = glm::mat3(glm::dmat3(side, up, glm::cross(side, up)));

    one_shot = true;
    explosiveness = float(SHARE);
    amount = n;
    lifetime = LIFETIME;
    local_coords = false;
    emission_shape = engine::EmissionShape::Box;
    emission_box_extents = glm::vec3(float(BOX_HALF));
    // Local +Y, which the basis above turns into the planet's up.
    direction = glm::vec3(0.0f, 1.0f, 0.0f);
    spread_degrees = float(SPREAD_DEGREES);
    initial_velocity_min = float(speed * 0.45);
    initial_velocity_max = float(speed);
    gravity = glm::vec3(-up * GRAVITY);
    scale_min = float(size * 0.6);
    scale_max = float(size * 1.2);
    color = glm::vec4(glm::vec3(col), 1.0f);
    color_ramp = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    cast_shadow = false;
    draw_mesh = std::move(cube);
}

void Burst::_process(double delta) {
    engine::CpuParticles3D::_process(delta);
    _age += delta;
    // Due at an age of 1.15 s; the check keeps a node already queued from being queued again.
    if (_age >= LIFETIME + LINGER && !is_queued_for_deletion()) queue_free();
}
