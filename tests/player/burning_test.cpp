/*
 * Checks how fire on the hero starts, hurts and ends, using a survival fixture whose host flags
 * stand for water, rain, fire, a seat and an open menu. ignite starts the burn and update moves it
 * on by the given seconds, so timing depends only on the steps the tests feed in.
 */
#include "player/burning.h"

#include <gtest/gtest.h>

#include "survival_fixture.h"

TEST(Burning, unfed_fire_hurts_five_times_for_sixteen) {
    SurvivalFixture f;
    std::vector<double> hurts;
    f.s.burning.ignite();
    EXPECT_EQ(f.host.last(), "Вы горите! Отойдите от огня или найдите воду");
    double t = 0.0, last = f.v.health;
    // 500 steps of 0.01 make 5 seconds, well past the last hurt at 3.35, so a sixth one would be
    // caught.
    for (int k = 0; k < 500; ++k) {
        t += 0.01;
        f.s.burning.update(0.01);
        if (f.v.health < last) hurts.push_back(t);
        last = f.v.health;
    }
    ASSERT_EQ(hurts.size(), 5u);
    // The first hurt comes at 0.15 and the rest every 0.8: 0.15 + 4 * 0.8 = 3.35. The tolerance is
    // about one step.
    const double want[] = {0.15, 0.95, 1.75, 2.55, 3.35};
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(hurts[k], want[k], 0.011);
    EXPECT_NEAR(f.v.health, 4.0, 1e-9);
    EXPECT_EQ(f.host.sizzles, 5);
    EXPECT_EQ(f.s.stats.cause(), "Огонь");
    EXPECT_DOUBLE_EQ(f.s.damage.knock_left(), 0.0);
    EXPECT_FALSE(f.s.burning.is_burning());
}

TEST(Burning, water_and_open_rain_put_it_out_a_roof_does_not) {
    struct Case {
        bool water, rain;
        const char* notice;
    };
    const Case cases[] = {{true, false, "Огонь потушен"}, {false, true, "Дождь потушил огонь"}, {false, false, nullptr}};
    for (const Case& c : cases) {
        SurvivalFixture f;
        f.s.burning.ignite();
        f.s.burning.update(0.5);  // the first check
        f.host.water = c.water;
        f.host.rain = c.rain;
        // An unfed fire still hurts at 3.35 seconds, so within this short run it cannot have burnt
        // out by itself.
        f.run(0.25, 0.01);
        EXPECT_EQ(f.s.burning.is_burning(), c.notice == nullptr);
        if (c.notice) {
            EXPECT_EQ(f.host.last(), c.notice);
        }
    }
}

TEST(Burning, fire_keeps_it_topped_up_and_the_seat_or_menu_refuse) {
    SurvivalFixture f;
    f.host.fire = true;
    f.run(10.0, 0.05);
    EXPECT_TRUE(f.s.burning.is_burning());
    EXPECT_GT(f.s.burning.burn_left, 3.2);
    EXPECT_DOUBLE_EQ(f.host.burn_veil, 1.0);
    // The fire flag is still set, so the seat has to win over a flame that keeps feeding the burn.
    f.host.seat = true;
    f.run(0.05, 0.05);
    EXPECT_FALSE(f.s.burning.is_burning());
    f.s.burning.ignite();
    EXPECT_FALSE(f.s.burning.is_burning());
    f.host.seat = false;
    f.host.pending = true;
    f.s.burning.ignite();
    EXPECT_FALSE(f.s.burning.is_burning());
}
