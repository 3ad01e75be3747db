#include "world/chunk_show.h"

#include <utility>

#include "engine/render/mesh.h"
#include "engine/render/packed_vertex.h"
#include "planet/mesh_result.h"

namespace {

std::shared_ptr<engine::Mesh> surface_mesh(const MeshSurface& surface) {
    if (surface.empty()) return nullptr;
    const std::vector<int32_t>& i = surface.indices;
    engine::SurfaceArrays a;
    // Kept packed: the chunk holds its surface only for its batch to join
    // and its collision to read back, never to draw, and packing it here on
    // the worker spares the main thread's upload the work.
    // A missing array reads as the upload would fill it; one of the wrong
    // length is refused, as the mesh refuses it.
    const size_t n = surface.positions.size();
    const auto fits = [n](const auto& array) { return array.empty() || array.size() == n; };
    if (!fits(surface.normals) || !fits(surface.uvs) || !fits(surface.colors)) return nullptr;
    a.packed.resize(n);
    for (size_t v = 0; v < n; ++v)
        a.packed[v] = engine::pack_vertex(surface.positions[v], surface.normals.empty() ? glm::vec3(0, 1, 0) : surface.normals[v],
                                          surface.uvs.empty() ? glm::vec2(0) : surface.uvs[v],
                                          surface.colors.empty() ? glm::vec4(1) : surface.colors[v]);
    // The mesher winds front faces clockwise seen from outside; the renderer's
    // front faces are counter-clockwise, so each triangle is turned over.
    a.indices.resize(i.size());
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        a.indices[t] = uint32_t(i[t]);
        a.indices[t + 1] = uint32_t(i[t + 2]);
        a.indices[t + 2] = uint32_t(i[t + 1]);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    if (mesh->add_surface(std::move(a)) < 0) return nullptr;
    return mesh;
}

// The mesher tags a glass corner with alpha 0 and a water corner with 1.
bool is_glass(const engine::SurfaceArrays& a, uint32_t v) {
    return v < a.packed.size() && engine::unpacked_color(a.packed[v]).a < 0.5f;
}

// Appends a surface's triangles in the mesher's winding (surface_mesh turned
// each indexed one over; an unindexed surface kept its order); with
// `glass_only`, only those whose first corner is glass.
void append_faces(const engine::Mesh* mesh, bool glass_only, std::vector<glm::vec3>& out) {
    if (!mesh || mesh->surface_count() == 0) return;
    const engine::SurfaceArrays& a = mesh->surface(0).arrays;
    const bool indexed = !a.indices.empty();
    const std::vector<engine::PackedVertex>& v = a.packed;
    const size_t n = indexed ? a.indices.size() : v.size();
    for (size_t t = 0; t + 2 < n; t += 3) {
        const uint32_t i0 = indexed ? a.indices[t] : uint32_t(t);
        const uint32_t i1 = indexed ? a.indices[t + 2] : uint32_t(t + 1);
        const uint32_t i2 = indexed ? a.indices[t + 1] : uint32_t(t + 2);
        if (i0 >= v.size() || i1 >= v.size() || i2 >= v.size()) continue;
        if (glass_only && !is_glass(a, i0)) continue;
        out.insert(out.end(), {v[i0].position, v[i1].position, v[i2].position});
    }
}

}  // namespace

ChunkShow ChunkShow::from_mesh(const MeshResult* r, bool build_soup, const SoupFn& soup_fn) {
    ChunkShow s;
    if (!r) return s;
    s.solid = surface_mesh(r->solid);
    s.water = surface_mesh(r->water);
    if (r->faces.empty()) return s;
    s.has_faces = true;
    if (build_soup && soup_fn) {
        s.soup = soup_fn(r->faces);
        s.soup_built = true;
    }
    return s;
}

std::vector<glm::vec3> ChunkShow::collision_faces(const engine::Mesh* solid, const engine::Mesh* water) {
    std::vector<glm::vec3> out;
    append_faces(solid, false, out);
    append_faces(water, true, out);
    return out;
}
