/*
 * Shows the current comet as one node holding a bright head, a halo and two particle tails. The
 * node is built when a comet appears, moved on later syncs and removed when there is none. One
 * tail streams back along the comet's path, the other away from sun_dir.
 */
#include "creatures/comet_look.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite_3d.h"
#include "engine/render/texture.h"

namespace {

struct Palette {
    glm::vec3 head, tail;
};
constexpr Palette PALETTES[CometSky::PALETTES] = {
    {{0.86f, 0.92f, 1.0f}, {0.72f, 0.86f, 1.0f}},
    {{0.75f, 1.0f, 0.8f}, {0.45f, 1.0f, 0.65f}},
    {{1.0f, 0.9f, 0.65f}, {1.0f, 0.7f, 0.35f}},
    {{1.0f, 0.8f, 0.95f}, {0.85f, 0.5f, 1.0f}},
};

// White square whose alpha carries the glow, leaving the colour to the sprite's tint. The centre
// is 15.5 because pixels run 0 to 31. Squaring softens the edge: a middle pixel has d of about
// 0.046 and alpha 232, while corners lie beyond 1 and clamp to 0.
std::shared_ptr<engine::Texture> glow_texture() {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5) / 15.5;
            const double a = std::clamp(1.0 - d, 0.0, 1.0);
            uint8_t* p = &px[size_t(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * a * 255.0));
        }
    return std::make_shared<engine::Texture>(engine::Image::from_rgba8(32, 32, std::move(px)));
}

// Unshaded and free of fog, so the colour shows at full strength whatever the light. The blended
// form takes its tint from vertex colours and writes no depth, so overlapping particles do not cut
// each other out.
std::shared_ptr<engine::StandardMaterial> glowing(const glm::vec4& colour, bool blend) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = colour;
    m->state.unshaded = true;
    m->state.fog = false;
    m->vertex_color_as_albedo = blend;
    if (blend) {
        m->state.transparency = engine::Transparency::AlphaBlend;
        m->state.depth_write = false;
    }
    return m;
}

engine::CpuParticles3D* tail(engine::Node3D& node, const char* name, int amount, double life, float spread, float v0,
                             float v1, float s0, float s1, const glm::vec3& colour, bool pulled) {
    auto* p = node.make_child<engine::CpuParticles3D>(name, int64_t(amount * 7 + 1));
    p->amount = amount;
    p->lifetime = life;
    p->spread_degrees = spread;
    p->initial_velocity_min = v0;
    p->initial_velocity_max = v1;
    p->scale_min = s0;
    p->scale_max = s1;
    p->scale_curve = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    p->color = glm::vec4(colour, 1.0f);
    p->color_ramp = {{0.0f, glm::vec4(colour, 0.9f)}, {1.0f, glm::vec4(colour, 0.0f)}};
    // The dust drifts down a little; the ion tail streams straight out.
    p->gravity = pulled ? glm::vec3(0.0f, -6.0f, 0.0f) : glm::vec3(0.0f);
    p->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(3.0f, 6.0f, 8, 4),
                                                 glowing(glm::vec4(1.0f), true));
    // Must contain the longest flight, or a tail could vanish while still in view: the dust covers
    // up to 140 * 3.6 = 504 and the ion stream 260 * 2.2 = 572. Check this box when raising speed
    // or lifetime.
    p->visibility_aabb = engine::Aabb{{-800, -800, -800}, {800, 800, 800}, true};
    p->cast_shadow = false;
    return p;
}

}  // namespace

void CometLook::_build(engine::Node3D& holder, int palette) {
    // An out-of-range palette takes the nearest valid row. It is read at build time alone, so the
    // colours hold until the node is removed.
    const Palette& pal = PALETTES[std::clamp(palette, 0, CometSky::PALETTES - 1)];
    if (!_glow) _glow = glow_texture();
    _node = holder.make_child<engine::Node3D>("Comet");
    auto* head = _node->make_child<engine::MeshInstance3D>("Head");
    head->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(9.0f, 18.0f, 16, 8),
                                               glowing(glm::vec4(pal.head, 1.0f), false));
    head->cast_shadow = false;
    auto* halo = _node->make_child<engine::Sprite3D>("Halo");
    halo->texture = _glow;
    // Spreads the 32 texture pixels over 70 units, nearly four times the head's width of 18.
    halo->pixel_size = 70.0f / 32.0f;
    halo->billboard = engine::BillboardMode::Enabled;
    halo->modulate = glm::vec4(pal.tail * 0.8f, 0.8f);
    halo->alpha_cut = false;
    _trail = tail(*_node, "Trail", 90, 3.6, 3.0f, 60.0f, 140.0f, 3.0f, 9.0f, pal.tail, true);
    _ion = tail(*_node, "Ion", 50, 2.2, 0.8f, 220.0f, 260.0f, 1.5f, 3.5f, {0.55f, 0.75f, 1.0f}, false);
}

void CometLook::sync(engine::Node3D& holder, const std::optional<CometSky::Comet>& comet, const glm::dvec3& sun_dir) {
    if (!comet) {
        if (_node) holder.remove_child(_node);
        _node = nullptr;
        // Both tails are children of the removed node, so their pointers must be cleared with it.
        _trail = _ion = nullptr;
        return;
    }
    if (!_node) _build(holder, comet->palette);
    _node->position = glm::vec3(comet->position());
    // Points from the end of the path to its start, against the direction of travel. When the two
    // coincide there is nothing to normalize and the tail keeps its last direction.
    const glm::dvec3 back = comet->start - comet->end;
    if (glm::length(back) > 1e-9) _trail->direction = glm::vec3(glm::normalize(back));
    if (glm::length(sun_dir) > 1e-9) _ion->direction = glm::vec3(-glm::normalize(sun_dir));
}
