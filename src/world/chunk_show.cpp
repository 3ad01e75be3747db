#include "world/chunk_show.h"

#include <utility>

#include "engine/render/mesh.h"
#include "planet/mesh_result.h"

namespace {

std::shared_ptr<engine::Mesh> surface_mesh(const MeshSurface& surface) {
    if (surface.empty()) return nullptr;
    const std::vector<int32_t>& i = surface.indices;
    engine::SurfaceArrays a;
    a.vertices = surface.positions;
    a.normals = surface.normals;
    a.uvs = surface.uvs;
    a.colors = surface.colors;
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
bool is_glass(const engine::SurfaceArrays& a, uint32_t v) { return v < a.colors.size() && a.colors[v].a < 0.5f; }

// Appends a surface's triangles in the mesher's winding (surface_mesh turned
// each indexed one over; an unindexed surface kept its order); with
// `glass_only`, only those whose first corner is glass.
void append_faces(const engine::Mesh* mesh, bool glass_only, std::vector<glm::vec3>& out) {
    if (!mesh || mesh->surface_count() == 0) return;
    const engine::SurfaceArrays& a = mesh->surface(0).arrays;
    const bool indexed = !a.indices.empty();
    const size_t n = indexed ? a.indices.size() : a.vertices.size();
    for (size_t t = 0; t + 2 < n; t += 3) {
        const uint32_t i0 = indexed ? a.indices[t] : uint32_t(t);
        const uint32_t i1 = indexed ? a.indices[t + 2] : uint32_t(t + 1);
        const uint32_t i2 = indexed ? a.indices[t + 1] : uint32_t(t + 2);
        if (i0 >= a.vertices.size() || i1 >= a.vertices.size() || i2 >= a.vertices.size()) continue;
        if (glass_only && !is_glass(a, i0)) continue;
        out.insert(out.end(), {a.vertices[i0], a.vertices[i1], a.vertices[i2]});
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
