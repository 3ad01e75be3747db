/*
 * Draws a round white puff, wraps it in a texture and puts it on an emitter's particles as a
 * camera-facing quad. Only the opacity varies across the image, so the tint comes from the emitter
 * alone. Emitters can share one texture, while apply() makes a new material for each call, so fire
 * and smoke can blend differently.
 */
#include "structures/soft_puffs.h"

#include <algorithm>
#include <cmath>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/texture.h"

namespace SoftPuffs {

engine::Image image() {
    constexpr int N = 64;
    engine::Image img(N, N, engine::ImageFormat::RGBA8);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Measured from the pixel's centre, which keeps the puff symmetric. The corner pixel
            // gives hypot(31.5, 31.5) / 32 = 1.39, beyond the rim, and the clamp makes it clear.
            const double d = std::hypot(x + 0.5 - N * 0.5, y + 0.5 - N * 0.5) / (N * 0.5);
            // Two straight pieces: 1 to 0.55 over the inner 45 %, then to 0.
            const double a = d < 0.45 ? 1.0 - 0.45 * (d / 0.45) : 0.55 * std::clamp((1.0 - d) / 0.55, 0.0, 1.0);
            img.set_pixel(x, y, {1.0f, 1.0f, 1.0f, float(a)});
        }
    return img;
}

std::shared_ptr<engine::Texture> texture() {
    engine::TextureOptions o;
    o.repeat = false;
    return std::make_shared<engine::Texture>(image(), o);
}

void apply(engine::CpuParticles3D& p, const std::shared_ptr<engine::Texture>& puff, bool fire) {
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->albedo_texture = puff;
    mat->vertex_color_as_albedo = true;  // the ramp's colour and opacity reach the texels
    mat->state.unshaded = true;
    mat->state.billboard = engine::BillboardMode::Enabled;
    mat->state.transparency = engine::Transparency::AlphaBlend;
    mat->state.depth_write = false;
    mat->state.cull = engine::CullMode::Disabled;
    if (fire) mat->state.blend = engine::BlendMode::Add;
    p.draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({1.0f, 1.0f}), mat);
    p.cast_shadow = false;
}

}  // namespace SoftPuffs
