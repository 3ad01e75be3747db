/*
 * Turns the label's text into a mesh of textured quads just before drawing, and rebuilds it only
 * when something it depends on has changed. A key built from the settings and the text, together
 * with the font atlas version, decides whether the existing mesh still fits. The bounds are
 * widened for billboards, since their quads turn away from the mesh's own orientation.
 */
#include "engine/render/label_3d.h"

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

void Label3D::sync_for_draw() {
    if (!font || !font->valid() || text.empty()) {
        mesh.reset();
        _built_key.clear();
        return;
    }
    // Any new property that affects the mesh or material must be added here, or changing it will
    // not show. The text goes last, so separators inside it cannot be mistaken for fields.
    const std::string key = strf("%p|%g|%g|%g,%g,%g,%g|%g|%g,%g,%g,%g|%d|%d|", static_cast<const void*>(font.get()),
                                 font_size, pixel_size, modulate.r, modulate.g, modulate.b, modulate.a, outline_size,
                                 outline_modulate.r, outline_modulate.g, outline_modulate.b, outline_modulate.a,
                                 int(billboard), int(no_depth_test)) + text;
    if (key == _built_key && mesh && font->atlas()->version() == _built_atlas) return;
    const std::vector<GlyphQuad> glyphs = font->layout(text, font_size);
    const glm::vec2 extent = font->measure(text, font_size);
    _built_key = key;
    // Read after layout and measure, so a version change made during those calls does not force
    // another rebuild.
    _built_atlas = font->atlas()->version();
    SurfaceArrays a;
    // Pixels (y down, from the top-left) to metres (y up, centred).
    auto to_local = [&](glm::vec2 p) { return glm::vec3((p.x - extent.x * 0.5f) * pixel_size, (extent.y * 0.5f - p.y) * pixel_size, 0); };
    auto add = [&](const GlyphQuad& g, glm::vec2 shift, glm::vec4 colour) {
        const uint32_t base = uint32_t(a.vertices.size());
        const glm::vec2 p0 = g.p0 + shift, p1 = g.p1 + shift;
        a.vertices.insert(a.vertices.end(), {to_local(p0), to_local({p1.x, p0.y}), to_local(p1), to_local({p0.x, p1.y})});
        a.uvs.insert(a.uvs.end(), {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}});
        a.colors.insert(a.colors.end(), 4, colour);
        a.normals.insert(a.normals.end(), 4, glm::vec3(0, 0, 1));
        // Corners run top-left, top-right, bottom-right, bottom-left; this order winds both
        // triangles counter-clockwise seen from +Z, matching the normal.
        a.indices.insert(a.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    if (outline_size > 0.0f) {
        const glm::vec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const glm::vec2& d : dirs)
            for (const GlyphQuad& g : glyphs) add(g, d * outline_size, outline_modulate);
    }
    // All quads share z = 0 and depth writes are off, so index order alone puts the text over its
    // outline.
    for (const GlyphQuad& g : glyphs) add(g, {0, 0}, modulate);
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_texture = font->atlas();
    mat->vertex_color_as_albedo = true;
    mat->state.unshaded = true;
    mat->state.fog = false;
    mat->state.cull = CullMode::Disabled;
    mat->state.transparency = Transparency::AlphaBlend;
    mat->state.depth_write = false;
    mat->state.depth_test = !no_depth_test;
    mat->state.billboard = billboard;
    mesh = PrimitiveMeshes::make(std::move(a), std::move(mat));
}

Aabb Label3D::local_aabb() const {
    Aabb b = MeshInstance3D::local_aabb();
    if (billboard != BillboardMode::Disabled && b.valid) {
        // Half the diagonal plus the centre's distance from the origin bounds the box under any
        // rotation: a centred 0.5 x 0.2 label gives r of about 0.27.
        const float r = glm::length(b.max - b.min) * 0.5f + glm::length(b.centre());
        b.min = glm::vec3(-r);
        b.max = glm::vec3(r);
    }
    return b;
}

}  // namespace engine
