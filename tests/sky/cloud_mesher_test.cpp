#include "sky/cloud_mesher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

const CloudMesher& mesher() {
    static const CloudMesher m(1337);
    return m;
}

}  // namespace

TEST(CloudMesher, thresholds_and_step_ranges) {
    EXPECT_DOUBLE_EQ(CloudMesher::noise_threshold(0.0), 0.7);
    EXPECT_DOUBLE_EQ(CloudMesher::noise_threshold(1.0), 0.4);
    int fine_min = 99, fine_max = 0, coarse_min = 99, coarse_max = 0, clear = 0;
    for (int a = 0; a < 200; ++a) {
        for (int b = 0; b < 200; ++b) {
            const double i = 1000.0 + a * 13.0, j = 900.0 + b * 11.0;
            const int f = mesher().steps_at(4, i, j, 1.0, false);
            const int c = mesher().steps_at(4, i, j, 1.0, true);
            if (f == 0) {
                EXPECT_EQ(c, 0);
                ++clear;
                continue;
            }
            fine_min = std::min(fine_min, f);
            fine_max = std::max(fine_max, f);
            coarse_min = std::min(coarse_min, c);
            coarse_max = std::max(coarse_max, c);
            EXPECT_EQ(c % 2, 0);
        }
    }
    EXPECT_GT(clear, 0);
    EXPECT_GE(fine_min, 1);
    EXPECT_LE(fine_max, 17);
    EXPECT_GE(coarse_min, 2);
    EXPECT_LE(coarse_max, 16);
    EXPECT_DOUBLE_EQ(CloudMesher::shade(0.0), 0.74);
    EXPECT_DOUBLE_EQ(CloudMesher::shade(0.7 * 46.0), 1.0);
    // Cover 0 leaves most of the sky clear.
    int filled0 = 0;
    for (int a = 0; a < 100; ++a) filled0 += mesher().steps_at(4, 1000.0 + a * 37.0, 2000.0, 0.0, false) > 0;
    EXPECT_LT(filled0, 30);
}

TEST(CloudMesher, every_triangle_faces_along_its_normal) {
    const glm::dvec3 viewer = Geom::direction(4, 2176, 2176) * 3002.0;
    const CloudMeshData m = mesher().build(viewer, 0.6);
    ASSERT_GT(m.filled, 0);
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.positions.size(), m.colors.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t k = 0; k < m.indices.size(); k += 3) {
        const glm::vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]],
                        c = m.positions[m.indices[k + 2]];
        const glm::dvec3 n = glm::cross(glm::dvec3(b - a), glm::dvec3(c - a));
        // Counter-clockwise as seen from the side the normal points to.
        EXPECT_GT(glm::dot(n, glm::dvec3(m.normals[m.indices[k]])), 0.0) << k;
    }
    // Bottoms sit on the base shell and are shaded 0.78.
    bool bottom = false;
    for (size_t v = 0; v < m.positions.size(); ++v) {
        if (glm::dot(glm::dvec3(m.normals[v]), glm::normalize(glm::dvec3(m.positions[v]))) < -0.99) {
            bottom = true;
            EXPECT_NEAR(m.colors[v].x, 0.78f, 1e-6);
        }
    }
    EXPECT_TRUE(bottom);
}

TEST(CloudMesher, more_cover_more_cloud_and_none_beyond_the_far_ring) {
    const glm::dvec3 viewer = Geom::direction(4, 2176, 2176) * 3002.0;
    int last = -1;
    for (double cover : {0.3, 0.6, 1.0}) {
        const CloudMeshData m = mesher().build(viewer, cover);
        EXPECT_GT(m.filled, last) << cover;
        last = m.filled;
        for (const glm::vec3& p : m.positions) {
            const double ang = std::acos(std::min(1.0, glm::dot(glm::normalize(glm::dvec3(p)), glm::normalize(viewer))));
            EXPECT_LT(ang * 3300.0, CloudMesher::FAR_R + 60.0);
        }
    }
}

TEST(CloudMesher, no_gap_across_a_face_edge) {
    // A viewer near the +i edge of face 4: cells run on past the edge, so
    // clouds stand on both sides of it.
    const glm::dvec3 viewer = Geom::direction(4, 4340, 2176) * 3002.0;
    const CloudMeshData m = mesher().build(viewer, 1.0);
    int beyond = 0, within = 0;
    const glm::dvec3 edge_n = Geom::face_axes(4)[1];  // the i axis points across the edge
    for (const glm::vec3& p : m.positions) {
        const glm::dvec3 d = glm::normalize(glm::dvec3(p));
        // Past the edge of face 4 the i coordinate exceeds the face: its
        // direction leans further along +i than the edge's.
        if (glm::dot(d, edge_n) > glm::dot(Geom::direction(4, 4352, 2176), edge_n)) ++beyond;
        else ++within;
    }
    EXPECT_GT(beyond, 100);
    EXPECT_GT(within, 100);
}
