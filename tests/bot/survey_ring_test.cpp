// The survey's ring of columns: nearest first, each column once a pass, and
// a used-up pass counted as a failure (the site check relaxes with them).
#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include <glm/geometric.hpp>

#include "bot/survey_ring.h"

TEST(SurveyRing, a_pass_hands_out_every_column_once_nearest_first_and_counts_when_used_up) {
    const size_t columns = SurveyRing::offsets().size();
    SurveyRing ring;
    EXPECT_EQ(ring.base(), BotPlans::NO_CELL);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const GridCell base{2, 100 + pass, 200, 40};
        ring.begin(base);
        EXPECT_EQ(ring.base(), base);
        std::set<std::pair<int, int>> seen;
        int last = 0;
        while (const auto off = ring.next()) {
            const int q = off->first * off->first + off->second * off->second;
            EXPECT_GE(q, last) << "a nearer column after a farther one";
            EXPECT_GE(q, 9) << "the bot's own ground";
            EXPECT_LE(q, SurveyRing::RADIUS * SurveyRing::RADIUS);
            EXPECT_TRUE(seen.insert(*off).second) << "a column twice";
            last = q;
        }
        EXPECT_EQ(seen.size(), columns);
        EXPECT_EQ(ring.fails(), pass);
    }
}

// The walk on steers clear of the ground of earlier passes: each used-up
// pass is remembered once, by planet, and only the latest ones are kept.
TEST(SurveyRing, a_used_up_pass_is_remembered_once_by_planet_and_the_oldest_are_dropped) {
    SurveyRing ring;
    auto use_up = [&ring](const GridCell& base, int planet) {
        ring.begin(base, planet);
        while (ring.next()) {
        }
    };
    const GridCell a{1, 100, 100, 40}, b{1, 140, 100, 40}, c{1, 100, 100, 40};
    use_up(a, 0);
    EXPECT_FALSE(ring.next()) << "a used-up pass asked again";
    use_up(b, 0);
    use_up(c, 2);
    EXPECT_EQ(ring.refused(0), (std::vector<GridCell>{a, b}));
    EXPECT_EQ(ring.refused(2), (std::vector<GridCell>{c}));
    EXPECT_TRUE(ring.refused(1).empty());
    for (int k = 0; k < int(SurveyRing::REFUSED_KEEP); ++k) use_up({1, 200 + 40 * k, 100, 40}, 0);
    const std::vector<GridCell> kept = ring.refused(0);
    ASSERT_EQ(kept.size(), SurveyRing::REFUSED_KEEP);
    EXPECT_EQ(kept.front(), (GridCell{1, 200, 100, 40})) << "the oldest are the ones dropped";
    EXPECT_TRUE(ring.refused(2).empty());
}

// After a pass with no site the next one must examine other columns: two radii
// on at least, away from the homes that stood too near, else straight on.
TEST(SurveyRing, the_ground_for_the_next_pass_lies_beyond_this_pass_and_away_from_the_crowding_homes) {
    const glm::dvec3 up(0.0, 0.0, 1.0), base(0.0, 0.0, 500.0);
    struct Case {
        const char* what;
        glm::dvec3 facing;
        std::vector<glm::dvec3> crowd;
        double turn;
        glm::dvec3 heading;  // the direction the goal must lie in
    };
    const Case cases[] = {
        {"no crowd: straight on", {0.0, 1.0, 0.0}, {}, 0.0, {0.0, 1.0, 0.0}},
        {"a facing tilted down is walked flat", {0.6, 0.0, -0.8}, {}, 0.0, {1.0, 0.0, 0.0}},
        {"a home ahead turns the walk back", {1.0, 0.0, 0.0}, {{30.0, 0.0, 500.0}}, 0.0, {-1.0, 0.0, 0.0}},
        {"the nearer of two homes pushes more", {0.0, 1.0, 0.0}, {{10.0, 0.0, 500.0}, {0.0, -40.0, 500.0}}, 0.0,
         glm::normalize(glm::dvec3(-1.0 / 10.0, 1.0 / 40.0, 0.0))},
        {"the turn is about the up", {0.0, 1.0, 0.0}, {}, std::numbers::pi / 2.0, {-1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const double extra : {0.0, 12.0}) {
            const glm::dvec3 g = SurveyRing::fresh_ground(base, up, c.facing, c.crowd, c.turn, extra);
            EXPECT_NEAR(g.z, base.z, 1e-9) << "the goal leaves the ground plane";
            EXPECT_NEAR(glm::distance(g, base), 2.0 * SurveyRing::RADIUS + extra, 1e-9);
            EXPECT_GT(glm::dot(glm::normalize(g - base), c.heading), 0.999);
            for (const glm::dvec3& h : c.crowd) EXPECT_GT(glm::distance(g, h), glm::distance(base, h));
        }
    }
    // Nothing to head by: the bot stays and the walk picks its own goal.
    EXPECT_EQ(SurveyRing::fresh_ground(base, up, up, {}, 0.0, 0.0), base);
}

// A goal in refused ground turns by the smallest step that clears it, either
// way about the bot, keeping its distance; with no clear turn it stays.
TEST(SurveyRing, a_goal_in_refused_ground_turns_by_the_smallest_step_that_clears_it) {
    const glm::dvec3 up(0.0, 0.0, 1.0), from(0.0, 0.0, 500.0), goal(40.0, 0.0, 500.0);
    const double step = SurveyRing::TURN_STEP;
    struct Case {
        const char* what;
        std::function<bool(const glm::dvec3&)> refused;
        double angle;  // the turn of the answer, about up
    };
    const Case cases[] = {
        {"a clear goal stays", [](const glm::dvec3&) { return false; }, 0.0},
        {"refused ahead, clear after one step left", [](const glm::dvec3& g) { return g.y < 20.0; }, step},
        {"refused ahead and left, clear on the right", [](const glm::dvec3& g) { return g.y > -20.0; }, -step},
        {"only a half turn back clears it", [](const glm::dvec3& g) { return g.x > -30.0; }, 5 * step},
        {"nothing clears it: the goal stays", [](const glm::dvec3&) { return true; }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::dvec3 g = SurveyRing::clear_of(from, goal, up, c.refused);
        EXPECT_NEAR(glm::distance(g, from), glm::distance(goal, from), 1e-9);
        EXPECT_NEAR(std::atan2(g.y, g.x), c.angle, 1e-9);
    }
}
