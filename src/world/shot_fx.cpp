/*
 * Draws one energy shot: `draw` asks `plan` which parts the length and the hit call for, then adds
 * them under the parent as separate nodes. Beam, pulse, flash and sparks share no state. Each runs
 * its own clock in `_process` and queues its own deletion, so `draw` keeps no pointers and nothing
 * has to be called afterwards.
 */
#include "world/shot_fx.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

// Moves each channel the fraction `by` of its way to white: 0.4 with `by` 0.5 becomes 0.7.
glm::vec3 lighter(const glm::vec3& c, float by) { return c + (glm::vec3(1.0f) - c) * by; }

std::shared_ptr<engine::StandardMaterial> glow_material(const glm::vec3& colour, bool transparent) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(colour, 1.0f);
    m->state.unshaded = true;
    m->emission = colour;
    m->emission_energy = 3.0f;
    if (transparent) {
        m->state.transparency = engine::Transparency::AlphaBlend;
        m->state.depth_write = false;
        m->state.cull = engine::CullMode::Disabled;
    }
    return m;
}

// The beam: fades out, then frees itself.
class ShotBeam final : public engine::MeshInstance3D {
public:
    // Keeps the same material the mesh is drawn with, so lowering its alpha fades the visible
    // beam. That needs a material of its own for each beam: a shared one would fade other shots
    // too.
    ShotBeam(std::shared_ptr<engine::StandardMaterial> m) : engine::MeshInstance3D("ShotBeam"), _mat(std::move(m)) {}

protected:
    void _process(double delta) override {
        _t += delta;
        _mat->albedo_color.a = float(std::max(1.0 - _t / ShotFx::BEAM_FADE, 0.0));
        if (_t >= ShotFx::BEAM_FADE && !is_queued_for_deletion()) queue_free();
    }

private:
    std::shared_ptr<engine::StandardMaterial> _mat;
    double _t = 0.0;
};

// The pulse: flies from the muzzle to the end, freed on arrival.
class ShotPulse final : public engine::MeshInstance3D {
public:
    // `seconds` is a divisor in `_process` and must be above zero; `plan` gives at least 0.05.
    ShotPulse(const glm::dvec3& from, const glm::dvec3& to, double seconds)
        : engine::MeshInstance3D("ShotPulse"), _from(from), _to(to), _seconds(seconds) {
        position = glm::vec3(from);
    }

protected:
    void _process(double delta) override {
        _t += delta;
        const double k = std::min(_t / _seconds, 1.0);
        // Placed from the total time rather than step by step, so a long frame cannot carry the
        // pulse past the end.
        position = glm::vec3(_from + (_to - _from) * k);
        if (k >= 1.0 && !is_queued_for_deletion()) queue_free();
    }

private:
    glm::dvec3 _from, _to;
    double _seconds;
    double _t = 0.0;
};

// The flash at a hit: dims to nothing, then frees itself.
class ShotFlash final : public engine::Node3D {
public:
    ShotFlash() : engine::Node3D("ShotFlash") {}
    engine::OmniLight3D* light = nullptr;

protected:
    void _process(double delta) override {
        _t += delta;
        // 2.5 matches the energy `draw` starts the light with, so the first frame does not jump;
        // halfway, at 0.075 s, it is 1.25.
        if (light) light->energy = float(2.5 * std::max(1.0 - _t / ShotFx::FLASH_FADE, 0.0));
        if (_t >= ShotFx::FLASH_FADE && !is_queued_for_deletion()) queue_free();
    }

private:
    double _t = 0.0;
};

class ShotSparks final : public engine::CpuParticles3D {
public:
    explicit ShotSparks(int64_t seed) : engine::CpuParticles3D("ShotSparks", seed) {}

protected:
    void _process(double delta) override {
        // The override replaces the particles' own step, so the base must be called for them to
        // advance.
        engine::CpuParticles3D::_process(delta);
        _t += delta;
        if (_t >= ShotFx::SPARKS_FREED && !is_queued_for_deletion()) queue_free();
    }

private:
    double _t = 0.0;
};

// Expects a unit `dir`. A shot nearly parallel to y gives a cross product close to zero, which
// cannot be normalized, so the x axis stands in: `dir` (0, 1, 0) gets the side (0, 0, -1).
glm::dmat3 frame_along(const glm::dvec3& dir) {
    glm::dvec3 side = glm::cross(dir, glm::dvec3(0.0, 1.0, 0.0));
    if (glm::dot(side, side) < 0.001 * 0.001) side = glm::cross(dir, glm::dvec3(1.0, 0.0, 0.0));
    side = glm::normalize(side);
    // Columns: x = side, y = the shot's direction, z = x × y.
    return glm::dmat3(side, dir, glm::cross(side, dir));
}

}  // namespace

