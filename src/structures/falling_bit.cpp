/*
 * Moves a loose part through its short flight and gives it fire and a sound. The maker places the
 * node and sets velocity and spin, may call burn and clank, and then frame advances the flight
 * until the node queues itself for deletion.
 */
#include "structures/falling_bit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/node_ref.h"
#include "structures/structure_sounds.h"

FallingBit::~FallingBit() = default;

void FallingBit::burn(int64_t seed) {
    // A second call keeps the first emitter and ignores the new seed.
    if (_fire) return;
    _fire = make_child<engine::CpuParticles3D>("Fire", seed);
    _fire->amount = FIRE_PARTICLES;
    _fire->lifetime = 0.9;
    _fire->direction = {0.0f, 1.0f, 0.0f};
    _fire->spread_degrees = 30.0f;
    _fire->initial_velocity_min = 0.5f;
    _fire->initial_velocity_max = 2.0f;
    _fire->gravity = glm::vec3(0.0f);
    _fire->scale_min = 0.3f;
    _fire->scale_max = 1.0f;
    _fire->color_ramp = {{0.0f, {1.0f, 0.8f, 0.35f, 1.0f}}, {1.0f, {0.3f, 0.25f, 0.22f, 1.0f}}};
    _fire->visibility_aabb = {{-60.0f, -60.0f, -60.0f}, {60.0f, 60.0f, 60.0f}, true};
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_as_albedo = true;
    mat->state.unshaded = true;
    _fire->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.25f, 0.5f, 6, 3), mat);
}

void FallingBit::clank(StructureSounds& sounds, int64_t seed) {
    _clank = sounds.make_positional_player();
    if (!_clank) return;
    _clank->set_positional(true);
    _clank->set_unit_size(30.0);
    _clank->set_max_distance(250.0);
    _clank->set_volume_db(-10.0);
    _clank->set_pitch(1.6);
    _clank->set_position(glm::dvec3(position));
    // The answer can outlive the part, so the callback looks the node up again instead of holding
    // a bare pointer.
    engine::NodeRef self(this);
    sounds.request_impact(seed, 1, [self](engine::PcmStreamPtr s) {
        auto* bit = static_cast<FallingBit*>(self.get());
        if (!bit || !bit->_clank || !s) return;
        bit->_clank->set_stream(std::move(s));
        bit->_clank->play();
    });
}

void FallingBit::frame(double dt) {
    // The first frame takes over the maker's position; from then on _pos leads in doubles, and
    // position is overwritten from it.
    if (!_placed) {
        _placed = true;
        _pos = glm::dvec3(position);
    }
    _t += dt;
    const double r = glm::length(_pos);
    // Up points away from the origin, the planet's centre; at the centre itself a fixed axis
    // avoids dividing by zero.
    const glm::dvec3 up = r > 1e-9 ? _pos / r : glm::dvec3(0.0, 1.0, 0.0);
    velocity -= up * (G * dt);
    velocity *= 1.0 - 0.25 * dt;
    _pos += velocity * dt;
    position = glm::vec3(_pos);
    if (_clank) _clank->set_position(_pos);
    const double turn = glm::length(spin);
    // Multiplying on the left turns the part about its parent's axes, not its own tilted ones.
    if (turn > 1e-9) basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(turn * dt), glm::vec3(spin / turn))) * basis;
    // At 3.2 s, s is 0.8 / 1.6 = 0.5, so the part is half size; the floor of 0.01 keeps the scale
    // from reaching zero.
    const double s = std::clamp((_t - SHRINK_FROM) / (LIFE - SHRINK_FROM), 0.0, 1.0);
    scale = glm::vec3(float(std::max(1.0 - s, 0.01)));
    if (_t >= LIFE) queue_free();
}
