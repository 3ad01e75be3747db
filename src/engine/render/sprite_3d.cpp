/*
 * Turns a sprite's public properties into a quad mesh with its own material, just before drawing.
 * A snapshot of those properties decides whether the last mesh still fits.
 */
#include "engine/render/sprite_3d.h"

#include <cmath>

#include "engine/render/primitive_meshes.h"

namespace engine {

void Sprite3D::sync_for_draw() {
    Key k;
    k.texture = texture.get();
    k.w = texture ? texture->width() : 0;
    k.h = texture ? texture->height() : 0;
    k.pixel_size = pixel_size;
    k.rotation = rotation_radians;
    k.modulate = modulate;
    k.centered = centered;
    k.offset = offset;
    k.billboard = billboard;
    k.shaded = shaded;
    k.alpha_cut = alpha_cut;
    k.filter = filter;
    // New pixels of the same size in the same texture need no rebuild, since the material refers
    // to the texture itself.
    if (_has_built && k == _built) return;
    _built = k;
    _has_built = true;
    if (!texture || k.w <= 0) {
        mesh.reset();
        return;
    }
    const glm::vec2 size = glm::vec2(float(k.w), float(k.h)) * pixel_size;
    // The offset counts y downwards: at pixel_size 0.01, an offset of (10, 20) moves the quad 0.1
    // right and 0.2 down.
    const glm::vec3 centre = glm::vec3((centered ? glm::vec2(0) : size * 0.5f) + offset * glm::vec2(1, -1) * pixel_size, 0);
    SurfaceArrays a = PrimitiveMeshes::quad(size, centre);
    const float c = std::cos(rotation_radians), s = std::sin(rotation_radians);
    // Rotation comes after the offset, so the quad turns about the node's origin, not its own
    // centre.
    for (glm::vec3& v : a.vertices) v = glm::vec3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_texture = texture;
    mat->albedo_color = modulate;
    mat->filter = filter;
    mat->state.unshaded = !shaded;
    mat->state.cull = CullMode::Disabled;
    mat->state.billboard = billboard;
    if (alpha_cut) {
        mat->state.transparency = Transparency::AlphaScissor;
    } else {
        mat->state.transparency = Transparency::AlphaBlend;
        mat->state.depth_write = false;
    }
    mesh = PrimitiveMeshes::make(std::move(a), std::move(mat));
}

Aabb Sprite3D::local_aabb() const {
    Aabb b = MeshInstance3D::local_aabb();
    // A billboard turns: its bounds are the sphere around the quad.
    if (billboard != BillboardMode::Disabled && b.valid) {
        // Half the diagonal plus the centre's distance from the origin: a 3 by 4 quad centred 1
        // away gives 3.5.
        const float r = glm::length(b.max - b.min) * 0.5f + glm::length(b.centre());
        b.min = glm::vec3(-r);
        b.max = glm::vec3(r);
    }
    return b;
}

}  // namespace engine
