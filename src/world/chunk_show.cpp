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

}  // namespace

ChunkShow ChunkShow::from_mesh(const MeshResult* r, bool build_soup, const SoupFn& soup_fn) {
    ChunkShow s;
    if (!r) return s;
    s.solid = surface_mesh(r->solid);
    s.water = surface_mesh(r->water);
    if (r->faces.empty()) return s;
    s.faces = std::make_shared<const std::vector<glm::vec3>>(r->faces);
    if (build_soup && soup_fn) {
        s.soup = soup_fn(*s.faces);
        s.soup_built = true;
    }
    return s;
}
