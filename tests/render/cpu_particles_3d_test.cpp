/*
 * Steps particle emitters by hand, without a scene tree or renderer, and reads the results from
 * their multimesh. Each step spawns, moves and expires particles and then writes one instance per
 * live particle, so the instance count and transforms show the simulation's state. Fixed seeds
 * make the runs repeatable.
 */
#include "engine/render/cpu_particles_3d.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/primitive_meshes.h"

using namespace engine;

namespace {
// Drops start within 1 m of the emitter's height and leave at 16 to 22 m/s, almost straight down.
// Tests change the returned emitter before its first step.
std::unique_ptr<CpuParticles3D> make_rain(int64_t seed) {
    auto p = std::make_unique<CpuParticles3D>("Rain", seed);
    p->amount = 100;
    p->lifetime = 1.0;
    p->emission_shape = EmissionShape::Box;
    p->emission_box_extents = {18, 1, 18};
    p->direction = {0, -1, 0};
    p->spread_degrees = 3;
    p->initial_velocity_min = 16;
    p->initial_velocity_max = 22;
    p->gravity = {0, -9, 0};
    p->draw_mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({0.015f, 0.45f, 0.015f}));
    return p;
}
}  // namespace

TEST(CpuParticles3D, continuous_emitter_keeps_amount_alive_and_falls) {
    auto p = make_rain(7);
    // Two seconds is two lifetimes, enough to reach the steady state where births replace deaths.
    // A drop near the end of its 1 s life has fallen at least about 16 + 4.5 m, well past the
    // limit of 15.
    for (int i = 0; i < 120; ++i) p->step(1.0 / 60.0);
    EXPECT_NEAR(p->active_count(), 100, 3);
    EXPECT_EQ(p->multimesh->instance_count(), p->active_count());
    float lowest = 0;
    for (int i = 0; i < p->multimesh->instance_count(); ++i) lowest = std::min(lowest, p->multimesh->instance_transform(i)[3].y);
    EXPECT_LT(lowest, -15.0f) << "drops a second old have fallen well below the emitter";
    p->amount_ratio = 0.2f;
    // Two more lifetimes let the drops born at the full rate die out, leaving 100 * 0.2 = 20.
    for (int i = 0; i < 120; ++i) p->step(1.0 / 60.0);
    EXPECT_NEAR(p->active_count(), 20, 3);
}

TEST(CpuParticles3D, one_shot_bursts_once_then_stops) {
    auto p = make_rain(1);
    p->one_shot = true;
    p->step(0.01);
    EXPECT_EQ(p->active_count(), 100);
    // Together with the first step this makes 1.11 s, just past the 1 s lifetime, so the whole
    // burst has expired.
    for (int i = 0; i < 110; ++i) p->step(0.01);
    EXPECT_EQ(p->active_count(), 0);
    EXPECT_FALSE(p->emitting);
    p->restart();
    p->step(0.01);
    EXPECT_EQ(p->active_count(), 100);
}

TEST(CpuParticles3D, world_coordinates_leave_drops_behind_a_moving_emitter_and_seed_repeats) {
    auto a = make_rain(42), b = make_rain(42);
    for (int i = 0; i < 10; ++i) {
        a->step(0.02);
        b->step(0.02);
    }
    ASSERT_EQ(a->multimesh->instance_count(), b->multimesh->instance_count());
    for (int i = 0; i < a->multimesh->instance_count(); ++i)
        EXPECT_EQ(a->multimesh->instance_transform(i), b->multimesh->instance_transform(i));
    const glm::vec3 before = glm::vec3(a->multimesh->instance_transform(0)[3]);
    // With emission off, the zero-length step neither spawns nor moves anything; it only rewrites
    // the transforms relative to the node's new place.
    a->emitting = false;
    a->position = {100, 0, 0};
    a->step(0.0);
    // Relative to the moved node the drop now sits 100 m to its left.
    EXPECT_NEAR(a->multimesh->instance_transform(0)[3].x, before.x - 100.0f, 1e-3f);
}

TEST(CpuParticles3D, a_ring_emits_on_its_flat_circle) {
    CpuParticles3D p("Bubbles", 3);
    p.amount = 50;
    p.lifetime = 1.0;
    p.emission_shape = EmissionShape::Ring;
    p.emission_ring_radius = 0.2f;
    p.gravity = {0, 0, 0};
    p.draw_mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({0.01f, 0.01f, 0.01f}));
    p.step(1.0);  // still, so every particle sits where it was born
    // The step is as long as a lifetime, so a few particles may already have expired; the limit
    // leaves room for that.
    ASSERT_GT(p.active_count(), 40);
    glm::vec2 sum(0.0f);
    for (int i = 0; i < p.multimesh->instance_count(); ++i) {
        const glm::vec3 at(p.multimesh->instance_transform(i)[3]);
        EXPECT_NEAR(at.y, 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), 0.2f, 1e-4f);
        sum += glm::vec2(at.x, at.z);
    }
    EXPECT_LT(glm::length(sum / float(p.multimesh->instance_count())), 0.08f) << "spread all round, not on one side";
}
