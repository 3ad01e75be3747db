// The checks of mirrored rows at the World's boundary, at their edges.
#include "world/mirror_check.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

}  // namespace

// Planet indexes run from 0 to 5.
TEST(MirrorCheck, points_bases_cells_and_planets_at_their_edges) {
    EXPECT_TRUE(MirrorCheck::planet(0));
    EXPECT_TRUE(MirrorCheck::planet(5));
    EXPECT_FALSE(MirrorCheck::planet(6));
    EXPECT_FALSE(MirrorCheck::planet(99));
    EXPECT_FALSE(MirrorCheck::planet(-1));

    // A point must be finite and neither too near the centre nor too far out: 0.5 fails, 3000 and
    // 1e5 pass, 1e6 fails.
    const struct {
        glm::dvec3 p;
        bool ok;
    } points[] = {
        {{3000.0, 0.0, 0.0}, true},   {{0.0, 0.0, 1.0e5}, true},  {{0.0, 0.0, 1.0e6}, false},
        {{0.0, 0.5, 0.0}, false},     {{NaN, 0.0, 0.0}, false},   {{0.0, INF, 0.0}, false},
    };
    for (const auto& c : points) EXPECT_EQ(MirrorCheck::point(c.p), c.ok) << c.p.x << " " << c.p.y << " " << c.p.z;

    // The axes need not have unit length, but both must be long enough to normalise and must not
    // be parallel.
    const struct {
        glm::dvec3 x, y;
        bool ok;
    } bases[] = {
        {{2.0, 0.0, 0.0}, {0.0, 0.5, 0.0}, true},
        {{1e-5, 0.0, 0.0}, {0.0, 1.0, 0.0}, true},
        {{1e-7, 0.0, 0.0}, {0.0, 1.0, 0.0}, false},  // too short to normalise
        {{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, false},
        {{1.0, 0.0, 0.0}, {-3.0, 0.0, 0.0}, false},  // parallel: no third axis
        {{NaN, 0.0, 0.0}, {0.0, 1.0, 0.0}, false},
    };
    for (const auto& c : bases) {
        const std::optional<glm::dmat3> b = MirrorCheck::basis(c.x, c.y);
        // Stops the test on a mismatch, so a missing basis below is an expected refusal and is
        // skipped.
        ASSERT_EQ(b.has_value(), c.ok) << c.x.x << " " << c.y.x;
        if (!b) continue;
        // Inputs of length 2 and 0.5 must come back as unit axes, with the third at right angles
        // to the first.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::length((*b)[k]), 1.0, 1e-9);
        EXPECT_NEAR(glm::dot((*b)[2], (*b)[0]), 0.0, 1e-9);
    }

    // Valid cells have face 0 to 5, i and j 0 to 4351 and y 0 to 127. With none_ok, face -1 passes
    // whatever the other indexes are. The last face would become 1 if cut to 32 bits, so the range
    // must be checked on the 64-bit value.
    const struct {
        int64_t face, i, j, y;
        bool none_ok, ok;
    } cells[] = {
        {0, 0, 0, 0, false, true},         {5, 4351, 4351, 127, false, true}, {6, 0, 0, 0, false, false},
        {-1, 99, 99, 99, true, true},      {-1, 0, 0, 0, false, false},       {4, 4352, 0, 0, false, false},
        {4, 0, -1, 0, false, false},       {4, 0, 0, 128, false, false},      {(int64_t(1) << 32) + 1, 0, 0, 0, true, false},
    };
    for (const auto& c : cells)
        EXPECT_EQ(MirrorCheck::cell(c.face, c.i, c.j, c.y, c.none_ok), c.ok) << c.face << " " << c.i << " " << c.y;

    // Accepts whole numbers within the limits; 21.5, NaN and 101 each break one condition.
    EXPECT_TRUE(MirrorCheck::whole(21.0, 0.0, 100.0));
    EXPECT_FALSE(MirrorCheck::whole(21.5, 0.0, 100.0));
    EXPECT_FALSE(MirrorCheck::whole(NaN, 0.0, 100.0));
    EXPECT_FALSE(MirrorCheck::whole(101.0, 0.0, 100.0));
}
