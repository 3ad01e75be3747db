// Beetles on a row of floor points: they wander in short hops, run from a
// hero who comes close and hide when no point is far enough from the hero.
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "houses/cave_bugs.h"
#include "planet/geom.h"

namespace {

// n floor points one metre apart along a tunnel's floor.
std::shared_ptr<const std::vector<glm::dvec3>> floor_row(int n) {
    auto v = std::make_shared<std::vector<glm::dvec3>>();
    for (int k = 0; k < n; ++k) v->push_back(Geom::block_center(4, 2000 + k, 2000, 40) * (1.0 - 0.5 / 2976.0));
    return v;
}

}  // namespace

TEST(CaveBugs, a_chunk_gets_one_or_two_beetles_standing_on_its_floor) {
    engine::Rng rng(3);
    const auto floors = floor_row(12);
    for (int ci = 0; ci < 20; ++ci) {
        const std::vector<CaveBug> bugs = CaveBugs::spawn({4, ci, 7}, floors, rng);
        ASSERT_GE(bugs.size(), 1u);
        ASSERT_LE(bugs.size(), 2u);
        for (const CaveBug& b : bugs) {
            EXPECT_DOUBLE_EQ(b.t, 1.0);
            EXPECT_NEAR(glm::length(b.pos) - glm::length(b.to), CaveBugs::LIFT, 1e-9);
        }
    }
}

TEST(CaveBugs, wandering_hops_at_most_four_metres_and_a_short_one_still_lasts) {
    engine::Rng rng(5);
    const auto floors = floor_row(30);
    CaveBug b = CaveBugs::spawn({4, 1, 1}, floors, rng).front();
    const glm::dvec3 far_away = glm::dvec3(0.0, 0.0, -1.0) * 3000.0;  // the hero on the other side of the planet
    for (int k = 0; k < 5000; ++k) {
        const glm::dvec3 before = b.pos;
        const bool standing = b.t >= 1.0;
        CaveBugs::step(b, 0.05, far_away, rng);
        if (standing && b.t < 1.0) {
            EXPECT_LE(glm::distance(b.from, b.to), CaveBugs::WANDER_MAX + 1e-9);
            EXPECT_GE(b.dur, 0.3 - 1e-12);
            EXPECT_NEAR(b.dur, std::max(glm::distance(b.from, b.to) / CaveBugs::WALK_SPEED, 0.3), 1e-9);
        }
        EXPECT_LT(glm::distance(before, b.pos), 0.05 * CaveBugs::RUN_SPEED + 1e-6);
    }
}

TEST(CaveBugs, a_beetle_runs_from_a_close_hero_and_hides_when_it_cannot) {
    engine::Rng rng(9);
    // A long floor: it runs to a point farther from the hero.
    const auto floors = floor_row(12);
    CaveBug b = CaveBugs::spawn({4, 2, 2}, floors, rng).front();
    b.from = b.to = (*floors)[5];
    b.pos = (*floors)[5] + glm::normalize((*floors)[5]) * CaveBugs::LIFT;
    const glm::dvec3 hero = (*floors)[5] + glm::normalize((*floors)[5]) * 0.9;
    CaveBugs::step(b, 0.016, hero, rng);
    ASSERT_TRUE(CaveBugs::visible(b));
    EXPECT_LT(b.t, 1.0);
    EXPECT_GE(glm::distance(b.to, hero), CaveBugs::FLEE_SAFE);
    EXPECT_LE(glm::distance(b.to, b.from), CaveBugs::FLEE_PICK + CaveBugs::LIFT);
    EXPECT_NEAR(b.dur, std::max(glm::distance(b.from, b.to) / CaveBugs::RUN_SPEED, 0.2), 1e-9);
    // One floor point under the hero: nowhere to run, it hides 15..40 s and
    // shows again on the floor.
    const auto one = floor_row(1);
    CaveBug h = CaveBugs::spawn({4, 3, 3}, one, rng).front();
    const glm::dvec3 over = (*one)[0] + glm::normalize((*one)[0]) * 0.9;
    CaveBugs::step(h, 0.016, over, rng);
    EXPECT_FALSE(CaveBugs::visible(h));
    EXPECT_GE(h.hide, 15.0);
    EXPECT_LE(h.hide, 40.0);
    for (int k = 0; k < 41 * 10 && !CaveBugs::visible(h); ++k) CaveBugs::step(h, 0.1, over, rng);
    EXPECT_TRUE(CaveBugs::visible(h));
    EXPECT_NEAR(glm::distance(h.pos, (*one)[0]), CaveBugs::LIFT, 1e-9);
}
