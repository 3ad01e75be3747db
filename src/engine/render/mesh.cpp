/*
 * Checks incoming arrays, then stores them as surfaces with bounds and primitive counts worked out
 * on entry. The totals over a mesh read those stored values, so they still hold after uploaded()
 * has freed the arrays. Replacing arrays raises the version, which marks the GPU copy as stale;
 * new materials or parts leave it alone.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {

namespace {
Aabb aabb_of(const SurfaceArrays& a) {
    Aabb b;
    for (const glm::vec3& v : a.vertices) b.expand(v);
    for (const PackedVertex& v : a.packed) b.expand(v.position);
    return b;
}

int64_t primitives_of(const SurfaceArrays& a) {
    // Integer division drops an unfinished primitive: 7 indices count as 2 triangles or 3 lines.
    const int64_t count = a.indices.empty() ? int64_t(a.vertex_count()) : int64_t(a.indices.size());
    return a.primitive == PrimitiveKind::Lines ? count / 2 : count / 3;
}
}  // namespace

bool Mesh::arrays_valid(const SurfaceArrays& a) {
    // Packed vertices stand alone: mixed with a float array, which would win?
    if (!a.packed.empty() && !(a.vertices.empty() && a.normals.empty() && a.uvs.empty() && a.colors.empty()))
        return false;
    const size_t n = a.vertex_count();
    if (!a.normals.empty() && a.normals.size() != n) return false;
    if (!a.uvs.empty() && a.uvs.size() != n) return false;
    if (!a.colors.empty() && a.colors.size() != n) return false;
    // With n vertices the valid indices are 0 to n - 1, so arrays without vertices pass only when
    // they have no indices either.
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
    // Bounds and count are taken first, because the move below empties arrays.
    s.aabb = aabb_of(arrays);
    s.primitives = primitives_of(arrays);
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
    s.primitives = primitives_of(arrays);
    s.arrays = std::move(arrays);
    // Parts are runs in the old index list, so they cannot outlive it; the caller sets them again
    // if wanted.
    s.parts.clear();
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

bool Mesh::set_surface_parts(int surface, std::vector<MeshPart> parts) {
    if (surface < 0 || surface >= surface_count() || int(parts.size()) > MAX_MESH_PARTS) return false;
    MeshSurface& s = _surfaces[size_t(surface)];
    const uint64_t indices = s.arrays.indices.size();
    // The sum is taken in 64 bits: 4294967295 + 2 would wrap to 1 in 32 bits and pass. One bad run
    // refuses the whole list, and the earlier parts stay.
    for (const MeshPart& p : parts)
        if (uint64_t(p.first_index) + p.index_count > indices) return false;
    s.parts = std::move(parts);
    return true;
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
    for (const MeshSurface& s : _surfaces) n += s.primitives;
    return n;
}

void Mesh::uploaded() const {
    if (!_gpu_only) return;
    for (MeshSurface& s : _surfaces) {
        // A fresh SurfaceArrays says Triangles, so a Lines surface would change its kind if this
        // were not carried over.
        const PrimitiveKind kind = s.arrays.primitive;
        s.arrays = SurfaceArrays{};  // swap in empty vectors: clear() would keep the capacity
        s.arrays.primitive = kind;
    }
}

}  // namespace engine
