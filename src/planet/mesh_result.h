#pragma once
// What a mesh task hands back to the main thread: the arrays of the chunk's
// two surfaces and its collision triangles, positions relative to the chunk
// node's origin. Plain arrays, owned, no pointers into the live world.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "planet/chunk_key.h"

// Visible faces of a chunk, counted before any is emitted: quads of the
// solid surface, of the water-and-glass surface, and of glass among those.
struct MeshCounts {
    size_t solid = 0;
    size_t translucent = 0;
    size_t glass = 0;
};

struct MeshResult {
    ChunkKey key;

    // The solid surface (every block but water and glass, leaves included):
    // positions, normals, atlas coordinates, vertex colours (grey light times
    // occlusion; alpha is the surface tag) and triangle indices.
    std::vector<glm::vec3> v;
    std::vector<glm::vec3> n;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> c;
    std::vector<int32_t> i;

    // The water-and-glass surface, in the same form.
    std::vector<glm::vec3> wv;
    std::vector<glm::vec3> wn;
    std::vector<glm::vec2> wuv;
    std::vector<glm::vec4> wc;
    std::vector<int32_t> wi;

    // Collision triangles, three points each: every solid triangle in the
    // order of `i`, then every glass triangle. Water has none.
    std::vector<glm::vec3> faces;

    bool empty() const { return v.empty() && wv.empty(); }
    // Empties every array, keeping its memory for the next chunk.
    void clear();
    // Bytes the arrays hold room for, and the bytes `counts` fill of them;
    // whether every array has room for `counts` without growing.
    size_t capacity_bytes() const;
    static size_t bytes_for(const MeshCounts& counts);
    bool has_room_for(const MeshCounts& counts) const;
};
