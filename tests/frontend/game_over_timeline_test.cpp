/*
 * Pins the game-over animation as a function of elapsed seconds: the fade levels with the moment
 * the panel opens, and the camera path from the place of death. Nothing is stepped, so times can
 * be asked for in isolation.
 */
#include "frontend/game_over_timeline.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

TEST(GameOverTimeline, fades_and_panel) {
    struct Case {
        double t, grey, veil, title, reason;
        bool panel;
    };
    // At 3 s the title is a third in: it starts at 2.5 s and takes 1.5 s.
    const Case cases[] = {{0.0, 0.0, 0.0, 0.0, 0.0, false},
                          {3.0, 0.75, 0.0, 1.0 / 3.0, 0.0, false},
                          {6.0, 1.0, 0.36, 1.0, 1.0, false},
                          {8.0, 1.0, 0.72, 1.0, 1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const GameOverFrame f = GameOverTimeline::at(c.t);
        EXPECT_NEAR(f.grey, c.grey, 1e-9);
        EXPECT_NEAR(f.veil, c.veil, 1e-9);
        EXPECT_NEAR(f.title, c.title, 1e-9);
        EXPECT_NEAR(f.reason, c.reason, 1e-9);
        EXPECT_EQ(f.panel, c.panel);
    }
}

TEST(GameOverTimeline, camera_rises_behind_and_above) {
    const glm::dvec3 focus(0.0, 3000.0, 0.0);
    const auto cam = GameOverCamera::build(focus + glm::dvec3(0, 1.6, 0), {0.0, 0.0, -1.0}, focus);
    EXPECT_NEAR(glm::length(cam.backward - glm::dvec3(0, 0, 1)), 0.0, 1e-12);
    EXPECT_EQ(cam.position_at(0.0), cam.start);
    EXPECT_NEAR(glm::length(cam.position_at(10.0) - (focus + glm::dvec3(0, 9, 7))), 0.0, 1e-9);
    // Past the end of the move the position stays at the goal and does not overshoot.
    EXPECT_NEAR(glm::length(cam.position_at(30.0) - cam.goal()), 0.0, 1e-9);
    // Looking straight down: a backward direction is made from the up.
    const auto down = GameOverCamera::build(focus, {0.0, -1.0, 0.0}, focus);
    EXPECT_NEAR(glm::length(down.backward), 1.0, 1e-12);
    EXPECT_NEAR(glm::dot(down.backward, down.up), 0.0, 1e-12);
}
