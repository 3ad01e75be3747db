// Ruin sites from the terrain, the nearest ruins within a distance, the
// radiation of placed ruins, and the spawn zone's way out.
#include "creatures/ruin_lookup.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/safe_spawn.h"
#include "planet/geom.h"

namespace {

const glm::dvec3 FROM = Geom::direction(4, 2000.5, 2000.5) * 3001.0;

// The sites of a flat planet at layer 70 with its sea at 40.
RuinLookup flat(int layer = 70, int sea = 40) {
    return RuinLookup([layer](int, int, int) { return layer; }, sea, 1337);
}

}  // namespace

TEST(RuinLookup, sites_need_dry_level_ground) {
    struct Case {
        const char* what;
        RuinLookup lookup;
        bool sites;
    };
    const Case cases[] = {
        {"flat dry land", flat(), true},
        {"land just three layers above the sea", flat(43, 40), false},
        {"land above layer 104", flat(105, 40), false},
        {"hills of six layers", RuinLookup([](int, int i, int) { return 70 + (i / 8) % 2 * 6; }, 40, 1337), false},
        {"hills of five layers", RuinLookup([](int, int i, int) { return 70 + (i / 8) % 2 * 5; }, 40, 1337), true},
    };
    for (const Case& c : cases) {
        int n = 0;
        for (int ci = 100; ci < 140; ++ci)
            for (int cj = 100; cj < 140; ++cj) n += c.lookup.site_of({4, ci, cj}).has_value();
        // About one chunk in twenty.
        if (c.sites) {
            EXPECT_GT(n, 40) << c.what;
            EXPECT_LT(n, 130) << c.what;
        } else {
            EXPECT_EQ(n, 0) << c.what;
        }
    }
}

TEST(RuinLookup, the_nearest_site_or_placed_ruin_wins) {
    const RuinLookup lookup = flat();
    const auto site = lookup.nearest_ruins(FROM, 400.0, {});
    ASSERT_TRUE(site);
    EXPECT_LT(site->dist, 400.0);
    EXPECT_NEAR(glm::length(site->pos), Geom::layer_radius(70) + 1.0, 1e-6);
    // Every other chunk site is at least as far.
    for (int ci = 110; ci < 140; ++ci)
        for (int cj = 110; cj < 140; ++cj)
            if (const auto p = lookup.site_of({4, ci, cj})) {
                EXPECT_GE(glm::length(*p - FROM), site->dist - 1e-9);
            }
    // A placed ruin farther than the site loses to it; a nearer one wins.
    const glm::dvec3 u = glm::normalize(FROM);
    const glm::dvec3 side = glm::normalize(glm::cross(u, glm::dvec3(0, 1, 0)));
    const auto a = lookup.nearest_ruins(FROM, 400.0, {FROM + side * (site->dist + 1.0)});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pos, site->pos);
    const auto b = lookup.nearest_ruins(FROM, 400.0, {FROM + side * 5.0});
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->dist, 5.0, 1e-9);
    // Nothing in range, or no range at all.
    EXPECT_FALSE(flat(30, 40).nearest_ruins(FROM, 400.0, {}));
    EXPECT_FALSE(lookup.nearest_ruins(FROM, 0.0, {FROM}));
}

TEST(RuinLookup, radiation_falls_to_nothing_at_75_m_and_adds_up) {
    const glm::dvec3 u = glm::normalize(FROM);
    const glm::dvec3 side = glm::normalize(glm::cross(u, glm::dvec3(0, 1, 0)));
    struct Case {
        const char* what;
        std::vector<glm::dvec3> ruins;
        double dose;
    };
    const Case cases[] = {
        {"no ruins", {}, 0.0},
        {"at a ruin's centre", {FROM}, 1.4},
        {"halfway out", {FROM + side * 37.5}, 0.7},
        {"at 75 m", {FROM + side * 75.0}, 0.0},
        {"beyond", {FROM + side * 200.0}, 0.0},
        {"two overlapping", {FROM, FROM + side * 37.5}, 2.1},
    };
    for (const Case& c : cases) EXPECT_NEAR(RuinLookup::radiation_at(FROM, c.ruins), c.dose, 1e-9) << c.what;
}

TEST(SafeSpawn, the_way_out_points_away_from_the_landing_point) {
    const glm::dvec3 centre = SafeSpawn::spawn_dir() * 3001.0;
    const glm::dvec3 u = glm::normalize(centre);
    // Offline there is no zone and no way out.
    EXPECT_EQ(SafeSpawn::out_of_safe_spawn(false, centre, u), glm::dvec3(0.0));
    // At the very centre: the reference axis crossed with the up.
    const glm::dvec3 ref = std::abs(u.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 out = SafeSpawn::out_of_safe_spawn(true, centre, u);
    EXPECT_NEAR(glm::length(out - glm::normalize(glm::cross(ref, u))), 0.0, 1e-9);
    // Off-centre it leads away, in the tangent plane.
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 p = centre + east * 20.0;
    const glm::dvec3 pu = glm::normalize(p);
    const glm::dvec3 away = SafeSpawn::out_of_safe_spawn(true, p, pu);
    EXPECT_NEAR(glm::dot(away, pu), 0.0, 1e-9);
    EXPECT_GT(glm::dot(away, east), 0.99);
}
