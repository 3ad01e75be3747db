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
    std::vector<uint32_t> indices;  // empty: vertices taken in order
    PrimitiveKind primitive = PrimitiveKind::Triangles;
};

struct MeshSurface {
    SurfaceArrays arrays;
    std::shared_ptr<Material> material;
    Aabb aabb;
    std::string name;
};

class Mesh {
public:
    Mesh() = default;
    // Returns the surface index, or -1 when the arrays are inconsistent (an
    // index past the end, or a per-vertex array of the wrong length).
    int add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material = nullptr, std::string name = {});
    bool set_surface_arrays(int surface, SurfaceArrays arrays);
    void set_surface_material(int surface, std::shared_ptr<Material> material);
    void clear();

    int surface_count() const { return int(_surfaces.size()); }
    const MeshSurface& surface(int i) const { return _surfaces[size_t(i)]; }
    std::shared_ptr<Material> surface_material(int i) const;
    Aabb aabb() const;
    uint64_t version() const { return _version; }
    // Number of triangles (or lines) over all surfaces.
    int64_t primitive_count() const;

    static bool arrays_valid(const SurfaceArrays& a);

private:
    std::vector<MeshSurface> _surfaces;
    uint64_t _version = 1;
};

}  // namespace engine
