/*
 * Checks the geometry and speed formulas of ShipFrame and ShipAutopilot as pure functions, with no
 * scene or ship behind them. Points passed to ShipFrame are in the ship's own frame, with y along
 * the hull's axis and x, z across it. The expected numbers are worked out by hand, so changing a
 * constant in either class shows up here as a changed number.
 */
#include "sky/ship_frame.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "sky/ship_autopilot.h"

namespace {
constexpr double DEG = 180.0 / std::numbers::pi;
}

TEST(ShipFrame, the_ramp_takes_the_ground_never_steeper_than_35_degrees) {
    struct Case {
        double low, run, deg, length;
    };
    // The length is run / cos(angle), for example 3.0 / cos 34.5° = 3.64. Where 3 m of run would
    // be too steep, the run grows instead. The rows for -8 and -30 agree because low is also
    // clamped from below.
    const Case cases[] = {
        {-0.9, 3.0, 34.5, 3.64},    // the first fit, before the ground is known
        {0.0, 3.0, 21.1, 3.22},     // level with the origin
        {0.5, 3.0, 19.5, 3.18},     // above the origin: clamped to 0.1
        {-8.0, 13.08, 35.0, 15.97}, // deep below
        {-30.0, 13.08, 35.0, 15.97},
    };
    for (const Case& c : cases) {
        const RampFit f = ShipFrame::fit_ramp(c.low);
        EXPECT_NEAR(f.run, c.run, 0.01) << c.low;
        EXPECT_NEAR(f.angle * DEG, c.deg, 0.06) << c.low;
        EXPECT_NEAR(f.length, c.length, 0.01) << c.low;
        // The top face starts at the sill and ends on the ground.
        EXPECT_NEAR(f.top_centre.z - f.run / 2.0, ShipFrame::R_OUT + 0.1, 1e-9);
        EXPECT_NEAR(f.top_centre.y + f.rise / 2.0, ShipFrame::DECK1 + 0.01, 1e-9);
    }
    // An unknown ground height given as NaN falls back to the first fit, the one for -0.9.
    EXPECT_NEAR(ShipFrame::fit_ramp(std::nan("")).length, ShipFrame::fit_ramp(-0.9).length, 1e-12);
}

TEST(ShipFrame, inside_near_and_hatch_tests) {
    EXPECT_FALSE(ShipFrame::is_inside({0.0, 0.5, 0.0}));
    // The points pair up around the limits: 1.59 and 1.61 lie either side of the inner radius, and
    // 1.61 is still near although no longer inside.
    EXPECT_TRUE(ShipFrame::is_inside({1.59, 3.0, 0.0}));
    EXPECT_FALSE(ShipFrame::is_inside({1.61, 3.0, 0.0}));
    EXPECT_TRUE(ShipFrame::is_near({1.61, 3.0, 0.0}));
    EXPECT_FALSE(ShipFrame::is_near({4.3, 3.0, 0.0}));
    EXPECT_FALSE(ShipFrame::is_near({0.0, 12.9, 0.0}));
    EXPECT_FALSE(ShipFrame::is_inside({0.0, 7.1, 0.0}));
    EXPECT_TRUE(ShipFrame::over_hatch(0.0, -1.0));
    EXPECT_FALSE(ShipFrame::over_hatch(0.6, -1.0));
    EXPECT_FALSE(ShipFrame::over_hatch(0.0, -0.5));
}

TEST(ShipFrame, gravity_falls_with_the_square_of_the_distance) {
    EXPECT_NEAR(ShipFrame::gravity_at(3000.0), 24.0, 1e-12);
    EXPECT_NEAR(ShipFrame::gravity_at(6000.0), 6.0, 1e-12);
    // 24 * (3000 / 50000)^2 = 0.0864.
    EXPECT_NEAR(ShipFrame::gravity_at(50000.0), 0.0864, 0.0005);
    EXPECT_TRUE(std::isfinite(ShipFrame::gravity_at(0.0)));
}

TEST(ShipFrame, upright_frames_stay_proper_at_the_poles) {
    for (const glm::dvec3 up : {glm::dvec3(0, 1, 0), glm::dvec3(0, -1, 0), glm::dvec3(0.3, 0.2, 0.9)}) {
        const glm::dmat3 b = ShipFrame::upright(up);
        EXPECT_NEAR(glm::dot(b[1], glm::normalize(up)), 1.0, 1e-12);
        EXPECT_NEAR(glm::dot(b[0], b[1]), 0.0, 1e-12);
        EXPECT_NEAR(glm::dot(glm::cross(b[0], b[1]), b[2]), 1.0, 1e-12);
    }
}

TEST(ShipAutopilot, wanted_speeds_of_descent_and_cruise) {
    EXPECT_DOUBLE_EQ(ShipAutopilot::descent_wanted(0.0), -3.0);
    EXPECT_DOUBLE_EQ(ShipAutopilot::descent_wanted(100.0), -28.0);
    EXPECT_DOUBLE_EQ(ShipAutopilot::descent_wanted(348.0), -90.0);
    EXPECT_DOUBLE_EQ(ShipAutopilot::descent_wanted(5000.0), -90.0);
    EXPECT_DOUBLE_EQ(ShipAutopilot::cruise_wanted(13900.0, 38.0), 900.0);
    EXPECT_LT(ShipAutopilot::cruise_wanted(13000.0, 38.0), 900.0);
    EXPECT_DOUBLE_EQ(ShipAutopilot::cruise_wanted(5600.0, 38.0), 80.0);
    EXPECT_DOUBLE_EQ(ShipAutopilot::cruise_wanted(100.0, 38.0), 80.0);
}

TEST(ShipAutopilot, steering_turns_at_its_rate_and_not_against_the_nose) {
    const glm::dmat3 b(1.0);
    const glm::dmat3 t = ShipAutopilot::steer(b, {1.0, 0.0, 0.0}, 0.1, 2.0);
    // 2 rad/s for 0.1 s turns the nose by 0.2 rad.
    EXPECT_NEAR(std::acos(glm::dot(t[1], glm::dvec3(0, 1, 0))), 0.2, 1e-9);
    // Straight against the nose there is no single turning axis, so the basis comes back
    // unchanged, bit for bit.
    const glm::dmat3 back = ShipAutopilot::steer(b, {0.0, -1.0, 0.0}, 0.1, 2.0);
    EXPECT_EQ(back, b);
    const glm::dmat3 done = ShipAutopilot::steer(b, {0.0, 1.0, 0.0}, 0.1, 2.0);
    EXPECT_EQ(done, b);
}