ShotFx::Plan ShotFx::plan(const glm::dvec3& from, const glm::dvec3& to, bool hit) {
    Plan p;
    p.length = glm::distance(from, to);
    // A length that is not finite or is too short leaves every flag false, so even a hit then
    // shows no flash.
    if (!std::isfinite(p.length) || p.length < MIN_LENGTH) return p;
    p.beam = true;
    p.pulse = p.length >= PULSE_MIN_LENGTH;
    // 80 m takes 0.5 s; 4 m would take 0.025 s and is held to 0.05 s.
    p.pulse_seconds = std::max(p.length / PULSE_SPEED, 0.05);
    p.flash = hit;
    return p;
}

ShotFx::Plan ShotFx::draw(engine::Node& parent, const glm::dvec3& from, const glm::dvec3& to,
                          const glm::vec3& colour, bool hit) {
    const Plan p = plan(from, to, hit);
    // Leaving here also keeps the division by the length below away from zero.
    if (!p.beam) return p;
    const glm::dvec3 dir = (to - from) / p.length;
    const glm::dmat3 axes = frame_along(dir);

    auto beam_mat = glow_material(colour, true);
    auto* beam = parent.make_child<ShotBeam>(beam_mat);
    // The cylinder's top (+y) is the far end: wide there, thin at the muzzle.
    beam->mesh = engine::PrimitiveMeshes::make(
        engine::PrimitiveMeshes::cylinder(0.05f, 0.01f, float(p.length), 6, 1), beam_mat);
    // The cylinder reaches half its length either way from its middle, hence the midpoint.
    beam->position = glm::vec3((from + to) * 0.5);
    beam->basis = glm::mat3(axes);
    beam->cast_shadow = false;

    if (p.pulse) {
        auto* pulse = parent.make_child<ShotPulse>(from, to, p.pulse_seconds);
        pulse->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.08f, 0.16f, 6, 3),
                                                    glow_material(lighter(colour, 0.5f), false));
        pulse->cast_shadow = false;
        auto* light = pulse->make_child<engine::OmniLight3D>("PulseLight");
        light->color = colour;
        light->energy = 2.6f;
        light->range = 5.5f;
        light->shadow_enabled = false;
    }
    if (p.flash) {
        auto* flash = parent.make_child<ShotFlash>();
        // Pulled back 0.2 m along the shot, so the light sits in front of the point that was hit.
        flash->position = glm::vec3(to - dir * 0.2);
        flash->light = flash->make_child<engine::OmniLight3D>("FlashLight");
        flash->light->color = colour;
        flash->light->energy = 2.5f;
        flash->light->range = 3.0f;
        flash->light->shadow_enabled = false;

        // The seed depends on the end point alone: (1, 2, 3) gives 131 + 34 + 21 = 186, and a
        // repeat hit there gets the same seed.
        const int64_t seed = int64_t(std::llround(to.x * 131.0 + to.y * 17.0 + to.z * 7.0));
        auto* sparks = parent.make_child<ShotSparks>(seed);
        sparks->position = glm::vec3(to - dir * 0.1);
        sparks->one_shot = true;
        sparks->amount = SPARKS;
        sparks->lifetime = SPARKS_LIFE;
        sparks->explosiveness = 1.0f;
        sparks->direction = glm::vec3(-dir);
        sparks->spread_degrees = 70.0f;
        sparks->initial_velocity_min = 2.0f;
        sparks->initial_velocity_max = 5.0f;
        const double r = glm::length(to);
        // Sparks fall toward the origin of the coordinates. Close to the origin there is no usable
        // direction, so they fall along -y.
        sparks->gravity = r > 1e-6 ? glm::vec3(-to / r * 9.0) : glm::vec3(0.0f, -9.0f, 0.0f);
        sparks->scale_min = 0.5f;
        sparks->scale_max = 1.0f;
        sparks->color = glm::vec4(lighter(colour, 0.4f), 1.0f);
        sparks->cast_shadow = false;
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->vertex_color_as_albedo = true;
        mat->state.unshaded = true;
        sparks->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(0.05f)), mat);
        sparks->restart();
    }
    return p;
}
