#pragma once
// Particles simulated on the processor and drawn as one instanced mesh.
// Continuous emitters spread `amount` particles over each lifetime; a
// one-shot emitter (or explosiveness 1) releases them together and stops.
// In world coordinates (the default) a particle stays where it was emitted
// when the node moves. Draws come from our own seeded generator.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/rng.h"
#include "engine/render/multi_mesh_instance_3d.h"

namespace engine {

// Ring: on a circle in the local x-z plane (the rim of a pot's contents).
enum class EmissionShape { Point, Sphere, Box, Ring };

class CpuParticles3D : public MultiMeshInstance3D {
public:
    explicit CpuParticles3D(std::string name = "CpuParticles3D", int64_t seed = 1);

    bool emitting = true;
    bool one_shot = false;
    int amount = 8;
    float amount_ratio = 1.0f;  // share of amount that is emitted
    double lifetime = 1.0;
    float explosiveness = 0.0f;
    bool local_coords = false;

    EmissionShape emission_shape = EmissionShape::Point;
    float emission_sphere_radius = 1.0f;
    glm::vec3 emission_box_extents{1.0f};
    float emission_ring_radius = 1.0f;

    glm::vec3 direction{1, 0, 0};
    float spread_degrees = 45.0f;
    float initial_velocity_min = 0.0f, initial_velocity_max = 0.0f;
    glm::vec3 gravity{0, -9.8f, 0};
    float damping_min = 0.0f, damping_max = 0.0f;
    float scale_min = 1.0f, scale_max = 1.0f;
    // (life fraction, value) points, piecewise linear; empty means constant 1.
    std::vector<std::pair<float, float>> scale_curve;
    std::vector<std::pair<float, glm::vec4>> color_ramp;
    glm::vec4 color{1.0f};

    // Each particle's mesh; its material gives the texture and the billboard mode.
    std::shared_ptr<Mesh> draw_mesh;
    // Local bounds used for culling (particles can travel far from the node).
    Aabb visibility_aabb{{-4, -4, -4}, {4, 4, 4}, true};

    void restart();
    int active_count() const;
    // Advances the simulation; the tree calls it through _process.
    void step(double delta_seconds);

    Aabb local_aabb() const override { return visibility_aabb; }

protected:
    void _process(double delta_seconds) override { step(delta_seconds); }

private:
    struct Particle {
        glm::vec3 position{0};  // world, or local with local_coords
        glm::vec3 velocity{0};
        float damping = 0, scale = 1;
        double age = 0;
        bool alive = false;
    };
    void emit_one(const glm::mat4& world);
    void rebuild_instances(const glm::mat4& world);

    Rng _rng;
    std::vector<Particle> _particles;
    double _emit_accumulator = 0;
    double _cycle_time = 0;
    int _next = 0;
    bool _burst_done = false;
};

}  // namespace engine
