#pragma once
// Triangles, cylinders and cones gathered into one indexed surface: what the
// cave dressing and the beetle are made of. A cylinder or cone shares the
// vertices of its rings, so a chunk of old tunnels stays a few megabytes
// lighter; normals are made from the triangles at the end, smooth where
// triangles share a vertex and flat where they do not. Positions are in the
// builder's own frame (the dressing's: relative to its chunk's origin);
// colours are given in sRGB and stored linear, as the mesh arrays want them.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

class CaveShapes {
public:
    // with_uvs: the surface samples a texture (the webs); the others keep no uvs.
    explicit CaveShapes(bool with_uvs = false) : _with_uvs(with_uvs) {}
    // Builds into the arrays of an earlier surface, emptied, keeping their room.
    CaveShapes(engine::SurfaceArrays recycled, bool with_uvs);

    void triangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::vec3& srgb,
                  glm::vec2 ua = {0, 0}, glm::vec2 ub = {0, 0}, glm::vec2 uc = {0, 0});
    // Open at the foot; ex and ez are used as given, so a stretched frame
    // gives an elliptic section.
    void cylinder(const glm::dvec3& foot, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez,
                  double r0, double r1, double height, int segments, const glm::vec3& srgb);
    // The base disc in the colour times 0.7.
    void cone(const glm::dvec3& base, const glm::dvec3& axis, const glm::dvec3& ex, const glm::dvec3& ez, double r,
              double height, int segments, const glm::vec3& srgb);

    bool empty() const { return _arrays.indices.empty(); }
    size_t triangle_count() const { return _arrays.indices.size() / 3; }
    // Room for this many vertices and triangles more, to spare the arrays' regrowth.
    void reserve(size_t vertices, size_t triangles);
    // The arrays with their normals (empty arrays when nothing was added).
    engine::SurfaceArrays finish() &&;

    glm::dvec3 origin{0.0};  // subtracted from every position

private:
    uint32_t vertex(const glm::dvec3& p, const glm::vec4& linear, glm::vec2 uv = {0, 0});
    const glm::vec4& linear_of(const glm::vec3& srgb);
    void tri(uint32_t a, uint32_t b, uint32_t c) { _arrays.indices.insert(_arrays.indices.end(), {a, b, c}); }

    engine::SurfaceArrays _arrays;
    bool _with_uvs;
    glm::vec3 _last_srgb{-1.0f};
    glm::vec4 _last_linear{0.0f};
};
