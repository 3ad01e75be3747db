/*
 * Turns a ParticleShot description into a particle emitter that cleans up after itself. The
 * constructor copies the shot's shape, speeds, forces and colours into the particle settings and
 * builds the box mesh with its material. fire() hangs the emitter under a parent and starts it,
 * then _process() runs the particles and counts _left down until the node queues itself for
 * deletion.
 */
#include "player/shot_emitter.h"

#include <memory>

#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/node.h"

ShotEmitter::ShotEmitter(const ParticleShot& shot, int64_t seed)
    : engine::CpuParticles3D("ShotEmitter", seed), _left(shot.lifetime + LINGER) {
    position = glm::vec3(shot.position);
    basis = glm::mat3(shot.basis);
    one_shot = true;
    amount = shot.amount;
    lifetime = shot.lifetime;
    explosiveness = float(shot.explosiveness);
    // The box settings are filled for RING alone; other emission kinds keep the base class's
    // shape.
    if (shot.emission == ParticleShot::Emission::RING) {
        // A flat box around the ring stands in for the ring's band.
        emission_shape = engine::EmissionShape::Box;
        emission_box_extents = glm::vec3(float(shot.ring_radius), float(shot.ring_height), float(shot.ring_radius));
    }
    direction = glm::vec3(shot.direction);
    spread_degrees = float(shot.spread_degrees);
    initial_velocity_min = float(shot.speed_min);
    initial_velocity_max = float(shot.speed_max);
    damping_min = float(shot.damping_min);
    damping_max = float(shot.damping_max);
    gravity = glm::vec3(shot.gravity);
    scale_min = float(shot.scale_min);
    scale_max = float(shot.scale_max);
    color = shot.colour_start;
    color_ramp = {{0.0f, shot.colour_start}, {1.0f, shot.colour_end}};
    cast_shadow = false;

    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_as_albedo = true;
    mat->roughness = 1.0f;
    mat->state.unshaded = shot.unshaded;
    if (shot.alpha_blend) {
        mat->state.transparency = engine::Transparency::AlphaBlend;
        // Blended particles leave depth alone, or a near one would hide those drawn after it
        // behind it.
        mat->state.depth_write = false;
    }
    draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(shot.mesh_size)), mat);
}

// The emitter deletes itself, so the returned pointer must not be kept past the shot's lifetime
// plus LINGER.
ShotEmitter* ShotEmitter::fire(engine::Node& parent, const ParticleShot& shot, int64_t seed) {
    auto* e = parent.make_child<ShotEmitter>(shot, seed);
    e->restart();
    return e;
}

void ShotEmitter::_process(double delta) {
    engine::CpuParticles3D::_process(delta);
    // With a lifetime of 1.2 s, _left starts at 1.5 and the node is queued once 1.5 s of frames
    // have passed.
    _left -= delta;
    if (_left <= 0.0 && !is_queued_for_deletion()) queue_free();
}
