#include "planet/land_claims.h"

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "planet/geom.h"

namespace {

// A safe on the ground of face 4, its own east axis turned away from the
// face's i axis, so the square is tested along the safe's axes.
struct SafeSpot {
    glm::dvec3 at = Geom::direction(4, 2000.5, 2100.5) * 3001.0;
    glm::dvec3 up = glm::normalize(at);
    glm::dvec3 east = glm::normalize(glm::cross(glm::normalize(glm::dvec3(0.3, 1.0, 0.0)), up));
    glm::dvec3 side = glm::cross(up, east);
};

}  // namespace

TEST(LandClaims, the_square_follows_the_anchor_own_axes) {
    const SafeSpot s;
    struct Case {
        double east_m, side_m;
        bool inside;
    };
    const Case cases[] = {{24.0, 0.0, true},  {26.0, 0.0, false}, {-24.9, 24.9, true}, {0.0, -25.5, false},
                          {24.99, 24.99, true}, {17.0, 17.0, true}, {30.0, 2.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.east_m << " east, " << c.side_m << " side");
        // Height above the anchor does not matter: only the tangent part counts.
        const glm::dvec3 pos = s.at + s.east * c.east_m + s.side * c.side_m + s.up * 3.0;
        EXPECT_EQ(LandClaims::in_square(pos, s.at, s.east, LandClaims::HALF_SIDE), c.inside);
    }
    // A hint along up has no tangent part: no square at all.
    EXPECT_FALSE(LandClaims::in_square(s.at, s.at, s.up * 5.0, LandClaims::HALF_SIDE));
}

TEST(LandClaims, the_first_claiming_anchor_wins_and_only_filters_by_account) {
    const SafeSpot s;
    struct Case {
        const char* what;
        double east_m;
        int64_t only, want;
    };
    // Anchors 10 m apart along the same east axis; the first is nobody's.
    const std::vector<ClaimAnchor> anchors = {
        {s.at, s.east, 0}, {s.at, s.east, 5}, {s.at + s.east * 10.0, s.east, 6}, {s.at + s.east * 20.0, s.east, 7}};
    const Case cases[] = {
        {"overlap of three", 12.0, 0, 5},        {"only the second's", 12.0, 6, 6}, {"past the first", 30.0, 0, 6},
        {"24 m past the last", 44.0, 0, 7},      {"26 m past the last", 46.0, 0, 0}, {"account without claims", 0.0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LandClaims::owner_at(s.at + s.east * c.east_m, c.only, anchors), c.want);
    }
    EXPECT_EQ(LandClaims::owner_at(s.at, 0, {}), 0);
    // Height does not matter, only the tangent part; the corner belongs inside.
    EXPECT_EQ(LandClaims::owner_at(s.at + s.up * 40.0 + s.east * 2.0, 0, anchors), 5);
    EXPECT_EQ(LandClaims::owner_at(s.at - s.east * 24.99 + s.side * 24.99, 0, anchors), 5);
}
