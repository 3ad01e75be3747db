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

TEST(LandClaims, owner_at_takes_safes_then_landed_ships_and_honours_only) {
    const SafeSpot s;
    LandClaims claims;
    claims.set_safe(1, {s.at, s.east, 0});  // nobody's safe (offline, town): claims nothing
    EXPECT_EQ(claims.owner_at(s.at, 0), 0);
    claims.set_safe(2, {s.at, s.east, 42});
    const glm::dvec3 near = s.at + s.east * 24.0;
    const glm::dvec3 far = s.at + s.east * 26.0;
    EXPECT_EQ(claims.owner_at(near, 0), 42);
    EXPECT_EQ(claims.owner_at(far, 0), 0);
    EXPECT_EQ(claims.owner_at(near, 7), 0);
    EXPECT_EQ(claims.owner_at(near, 42), 42);
    // A ship further on claims its own square.
    const std::vector<ClaimAnchor> ships = {{s.at + s.east * 60.0, s.east, 9}};
    EXPECT_EQ(claims.owner_at(far + s.east * 20.0, 0, ships), 9);
    EXPECT_EQ(claims.owner_at(far + s.east * 20.0, 0), 0);
    // Removed and moved safes.
    claims.set_safe(2, {s.at + s.east * 100.0, s.east, 42});
    EXPECT_EQ(claims.owner_at(near, 0), 0);
    claims.remove_safe(2);
    claims.remove_safe(99);
    EXPECT_EQ(claims.safe_count(), 1);
    EXPECT_EQ(claims.owner_at(s.at + s.east * 100.0, 0), 0);
}

TEST(LandClaims, the_first_safe_placed_wins_an_overlap) {
    const SafeSpot s;
    LandClaims claims;
    claims.set_safe(10, {s.at, s.east, 5});
    claims.set_safe(11, {s.at + s.east * 10.0, s.east, 6});
    claims.set_safe(12, {s.at + s.east * 20.0, s.east, 7});
    EXPECT_EQ(claims.owner_at(s.at + s.east * 12.0, 0), 5);
    claims.remove_safe(10);
    EXPECT_EQ(claims.owner_at(s.at + s.east * 12.0, 0), 6);
    EXPECT_EQ(claims.owner_at(s.at + s.east * 12.0, 7), 7);
}
