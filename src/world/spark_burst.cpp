/*
 * Sets up the whole burst in the constructor, then ages it in `_process` until the node queues its
 * own deletion.
 */
#include "world/spark_burst.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"

SparkBurst::SparkBurst(const glm::dvec3& at, int amount_in, double life, int64_t seed)
    : engine::CpuParticles3D("Sparks", seed) {
    position = glm::vec3(at);
    one_shot = true;
    amount = std::clamp(amount_in, 1, 64);
    lifetime = std::clamp(life, 0.05, 5.0);
    explosiveness = 1.0f;
    spread_degrees = 180.0f;
    initial_velocity_min = 2.0f;
    initial_velocity_max = 5.0f;
    const double r = glm::length(at);
    // The pull is toward the origin of the coordinates; at the origin itself, where the division
    // would fail, it is along -y.
    gravity = r > 1e-6 ? glm::vec3(-at / r * GRAVITY) : glm::vec3(0.0f, -float(GRAVITY), 0.0f);
    // Cubes of 0.03-0.06 m: a 0.06 m cube scaled by a half to one.
    scale_min = 0.5f;
    scale_max = 1.0f;
    color = glm::vec4(COLOUR, 1.0f);
    cast_shadow = false;
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_as_albedo = true;
    mat->state.unshaded = true;
    draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(0.06f)), mat);
    restart();
}

void SparkBurst::_process(double delta) {
    engine::CpuParticles3D::_process(delta);
    _t += delta;
    // Counts from the clamped lifetime: a requested life of 10 s becomes 5 s, and the node goes at
    // 5.6 s.
    if (_t >= lifetime + LINGER && !is_queued_for_deletion()) queue_free();
}
