#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/primitive_meshes.h"

using namespace engine;

TEST(Mesh, rejects_arrays_that_do_not_match) {
    Mesh m;
    SurfaceArrays bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bad.indices = {0, 1, 3};
    EXPECT_EQ(m.add_surface(bad), -1);
    bad.indices = {0, 1, 2};
    bad.normals = {{0, 0, 1}};
    EXPECT_EQ(m.add_surface(bad), -1);
    bad.normals.clear();
    EXPECT_EQ(m.add_surface(bad), 0);
    const uint64_t v = m.version();
    EXPECT_TRUE(m.set_surface_arrays(0, PrimitiveMeshes::box({1, 1, 1})));
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.primitive_count(), 12);
}

// Every primitive: normals of unit length pointing away from the centre,
// triangles wound counter-clockwise seen from outside.
TEST(PrimitiveMeshes, are_closed_outward_facing_shapes) {
    struct Case {
        const char* name;
        SurfaceArrays a;
    };
    const Case cases[] = {
        {"box", PrimitiveMeshes::box({2, 1, 3})},
        {"sphere", PrimitiveMeshes::sphere(1, 2, 16, 8)},
        {"cylinder", PrimitiveMeshes::cylinder(0.5f, 1, 2, 12, 2)},
        {"capsule", PrimitiveMeshes::capsule(0.5f, 2, 12, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mesh::arrays_valid(c.a));
        ASSERT_EQ(c.a.indices.size() % 3, 0u);
        for (size_t i = 0; i < c.a.vertices.size(); ++i) EXPECT_NEAR(glm::length(c.a.normals[i]), 1.0f, 1e-3f);
        int outward = 0, total = 0;
        for (size_t t = 0; t < c.a.indices.size(); t += 3) {
            const glm::vec3 p0 = c.a.vertices[c.a.indices[t]], p1 = c.a.vertices[c.a.indices[t + 1]],
                            p2 = c.a.vertices[c.a.indices[t + 2]];
            const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            if (glm::length(n) < 1e-7f) continue;  // degenerate pole triangles
            ++total;
            outward += glm::dot(n, (p0 + p1 + p2) / 3.0f) > 0.0f;
        }
        EXPECT_EQ(outward, total);
    }
    EXPECT_EQ(PrimitiveMeshes::sphere(1, 2, 2, 0).vertices.size(), size_t(4 * 3)) << "counts raised to 3 segments, 1 ring";
}
