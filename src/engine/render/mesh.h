#pragma once
// A triangle (or line) mesh of one or more surfaces, each with its own
// arrays and material. Arrays are plain data so a worker can build them; the
// GPU copy is made by the backend on the main thread and refreshed when the
// mesh's version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/aabb.h"
#include "engine/render/packed_vertex.h"

namespace engine {

class Material;

enum class PrimitiveKind { Triangles, Lines };

// Optional arrays may be empty; when present they have one entry per vertex.
struct SurfaceArrays {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    // Linear factors, as .glb files define them: the chunk mesher keeps face
    // light and occlusion here, which must scale light as they are.
    std::vector<glm::vec4> colors;
    // Or the vertices already as the GPU reads them, with the four arrays
    // above left empty: a third smaller, for meshes kept only to be joined.
    std::vector<PackedVertex> packed;
    std::vector<uint32_t> indices;  // empty: vertices taken in order
    PrimitiveKind primitive = PrimitiveKind::Triangles;

    size_t vertex_count() const { return packed.empty() ? vertices.size() : packed.size(); }
};

// A run of a surface's indices with bounds of its own: a mesh joined from
// many pieces keeps one part a piece, so the renderer culls the pieces one by
// one and still issues the visible ones as one draw.
struct MeshPart {
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    Aabb aabb;
};
inline constexpr int MAX_MESH_PARTS = 32;  // parts culled one by one; a surface with more is culled whole

struct MeshSurface {
    SurfaceArrays arrays;  // empty once a mesh that keeps no CPU copy is uploaded
    std::shared_ptr<Material> material;
    Aabb aabb;
    std::string name;
    int64_t primitives = 0;  // triangles (or lines), counted when the arrays came in
    std::vector<MeshPart> parts;  // empty: the surface is one piece
};

class Mesh {
public:
    Mesh() = default;
    // Returns the surface index, or -1 when the arrays are inconsistent (an
    // index past the end, or a per-vertex array of the wrong length).
    int add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material = nullptr, std::string name = {});
    bool set_surface_arrays(int surface, SurfaceArrays arrays);
    void set_surface_material(int surface, std::shared_ptr<Material> material);
    // Splits an indexed surface into parts; false (and no parts) when a run
    // leaves the indices or there are more than MAX_MESH_PARTS.
    bool set_surface_parts(int surface, std::vector<MeshPart> parts);
    void clear();

    int surface_count() const { return int(_surfaces.size()); }
    const MeshSurface& surface(int i) const { return _surfaces[size_t(i)]; }
    std::shared_ptr<Material> surface_material(int i) const;
    Aabb aabb() const;
    uint64_t version() const { return _version; }
    // Number of triangles (or lines) over all surfaces.
    int64_t primitive_count() const;

    static bool arrays_valid(const SurfaceArrays& a);

    // A mesh that only the GPU draws may let its arrays go once they are
    // uploaded: the GL backend's copy is then the only one, where two stood
    // before. Bounds and counts stay. Off by default: props read theirs.
    void set_gpu_only(bool on) { _gpu_only = on; }
    bool gpu_only() const { return _gpu_only; }
    // The GL backend calls it after the upload of this version; it frees the
    // arrays of a GPU-only mesh and does nothing to any other.
    void uploaded() const;

private:
    // Mutable for uploaded(): freeing the CPU copy changes nothing anyone
    // who holds the mesh as const can still see (bounds, counts, version).
    mutable std::vector<MeshSurface> _surfaces;
    uint64_t _version = 1;
    bool _gpu_only = false;
};

}  // namespace engine
