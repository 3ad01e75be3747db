/*
 * Builds and switches two particle emitters for cooking ware, one for drops leaving the contents
 * and one for steam. set_on is the way in: the first call with on set builds both emitters as
 * children of the given node, and every later call only flips their emitting flags. The ware's
 * level and radius are read while building, so later changes to them do not move the emitters. The
 * steam picture is drawn once and shared through the machine context.
 */
#include "machines/boil_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/texture.h"
#include "machines/machine_context.h"

namespace {

// The two looks of what leaves the contents: a pot's bubbles and a pan's oil.
struct DropLook {
    int amount;
    double life;
    float spread, speed_min, speed_max, pull;  // pull: toward the planet, m/s²
    float ring, radius, height;                // ring as a share of the contents' radius
    glm::vec4 colour;
    glm::vec3 glow;
};
// With no pull the bubbles rise straight on, at most 0.14 m/s for 0.55 s, or about 8 cm.
constexpr DropLook POT_BUBBLES{40, 0.55, 10.0f, 0.05f, 0.14f, 0.0f, 0.85f, 0.028f, 0.03f,
                               {1.0f, 0.95f, 0.82f, 0.9f}, {0.35f, 0.3f, 0.22f}};
constexpr DropLook PAN_SPATTER{26, 0.45, 30.0f, 0.25f, 0.55f, 3.0f, 0.9f, 0.008f, 0.016f,
                               {1.0f, 0.88f, 0.45f, 0.95f}, {0.5f, 0.38f, 0.1f}};

engine::CpuParticles3D* make_drops(engine::Node3D& parent, const BoilFx::Ware& ware, int64_t seed) {
    const DropLook& d = ware.pan ? PAN_SPATTER : POT_BUBBLES;
    auto* p = parent.make_child<engine::CpuParticles3D>(ware.pan ? "Spatter" : "Bubbles", seed);
    p->amount = d.amount;
    p->lifetime = d.life;
    // The ware stands still, so its particles may live in its own frame, where
    // up is the surface's up and the planet's pull is straight down.
    p->local_coords = true;
    p->position = {0.0f, float(ware.broth_y + 0.01), 0.0f};
    p->emission_shape = engine::EmissionShape::Ring;
    // The ring follows the contents: a pot with a radius of 0.2 m sends its bubbles up from a ring
    // of 0.17 m.
    p->emission_ring_radius = float(d.ring * ware.broth_r);
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spread_degrees = d.spread;
    p->initial_velocity_min = d.speed_min;
    p->initial_velocity_max = d.speed_max;
    p->gravity = {0.0f, -d.pull, 0.0f};
    p->scale_min = 0.5f;
    p->scale_max = 1.3f;
    // Drops swell until three quarters of their life and then shrink to nothing, so none vanishes
    // at full size.
    p->scale_curve = {{0.0f, 0.3f}, {0.75f, 1.0f}, {1.0f, 0.0f}};
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->albedo_color = d.colour;
    mat->emission = d.glow;
    mat->roughness = 0.2f;
    mat->state.transparency = engine::Transparency::AlphaBlend;
    // Blended drops must not write depth, or a near one would cut out those drawn later behind it.
    mat->state.depth_write = false;
    p->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(d.radius, d.height, 8, 3), mat);
    p->visibility_aabb = {{-1.0f, -0.5f, -1.0f}, {1.0f, 1.0f, 1.0f}, true};
    p->cast_shadow = false;
    p->emitting = false;
    return p;
}

engine::CpuParticles3D* make_steam(engine::Node3D& parent, const BoilFx::Ware& ware, MachineContext& ctx,
                                   int64_t seed) {
    auto* p = parent.make_child<engine::CpuParticles3D>("Steam", seed);
    p->amount = ware.pan ? 8 : 14;
    p->lifetime = 2.2;
    p->local_coords = true;
    p->position = {0.0f, float(ware.broth_y + (ware.pan ? 0.08 : 0.05)), 0.0f};
    p->emission_shape = engine::EmissionShape::Sphere;
    p->emission_sphere_radius = 0.1f;
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spread_degrees = 18.0f;
    p->initial_velocity_min = 0.25f;
    p->initial_velocity_max = 0.45f;
    // Negative gravity would be the usual case; here the y value is positive, so the push is
    // upward and works against the damping.
    p->gravity = {0.0f, 0.08f, 0.0f};  // warm air keeps rising
    p->damping_min = 0.1f;
    p->damping_max = 0.3f;
    p->scale_curve = {{0.0f, 0.4f}, {1.0f, 1.6f}};
    // Opacity climbs from 0 to 0.55 over the first 0.44 s of the 2.2 s life and fades back to 0,
    // which hides both birth and death of a puff.
    p->color_ramp = {{0.0f, {1.0f, 1.0f, 1.0f, 0.0f}}, {0.2f, {1.0f, 1.0f, 1.0f, 0.55f}}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    // The first ware to steam makes the texture and the others reuse it. Repeat is off so that
    // filtering at one edge does not pick up texels from the opposite edge.
    if (!ctx.steam_puff) {
        engine::TextureOptions o;
        o.repeat = false;
        ctx.steam_puff = std::make_shared<engine::Texture>(BoilFx::steam_puff(), o);
    }
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->albedo_texture = ctx.steam_puff;
    mat->vertex_color_as_albedo = true;  // the ramp's opacity reaches the texels
    mat->state.billboard = engine::BillboardMode::Enabled;
    mat->state.transparency = engine::Transparency::AlphaBlend;
    mat->state.depth_write = false;
    mat->state.cull = engine::CullMode::Disabled;
    mat->state.specular = false;
    p->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({0.22f, 0.22f}), mat);
    p->visibility_aabb = {{-1.0f, -0.5f, -1.0f}, {1.0f, 2.5f, 1.0f}, true};
    p->cast_shadow = false;
    p->emitting = false;
    return p;
}

}  // namespace

engine::Image BoilFx::steam_puff() {
    engine::Image img(32, 32, engine::ImageFormat::RGBA8);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0) / 16.0;
            // The clamp matters because of the square below: a corner texel is 1.37 radii out, and
            // its −0.37 would square to a visible 0.14. Texel (8, 16) has a = 0.53 and opacity
            // 0.28.
            const double a = std::clamp(1.0 - d, 0.0, 1.0);
            img.set_pixel(x, y, {1.0f, 1.0f, 1.0f, float(a * a)});
        }
    return img;
}

void BoilFx::_build(engine::Node3D& parent, const Ware& ware, MachineContext& ctx, int64_t seed) {
    _bubbles = make_drops(parent, ware, seed);
    // The next seed keeps the steam from sharing the drops' random sequence.
    _steam = make_steam(parent, ware, ctx, seed + 1);
}

void BoilFx::set_on(engine::Node3D& parent, const Ware& ware, MachineContext& ctx, int64_t seed, bool on) {
    if (!built()) {
        // Switching off a ware that has never boiled creates nothing.
        if (!on) return;
        _build(parent, ware, ctx, seed);
    }
    _bubbles->emitting = on;
    _steam->emitting = on;
}
