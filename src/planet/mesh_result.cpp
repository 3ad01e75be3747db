/*
 * Sizes and empties the arrays of a chunk mesh. clear keeps the memory, and the byte counts and
 * room checks let a pool judge whether a used result suits the next chunk.
 */
#include "planet/mesh_result.h"

namespace {

// Bytes per quad of each surface: four vertices (position, normal, atlas
// coordinates, colour) and six indices; solid and glass quads add six
// collision points.
constexpr size_t VERTEX_BYTES = sizeof(glm::vec3) * 2 + sizeof(glm::vec2) + sizeof(glm::vec4);
// With packed floats a vertex takes 48 bytes, so a quad takes 4 * 48 + 24 = 216, and its collision
// points 72.
constexpr size_t QUAD_BYTES = 4 * VERTEX_BYTES + 6 * sizeof(int32_t);
constexpr size_t COLLISION_QUAD_BYTES = 6 * sizeof(glm::vec3);

template <class T>
size_t bytes(const std::vector<T>& a) {
    // Capacity rather than size, so a cleared result still reports the memory it holds.
    return a.capacity() * sizeof(T);
}

}  // namespace

void MeshSurface::clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

void MeshSurface::reserve_quads(size_t quads) {
    positions.reserve(quads * 4);
    normals.reserve(quads * 4);
    uvs.reserve(quads * 4);
    colors.reserve(quads * 4);
    indices.reserve(quads * 6);
}

size_t MeshSurface::capacity_bytes() const {
    return bytes(positions) + bytes(normals) + bytes(uvs) + bytes(colors) + bytes(indices);
}

bool MeshSurface::has_room_for_quads(size_t quads) const {
    const size_t n = quads * 4;
    return positions.capacity() >= n && normals.capacity() >= n && uvs.capacity() >= n && colors.capacity() >= n &&
           indices.capacity() >= quads * 6;
}

void MeshResult::clear() {
    solid.clear();
    water.clear();
    faces.clear();
}

size_t MeshResult::capacity_bytes() const { return solid.capacity_bytes() + water.capacity_bytes() + bytes(faces); }

size_t MeshResult::bytes_for(const MeshCounts& counts) {
    // Glass is already among the translucent quads; it is added again only for its collision
    // points. Water costs 216 bytes a quad, solid and glass 288.
    return (counts.solid + counts.translucent) * QUAD_BYTES + (counts.solid + counts.glass) * COLLISION_QUAD_BYTES;
}

// Checked array by array, since a large enough total can still hide one array that is too short.
bool MeshResult::has_room_for(const MeshCounts& k) const {
    return solid.has_room_for_quads(k.solid) && water.has_room_for_quads(k.translucent) &&
           faces.capacity() >= (k.solid + k.glass) * 6;
}
