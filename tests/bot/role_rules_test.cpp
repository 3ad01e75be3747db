// The plain choices of the role steps: whom a friend greets, what food it
// spares, where a warrior patrols, and the bearings on the sphere.
#include "bot/role_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace {

// The planet's centre is the origin, so up at the town is +z and the x and y axes span its tangent
// plane.
const glm::dvec3 TOWN{0.0, 0.0, 3000.0};

// A flat offset in that plane, not a point on the sphere; over these few hundred metres the
// distances in the tables come out as plain differences.
glm::dvec3 at(double east, double north = 0.0) { return TOWN + glm::dvec3(east, north, 0.0); }

// Stands in for the lookup of bot names that newcomer() is handed, so the test fixes which
// nicknames count as bots.
bool bot_named(const std::string& n) { return n == "Сокол" || n == "Я-бот"; }

}  // namespace

TEST(RoleRules, the_friend_greets_the_first_real_player_near_the_town_or_near_itself) {
    const glm::dvec3 friend_at = at(150.0);
    struct Case {
        const char* what;
        std::vector<PeerRow> rows;
        std::map<std::string, double> greeted;
        int want;
    };
    // Either distance is enough. With the friend 150 m out, -100 is 100 m from the town and
    // passes, 190 is only 40 m from the friend and passes, and -130 is 130 m and 280 m away and
    // fails. Earlier greetings are looked up by name, not by peer id, and the result is the id of
    // the first row that fits, or -1.
    const std::vector<Case> cases = {
        {"the default nickname, a bot and an empty name are skipped",
         {{1, "Игрок", at(5)}, {2, "Сокол", at(5)}, {3, "", at(5)}, {4, "Аня", at(5)}}, {}, 4},
        {"a row without a place is skipped", {{1, "Аня", std::nullopt}, {2, "Боря", at(10)}}, {}, 2},
        {"100 m from the town but 250 m from the friend is greeted", {{7, "Аня", at(-100)}}, {}, 7},
        {"far from the town but within 50 m of the friend is greeted", {{7, "Аня", at(190)}}, {}, 7},
        {"far from both is not", {{7, "Аня", at(-130)}}, {}, -1},
        {"greeted 899 s ago is not greeted again", {{7, "Аня", at(5)}}, {{"Аня", 1000.0 - 899.0}}, -1},
        {"greeted 900 s ago is greeted again", {{7, "Аня", at(5)}}, {{"Аня", 1000.0 - 900.0}}, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoleRules::newcomer(c.rows, TOWN, friend_at, c.greeted, 1000.0, bot_named), c.want) << c.what;
}

TEST(RoleRules, spare_food_needs_six_food_points_and_follows_the_order) {
    struct Case {
        int points;
        std::map<ItemId, int> bag;
        ItemId want;
    };
    // Five points give nothing even with three apples in the bag; six is enough. A potato, raw or
    // cooked, goes before a mushroom, and a bed is no food however many points there are.
    const std::vector<Case> cases = {
        {5, {{ItemIds::APPLE, 3}}, -1},
        {6, {{ItemIds::APPLE, 3}}, ItemIds::APPLE},
        {8, {{ItemIds::MUSHROOM, 1}, {ItemIds::POTATO, 2}}, ItemIds::POTATO},
        {8, {{ItemIds::COOKED_POTATO, 1}, {ItemIds::MUSHROOM, 1}}, ItemIds::COOKED_POTATO},
        {9, {{ItemIds::BED, 1}}, -1},
    };
    for (const Case& c : cases) {
        auto count = [&](ItemId i) { return c.bag.count(i) ? c.bag.at(i) : 0; };
        EXPECT_EQ(RoleRules::spare_food(c.points, count), c.want) << c.points;
    }
}

TEST(RoleRules, patrol_points_ring_the_town_online_and_add_the_home_by_day) {
    const glm::dvec3 home = at(20.0, 20.0);
    struct Case {
        bool online;
        std::optional<glm::dvec3> home;
        bool night;
        size_t want;
    };
    // The ring needs a town to be online for, and the home is added only by day: 6 + 1 = 7 online
    // with a home, 6 at night, and offline at night none at all.
    const std::vector<Case> cases = {
        {false, std::nullopt, false, 0}, {false, home, false, 1}, {false, home, true, 0},
        {true, std::nullopt, false, 6},  {true, home, false, 7},  {true, home, true, 6},
    };
    for (const Case& c : cases) {
        const auto pts = RoleRules::patrol_points(c.online, TOWN, c.home, c.night);
        // Stops the test on a wrong size, since the loop below indexes the first six points.
        ASSERT_EQ(pts.size(), c.want) << c.online << c.night;
        // The ring comes first in the list and the home after it, so indices 0 to 5 are the
        // ring's.
        for (size_t k = 0; c.online && k < 6; ++k) EXPECT_NEAR(glm::distance(pts[k], TOWN), 58.0, 1e-9);
    }
    // The ring's points lie a sixth of a turn apart on the town's tangent plane.
    const auto ring = RoleRules::patrol_points(true, TOWN, std::nullopt, false);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(glm::dot(ring[k] - TOWN, glm::normalize(TOWN)), 0.0, 1e-9);
        // In a regular hexagon the side equals the radius, 2 x 58 x sin(30°) = 58; the modulo
        // closes the ring from the last point to the first.
        EXPECT_NEAR(glm::distance(ring[k], ring[(k + 1) % 6]), 58.0, 1e-6);
    }
}

TEST(RoleRules, the_tangent_leaves_the_y_axis_near_the_poles) {
    // Straight along y, a cross product with the y axis would be zero and have no direction, so
    // another axis must serve there. The last vector leans close to the pole and is not quite unit
    // length, which is why it is normalized before the dot product.
    for (const glm::dvec3 up : {glm::dvec3(0, 0, 1), glm::dvec3(0, 1, 0), glm::dvec3(0.3, -0.95, 0.1)}) {
        const glm::dvec3 t = RoleRules::tangent(up);
        EXPECT_NEAR(glm::length(t), 1.0, 1e-12);
        EXPECT_NEAR(glm::dot(t, glm::normalize(up)), 0.0, 1e-12);
    }
    // Fixes the sense of the turn: a quarter turn about +z takes +x to +y, not to -y.
    const glm::dvec3 q = RoleRules::turned({1, 0, 0}, {0, 0, 1}, std::numbers::pi / 2.0);
    EXPECT_NEAR(q.y, 1.0, 1e-12);
    EXPECT_EQ(RoleRules::name_hash("Миро"), RoleRules::name_hash("Миро"));
}
