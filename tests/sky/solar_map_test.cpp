/*
 * Checks the map of the six planets as plain functions of indices and positions. Positions are
 * relative to the active planet, whose centre is the origin, so the second index given to
 * position_of sets the frame. On top of that come the choice of a target, the cycling through
 * targets and the capture of a ship that gets near another planet.
 */
#include "sky/solar_map.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

TEST(SolarMap, orbit_distances_from_terra) {
    struct Row {
        int i;
        double km;
    };
    for (const Row& r : {Row{1, 49.5}, Row{2, 64.7}, Row{4, 67.6}, Row{3, 94.8}, Row{5, 105.4}})
        EXPECT_NEAR(glm::length(SolarMap::position_of(r.i, 0)) / 1000.0, r.km, 0.05) << r.i;
    // The same planet 2 that lies 64.7 km from planet 0 is 13.2 km from planet 4.
    EXPECT_NEAR(glm::length(SolarMap::position_of(2, 4)) / 1000.0, 13.2, 0.05);
    EXPECT_EQ(SolarMap::position_of(3, 3), glm::dvec3(0.0));
}

TEST(SolarMap, targets_and_cycling) {
    const glm::dvec3 on_terra(0, 3000, 0);
    EXPECT_EQ(SolarMap::target_index(-1, 0, on_terra), 1);
    // With nothing selected the target is found from the position, so without one there is none. A
    // selected planet, as in the next line, needs no position.
    EXPECT_EQ(SolarMap::target_index(-1, 0, std::nullopt), -1);
    EXPECT_EQ(SolarMap::target_index(4, 0, std::nullopt), 4);
    EXPECT_EQ(SolarMap::target_index(0, 0, on_terra), 1);  // the active planet is never the target
    struct Row {
        int active;
        std::vector<int> visits;
    };
    // Cycling starts after the active planet, wraps from 5 to 0 and steps over the active one:
    // with 3 active, 2 is followed by 4.
    for (const Row& r : {Row{0, {1, 2, 3, 4, 5, 1}}, Row{3, {4, 5, 0, 1, 2, 4}}}) {
        int sel = -1;
        for (int want : r.visits) {
            sel = SolarMap::cycle_target(sel, r.active);
            EXPECT_EQ(sel, want) << r.active;
        }
    }
    const TargetInfo t = SolarMap::target_info(-1, 0, on_terra);
    EXPECT_EQ(t.index, 1);
    EXPECT_EQ(t.name, "Арида");
    EXPECT_NEAR(t.dist, glm::length(SolarMap::position_of(1, 0) - on_terra), 1e-6);
    EXPECT_TRUE(SolarMap::target_info(-1, 0, std::nullopt).empty());
    // Standing at the target's very centre gives no info either, as the distance is 0.
    EXPECT_TRUE(SolarMap::target_info(1, 0, SolarMap::position_of(1, 0)).empty());
    EXPECT_EQ(SolarMap::discovered_list(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(SolarMap::is_discovered(6));
    EXPECT_FALSE(SolarMap::is_discovered(-1));
}

TEST(SolarMap, capture_by_any_planet_puts_the_ship_over_its_spot) {
    const glm::dvec3 arida = SolarMap::position_of(1, 0);
    // The capture distance lies between 5599 and 5601 m from the planet's centre.
    EXPECT_EQ(SolarMap::capture_index(0, arida + glm::dvec3(0, 5599, 0)), 1);
    EXPECT_EQ(SolarMap::capture_index(0, arida + glm::dvec3(0, 5601, 0)), -1);
    EXPECT_EQ(SolarMap::capture_index(0, glm::dvec3(0, 100, 0)), -1);  // the active planet never captures
    // From 5000 m the ship lands about 2000 m over a spot 3000 m out.
    const glm::dvec3 spot = glm::normalize(glm::dvec3(0.3, 1, 0.2)) * 3001.0;
    const CapturePlacement c = SolarMap::place_captured(glm::dvec3(5000, 0, 0), spot, glm::dvec3(300, 0, 0));
    EXPECT_TRUE(c.has_spot);
    // 1999 over a spot at 3001 makes 5000: the ship is turned to the spot's direction and keeps
    // its distance from the centre. Its speed of 300 becomes 90, straight down.
    EXPECT_NEAR(glm::length(c.position) - glm::length(spot), 1999.0, 1e-6);
    EXPECT_NEAR(glm::dot(glm::normalize(c.position), glm::normalize(spot)), 1.0, 1e-12);
    EXPECT_NEAR(glm::length(c.velocity), 90.0, 1e-9);
    EXPECT_NEAR(glm::dot(glm::normalize(c.velocity), -glm::normalize(c.position)), 1.0, 1e-12);
    // A zero spot means no landing place: the ship stays where it is.
    const CapturePlacement none = SolarMap::place_captured(glm::dvec3(5000, 0, 0), glm::dvec3(0.0), glm::dvec3(20, 0, 0));
    EXPECT_FALSE(none.has_spot);
    EXPECT_EQ(none.position, glm::dvec3(5000, 0, 0));
    EXPECT_NEAR(glm::length(none.velocity), 20.0, 1e-9);
}
