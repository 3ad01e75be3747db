/*
 * Sets up particle emitters for flames, smoke and one-shot bursts. Each builder adds its emitter
 * under the given parent, fills in the motion, colours and visibility box, and returns a pointer
 * to a node the parent owns. A burst takes its numbers from a table row picked by the enum and
 * later frees itself, so its pointer must not be kept for long; flames and smoke stay until
 * someone else removes them. Soft puffs use the caller's texture, while cube bursts ignore it.
 */
#include "structures/pod_fire.h"

#include <utility>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "structures/soft_puffs.h"

namespace PodFire {

namespace {

// The bursts, in the order of the enum.
constexpr BurstRow BURSTS[] = {
    {36, 1.3, 1.0f, 4.0f, 11.0f, 0.8f, 2.8f, 2.0f, {{1.0f, 0.95f, 0.6f}, {1.0f, 0.45f, 0.05f}, {0.2f, 0.18f, 0.16f}}, 3,
     true, false},
    {48, 2.2, 0.3f, 7.0f, 15.0f, 0.18f, 0.45f, -18.0f, {{0.36f, 0.27f, 0.18f}, {0.28f, 0.22f, 0.15f}, {}}, 2, false,
     true},
    {40, 0.9, 0.8f, 6.0f, 16.0f, 0.03f, 0.07f, -14.0f, {{1.0f, 0.9f, 0.5f}, {1.0f, 0.4f, 0.05f}, {}}, 2, true, true},
    {30, 1.4, 1.0f, 3.0f, 8.0f, 0.8f, 2.4f, 2.5f, {{1.0f, 0.9f, 0.5f}, {1.0f, 0.4f, 0.05f}, {0.15f, 0.13f, 0.12f}}, 3,
     true, false},
    {50, 1.2, 0.8f, 4.0f, 12.0f, 0.03f, 0.07f, -12.0f, {{1.0f, 0.9f, 0.5f}, {1.0f, 0.4f, 0.05f}, {}}, 2, true, true},
};

// A one-shot emitter that leaves the tree once its burst has burned out.
class BurstPuffs final : public engine::CpuParticles3D {
public:
    BurstPuffs(int64_t seed) : engine::CpuParticles3D("Burst", seed) {}

protected:
    void _process(double dt) override {
        step(dt);
        _age += dt;
        // An emitter that hasn't emitted yet also has no active particles, so the age test keeps a
        // new burst from being freed at once.
        if (_age > lifetime + 0.1 && active_count() == 0) queue_free();
    }

private:
    double _age = 0.0;
};

// A unit box makes the particle scale the cube's edge length. The ramp colours reach the surface
// through the vertex colour; sparks are unshaded and keep their brightness in the dark, while dirt
// takes the scene's light.
void cubes_look(engine::CpuParticles3D& p, bool glowing) {
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_as_albedo = true;
    mat->roughness = 1.0f;
    mat->state.unshaded = glowing;
    p.draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({1.0f, 1.0f, 1.0f}), mat);
    p.cast_shadow = false;
}

glm::vec3 up_of(const glm::dvec3& up) { return glm::vec3(up); }

}  // namespace

// The enum value is the row index, so a new burst needs its row at the same position in the table.
const BurstRow& burst_row(Burst b) { return BURSTS[size_t(b)]; }

// Speed, puff size and source radius grow with s while the lifetime stays fixed, so a bigger flame
// also reaches higher. For s = 2 the speeds are 2 to 4.8 and the scales 0.7 to 1.8.
engine::CpuParticles3D* flame(engine::Node& parent, double s, int particles, const glm::dvec3& up, int64_t seed,
                              const std::shared_ptr<engine::Texture>& puff) {
    auto* f = parent.make_child<engine::CpuParticles3D>("Flame", seed);
    f->amount = particles;
    f->lifetime = 0.9;
    f->direction = {0.0f, 1.0f, 0.0f};
    f->spread_degrees = 18.0f;
    f->initial_velocity_min = float(1.0 * s);
    f->initial_velocity_max = float(2.4 * s);
    f->scale_min = float(0.35 * s);
    f->scale_max = float(0.9 * s);
    // Points along the radial up, so it speeds the puffs upward instead of pulling them down.
    f->gravity = up_of(up) * 2.0f;
    f->emission_shape = engine::EmissionShape::Sphere;
    f->emission_sphere_radius = float(0.3 * s);
    // Alpha stays at 1 to the end: these puffs add light, so darkening the colour is what fades
    // them.
    f->color_ramp = {{0.0f, {1.0f, 0.85f, 0.4f, 1.0f}}, {0.4f, {1.0f, 0.4f, 0.05f, 1.0f}}, {1.0f, {0.35f, 0.08f, 0.02f, 1.0f}}};
    f->visibility_aabb = {{-6.0f, -6.0f, -6.0f}, {6.0f, 6.0f, 6.0f}, true};
    SoftPuffs::apply(*f, puff, /*fire=*/true);
    return f;
}

