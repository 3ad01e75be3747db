// The index the grid pass finds its neighbours with must find exactly the
// points a search of every point finds: on cube borders, at negative
// coordinates, at the radius itself, and far from the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "machines/near_index.h"

// Compares the index with a plain loop over 400 points. The index is built with 2.0, and three of
// the four cases search with a larger radius, so a search has to work beyond that size as well.
TEST(NearIndex, finds_what_a_search_of_every_point_finds) {
    struct Case {
        const char* what;
        glm::dvec3 centre;
        double spread, radius;
    } cases[] = {
        {"a field around the origin", {0, 0, 0}, 6.0, 1.3},
        {"on the planet's shell", {0, 3000, 0}, 30.0, 2.2},
        {"negative corner", {-2000.5, -3000.25, -7.0}, 10.0, 8.0},
        {"a radius wider than the index's", {5, 5, 5}, 20.0, 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixed seed gives the same points on every run, so a failure can be repeated.
        engine::Rng rng(17);
        std::vector<glm::dvec3> pts;
        NearIndex index(2.0);
        for (int k = 0; k < 400; ++k) {
            pts.push_back(c.centre + glm::dvec3(rng.randf_range(-c.spread, c.spread), rng.randf_range(-c.spread, c.spread),
                                                rng.randf_range(-c.spread, c.spread)));
            index.add(k, pts.back());
        }
        for (int q = 0; q < 60; ++q) {
            // Takes every fifth point, from 0 to 295, as a centre. A centre is itself a stored
            // point at distance 0, so want holds at least that one.
            const glm::dvec3& p = pts[size_t(q * 5)];
            std::vector<int> want, got;
            for (int k = 0; k < int(pts.size()); ++k)
                if (glm::length(pts[size_t(k)] - p) <= c.radius) want.push_back(k);
            index.near(p, c.radius, [&got](int id) {
                got.push_back(id);
                return true;
            });
            // The index may report hits in any order, while want is built in rising order. That
            // order also makes want.front() the lowest id.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
            EXPECT_EQ(index.lowest_near(p, c.radius), want.empty() ? -1 : want.front());
        }
    }
}

// The point lies exactly 2 m from the origin: a radius of 2.0 finds it and 1.999 does not. A NaN
// centre or a negative radius gives no hit.
TEST(NearIndex, a_point_exactly_at_the_radius_counts_and_nonsense_finds_nothing) {
    NearIndex index(1.0);
    index.add(1, {2.0, 0.0, 0.0});
    index.add(2, {std::nan(""), 0.0, 0.0});  // never stored
    EXPECT_TRUE(index.any_near({0.0, 0.0, 0.0}, 2.0));
    EXPECT_FALSE(index.any_near({0.0, 0.0, 0.0}, 1.999));
    EXPECT_FALSE(index.any_near({std::nan(""), 0.0, 0.0}, 5.0));
    EXPECT_FALSE(index.any_near({0.0, 0.0, 0.0}, -1.0));
    EXPECT_EQ(index.lowest_near({2.0, 0.0, 0.0}, 100.0), 1);
}
