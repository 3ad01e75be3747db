#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {

namespace {
Aabb aabb_of(const SurfaceArrays& a) {
    Aabb b;
    for (const glm::vec3& v : a.vertices) b.expand(v);
    return b;
}
}  // namespace

bool Mesh::arrays_valid(const SurfaceArrays& a) {
    const size_t n = a.vertices.size();
    if (!a.normals.empty() && a.normals.size() != n) return false;
    if (!a.uvs.empty() && a.uvs.size() != n) return false;
    if (!a.colors.empty() && a.colors.size() != n) return false;
    for (uint32_t i : a.indices)
        if (i >= n) return false;
    return true;
}

int Mesh::add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material, std::string name) {
    if (!arrays_valid(arrays)) {
        log_warn("[render] mesh surface rejected: its arrays do not match");
        return -1;
    }
    MeshSurface s;
    s.aabb = aabb_of(arrays);
    s.arrays = std::move(arrays);
    s.material = std::move(material);
    s.name = std::move(name);
    _surfaces.push_back(std::move(s));
    ++_version;
    return int(_surfaces.size()) - 1;
}

bool Mesh::set_surface_arrays(int surface, SurfaceArrays arrays) {
    if (surface < 0 || surface >= surface_count() || !arrays_valid(arrays)) return false;
    MeshSurface& s = _surfaces[size_t(surface)];
    s.aabb = aabb_of(arrays);
    s.arrays = std::move(arrays);
    ++_version;
    return true;
}

void Mesh::set_surface_material(int surface, std::shared_ptr<Material> material) {
    if (surface < 0 || surface >= surface_count()) return;
    _surfaces[size_t(surface)].material = std::move(material);
}

void Mesh::clear() {
    _surfaces.clear();
    ++_version;
}

std::shared_ptr<Material> Mesh::surface_material(int i) const {
    if (i < 0 || i >= surface_count()) return nullptr;
    return _surfaces[size_t(i)].material;
}

Aabb Mesh::aabb() const {
    Aabb b;
    for (const MeshSurface& s : _surfaces) b.merge(s.aabb);
    return b;
}

int64_t Mesh::primitive_count() const {
    int64_t n = 0;
    for (const MeshSurface& s : _surfaces) {
        const int64_t count = s.arrays.indices.empty() ? int64_t(s.arrays.vertices.size()) : int64_t(s.arrays.indices.size());
        n += s.arrays.primitive == PrimitiveKind::Lines ? count / 2 : count / 3;
    }
    return n;
}

}  // namespace engine
