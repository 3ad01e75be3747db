#include "creatures/comet_sky.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/flat_life.h"

namespace {
constexpr double DT = 1.0 / 60.0;
}

TEST(CometSky, waits_for_a_dark_sky_crosses_high_above_in_about_17_s_and_goes_at_dawn) {
    CometSky sky;
    sky.set_seed(5);
    const glm::dvec3 player = FlatLife::ground(2000.5, 2000.5);
    const glm::dvec3 up = glm::normalize(player);
    // At dusk (sun -0.1) nothing starts and the timer stands.
    for (int k = 0; k < int(200 / DT); ++k) sky.update(DT, player, -0.1);
    EXPECT_FALSE(sky.comet());
    EXPECT_DOUBLE_EQ(sky.timer(), CometSky::FIRST);
    double t = 0.0;
    while (!sky.comet() && t < 100.0) {
        sky.update(DT, player, -0.5);
        t += DT;
    }
    ASSERT_TRUE(sky.comet());
    EXPECT_NEAR(t, CometSky::FIRST, 2 * DT);
    EXPECT_GE(sky.timer(), CometSky::EVERY_MIN);
    EXPECT_LE(sky.timer(), CometSky::EVERY_MAX);
    const CometSky::Comet c = *sky.comet();
    EXPECT_GE(c.palette, 0);
    EXPECT_LT(c.palette, CometSky::PALETTES);
    // The chord's middle 900 m over the player, its ends 2800 m apart along the sky.
    const glm::dvec3 mid = (c.start + c.end) * 0.5;
    EXPECT_NEAR(glm::dot(mid - player, up), CometSky::HEIGHT, 1e-6);
    EXPECT_GT(glm::length(c.end - c.start), 2 * CometSky::HALF_CHORD - 1e-6);
    double flying = 0.0;
    while (sky.comet() && flying < 30.0) {
        sky.update(DT, player, -0.5);
        flying += DT;
    }
    EXPECT_NEAR(flying, 1.0 / CometSky::RATE, 2 * DT);

    // A second one vanishes as soon as the sun climbs past -0.05.
    sky.spawn(player);
    sky.update(DT, player, -0.5);
    ASSERT_TRUE(sky.comet());
    sky.update(DT, player, -0.04);
    EXPECT_FALSE(sky.comet());
}
