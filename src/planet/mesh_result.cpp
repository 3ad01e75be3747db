#include "planet/mesh_result.h"

void MeshResult::clear() {
    v.clear();
    n.clear();
    uv.clear();
    c.clear();
    i.clear();
    wv.clear();
    wn.clear();
    wuv.clear();
    wc.clear();
    wi.clear();
    faces.clear();
}

namespace {

// Bytes per quad of each surface: four vertices (position, normal, atlas
// coordinates, colour) and six indices; solid and glass quads add six
// collision points.
constexpr size_t VERTEX_BYTES = sizeof(glm::vec3) * 2 + sizeof(glm::vec2) + sizeof(glm::vec4);
constexpr size_t QUAD_BYTES = 4 * VERTEX_BYTES + 6 * sizeof(int32_t);
constexpr size_t COLLISION_QUAD_BYTES = 6 * sizeof(glm::vec3);

template <class T>
size_t bytes(const std::vector<T>& a) {
    return a.capacity() * sizeof(T);
}

}  // namespace

size_t MeshResult::capacity_bytes() const {
    return bytes(v) + bytes(n) + bytes(uv) + bytes(c) + bytes(i) + bytes(wv) + bytes(wn) + bytes(wuv) + bytes(wc) +
           bytes(wi) + bytes(faces);
}

size_t MeshResult::bytes_for(const MeshCounts& counts) {
    return (counts.solid + counts.translucent) * QUAD_BYTES + (counts.solid + counts.glass) * COLLISION_QUAD_BYTES;
}

bool MeshResult::has_room_for(const MeshCounts& k) const {
    const size_t sv = k.solid * 4, tv = k.translucent * 4;
    return v.capacity() >= sv && n.capacity() >= sv && uv.capacity() >= sv && c.capacity() >= sv &&
           i.capacity() >= k.solid * 6 && wv.capacity() >= tv && wn.capacity() >= tv && wuv.capacity() >= tv &&
           wc.capacity() >= tv && wi.capacity() >= k.translucent * 6 && faces.capacity() >= (k.solid + k.glass) * 6;
}
