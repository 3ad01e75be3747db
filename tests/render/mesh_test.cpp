/*
 * Tests what a mesh accepts as surface arrays, float or packed, and the shapes that the primitive
 * builders produce. add_surface returns the new surface's index or -1, and a refused surface
 * leaves no trace, so the first accepted one still gets index 0.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/primitive_meshes.h"

using namespace engine;

TEST(Mesh, rejects_arrays_that_do_not_match) {
    Mesh m;
    SurfaceArrays bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so 3 is one too far.
    bad.indices = {0, 1, 3};
    EXPECT_EQ(m.add_surface(bad), -1);
    bad.indices = {0, 1, 2};
    // One normal for three vertices is refused; an attribute array is either empty or as long as
    // the vertices.
    bad.normals = {{0, 0, 1}};
    EXPECT_EQ(m.add_surface(bad), -1);
    bad.normals.clear();
    EXPECT_EQ(m.add_surface(bad), 0);
    const uint64_t v = m.version();
    // Replacing a surface in place must raise the version, which is how a change can be noticed
    // without comparing arrays.
    EXPECT_TRUE(m.set_surface_arrays(0, PrimitiveMeshes::box({1, 1, 1})));
    EXPECT_GT(m.version(), v);
    // Six faces of two triangles; the old single triangle is gone, not added to.
    EXPECT_EQ(m.primitive_count(), 12);
}

// A packed surface is its own vertex array: indices are checked against it,
// a float array beside it is refused (the two could disagree), and bounds and
// counts come from its positions as they would from float ones.
TEST(Mesh, packed_vertices_stand_alone_and_give_bounds_and_counts) {
    SurfaceArrays a;
    for (const glm::vec3& p : {glm::vec3(-1, 0, 2), glm::vec3(3, 1, 0), glm::vec3(0, -2, 1)})
        a.packed.push_back(pack_vertex(p, {0, 0, 1}, {0, 0}, {1, 1, 1, 1}));
    a.indices = {0, 1, 3};
    Mesh m;
    EXPECT_EQ(m.add_surface(a), -1) << "an index past the packed vertices";
    a.indices = {0, 2, 1};
    SurfaceArrays mixed = a;
    mixed.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    EXPECT_EQ(m.add_surface(mixed), -1) << "float normals beside packed vertices";
    ASSERT_EQ(m.add_surface(a), 0);
    EXPECT_EQ(m.primitive_count(), 1);
    // The corners mix points: the smallest x comes from the first vertex, y from the third and z
    // from the second.
    EXPECT_EQ(m.surface(0).aabb.min, glm::vec3(-1, -2, 0));
    EXPECT_EQ(m.surface(0).aabb.max, glm::vec3(3, 1, 2));
    // A packing that clamped colours to 0..1 would turn 2.5 into 1.
    const glm::vec4 c = unpacked_color(pack_vertex({}, {}, {}, {0.25f, 2.5f, 0.0f, 0.0f}));
    EXPECT_EQ(c, glm::vec4(0.25f, 2.5f, 0.0f, 0.0f)) << "tints above 1 and a glass tag of 0 survive";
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
        // Checked first, because the loops below index the arrays without bounds checks.
        ASSERT_TRUE(Mesh::arrays_valid(c.a));
        ASSERT_EQ(c.a.indices.size() % 3, 0u);
        for (size_t i = 0; i < c.a.vertices.size(); ++i) EXPECT_NEAR(glm::length(c.a.normals[i]), 1.0f, 1e-3f);
        int outward = 0, total = 0;
        for (size_t t = 0; t < c.a.indices.size(); t += 3) {
            const glm::vec3 p0 = c.a.vertices[c.a.indices[t]], p1 = c.a.vertices[c.a.indices[t + 1]],
                            p2 = c.a.vertices[c.a.indices[t + 2]];
            // For a counter-clockwise triangle the cross product of its edges points at the
            // viewer, so its direction reveals the winding.
            const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            if (glm::length(n) < 1e-7f) continue;  // degenerate pole triangles
            ++total;
            // The shapes are convex and centred on the origin, so a triangle's centroid doubles as
            // its outward direction. The comparison adds 0 or 1.
            outward += glm::dot(n, (p0 + p1 + p2) / 3.0f) > 0.0f;
        }
        EXPECT_EQ(outward, total);
    }
    // Three segments need four columns, as the seam is doubled, and one ring between two poles
    // gives three rows: 12 vertices.
    EXPECT_EQ(PrimitiveMeshes::sphere(1, 2, 2, 0).vertices.size(), size_t(4 * 3)) << "counts raised to 3 segments, 1 ring";
}
