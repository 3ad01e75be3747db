#pragma once
// Arrays for the simple shapes, centred on the origin, with normals and uvs.
// Counts below 3 segments or 1 ring are raised to those minimums.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace engine {

class PrimitiveMeshes {
public:
    static SurfaceArrays box(const glm::vec3& size);
    static SurfaceArrays sphere(float radius, float height, int radial_segments, int rings);
    static SurfaceArrays cylinder(float top_radius, float bottom_radius, float height, int radial_segments, int rings);
    // Total height includes the two caps.
    static SurfaceArrays capsule(float radius, float height, int radial_segments, int rings);
    // Lying in the x-z plane, facing +y.
    static SurfaceArrays plane(const glm::vec2& size);
    // Standing in the x-y plane, facing +z.
    static SurfaceArrays quad(const glm::vec2& size, const glm::vec3& centre_offset = glm::vec3(0.0f));

    // One-surface mesh of the arrays.
    static std::shared_ptr<Mesh> make(SurfaceArrays arrays, std::shared_ptr<Material> material = nullptr);
};

}  // namespace engine