// Computed from s each time, not from the current value, so repeated calls don't build up and a
// top of 1 restores what flame set for the same s.
void raise_flame(engine::CpuParticles3D& f, double s, double top) { f.scale_max = float(0.9 * s * top); }

engine::CpuParticles3D* smoke_column(engine::Node& parent, const glm::dvec3& up, int64_t seed,
                                     const std::shared_ptr<engine::Texture>& puff) {
    auto* p = parent.make_child<engine::CpuParticles3D>("SmokeColumn", seed);
    p->amount = 40;
    p->lifetime = 8.0;
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spread_degrees = 14.0f;
    p->initial_velocity_min = 1.0f;
    p->initial_velocity_max = 2.2f;
    p->scale_min = 2.2f;
    p->scale_max = 5.0f;
    p->position = {0.0f, 1.2f, 0.6f};
    p->gravity = up_of(up) * 0.5f;
    // Smoke thins by alpha while it turns paler, reaching zero at the end so that old puffs don't
    // pop out.
    p->color_ramp = {{0.0f, {0.15f, 0.14f, 0.13f, 0.85f}}, {1.0f, {0.45f, 0.45f, 0.47f, 0.0f}}};
    // Tall enough for the rise: 2.2 x 8 s plus half of 0.5 x 8² is about 34 above the start. A box
    // too small would let the column vanish while part of it is still in view.
    p->visibility_aabb = {{-30.0f, -4.0f, -30.0f}, {30.0f, 60.0f, 30.0f}, true};
    SoftPuffs::apply(*p, puff, /*fire=*/false);
    return p;
}

engine::CpuParticles3D* burst(engine::Node& parent, Burst b, const glm::dvec3& up, int64_t seed,
                              const std::shared_ptr<engine::Texture>& puff) {
    const BurstRow& r = burst_row(b);
    auto* p = static_cast<engine::CpuParticles3D*>(parent.add_child(std::make_unique<BurstPuffs>(seed)));
    p->amount = r.particles;
    p->lifetime = r.life;
    p->one_shot = true;
    // Nearly all particles leave at once, which makes it a blast and not a stream.
    p->explosiveness = 0.95f;
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spread_degrees = 70.0f;
    p->damping_min = 1.0f;
    p->damping_max = 3.0f;
    p->initial_velocity_min = r.speed_min;
    p->initial_velocity_max = r.speed_max;
    p->scale_min = r.scale_min;
    p->scale_max = r.scale_max;
    // The sign comes from the row: fireballs drift up at 2, dirt falls at -18. A clod thrown
    // straight up at 15 is back at its starting height after 2 x 15 / 18 = 1.67 s, within its 2.2
    // s life.
    p->gravity = up_of(up) * r.gravity;
    p->position = {0.0f, r.height, 0.0f};
    // The three-colour ramp reaches its middle colour at 35% of the life. A glowing burst ends on
    // a dark colour at full alpha; one that doesn't glow would fade to transparent.
    if (r.colour_count == 3)
        p->color_ramp = {{0.0f, glm::vec4(r.colours[0], 1.0f)},
                         {0.35f, glm::vec4(r.colours[1], 1.0f)},
                         {1.0f, glm::vec4(r.colours[2], r.glowing ? 1.0f : 0.0f)}};
    else
        p->color_ramp = {{0.0f, glm::vec4(r.colours[0], 1.0f)}, {1.0f, glm::vec4(r.colours[1], 1.0f)}};
    p->visibility_aabb = {{-25.0f, -25.0f, -25.0f}, {25.0f, 25.0f, 25.0f}, true};
    if (r.cubes) cubes_look(*p, r.glowing);
    else SoftPuffs::apply(*p, puff, r.glowing);
    return p;
}

}  // namespace PodFire
