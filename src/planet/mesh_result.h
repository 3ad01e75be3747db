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

// One surface of a chunk: per vertex a position, a normal, atlas coordinates
// and a colour (grey light times occlusion; alpha is the surface tag), and
// the triangle indices into them. Every quad adds four vertices and six
// indices.
struct MeshSurface {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<int32_t> indices;

    bool empty() const { return positions.empty(); }
    void clear();
    void reserve_quads(size_t quads);
    size_t capacity_bytes() const;
    bool has_room_for_quads(size_t quads) const;
};

struct MeshResult {
    ChunkKey key;

    // Every block but water and glass, leaves included.
    MeshSurface solid;
    // Water and glass.
    MeshSurface water;

    // Collision triangles, three points each: every solid triangle in the
    // order of the solid indices, then every glass triangle. Water has none.
    std::vector<glm::vec3> faces;

    bool empty() const { return solid.empty() && water.empty(); }
    // Empties every array, keeping its memory for the next chunk.
    void clear();
    // Bytes the arrays hold room for, and the bytes `counts` fill of them;
    // whether every array has room for `counts` without growing.
    size_t capacity_bytes() const;
    static size_t bytes_for(const MeshCounts& counts);
    bool has_room_for(const MeshCounts& counts) const;
};
