/*
 * Steps the sleep veil by hand and reads its text, opacity and visibility after each step. The
 * text depends on the time left, not on the time slept.
 */
#include "ui/sleep_veil.h"

#include <gtest/gtest.h>

TEST(SleepVeil, three_seconds_grow_from_one_z_to_four_and_fade_at_the_end) {
    SleepVeil v;
    v.start_sleep(3.0);
    EXPECT_EQ(v.text(), "Z");
    struct Step {
        double dt;
        const char* text;
        double alpha;
    };
    // Time left after each step: 2.3, 2.1, 1.5, 1.3, 0.7, 0.5, 0.25.
    const Step steps[] = {{0.7, "Z", 1.0},           {0.2, "Z  z", 1.0},      {0.6, "Z  z", 1.0},
                          {0.2, "Z  z  z", 1.0},     {0.6, "Z  z  z", 1.0},   {0.2, "Z  z  z  z", 1.0},
                          {0.25, "Z  z  z  z", 0.5}};
    for (const Step& s : steps) {
        v.update_sleep(s.dt);
        EXPECT_EQ(v.text(), s.text);
        EXPECT_NEAR(v.veil_alpha(), s.alpha, 1e-9);
        EXPECT_TRUE(v.shown());
    }
    // This step is longer than the 0.25 s left, so the time runs out and the veil hides.
    v.update_sleep(0.3);
    EXPECT_FALSE(v.shown());
}

TEST(SleepVeil, a_short_sleep_starts_at_stage_two_and_a_long_one_shows_one_z) {
    SleepVeil v;
    v.start_sleep(1.0);
    v.update_sleep(0.01);
    // With 0.99 s left the veil is already in the band of three letters.
    EXPECT_EQ(v.text(), "Z  z  z");
    v.start_sleep(6.0);  // restarts fully black
    EXPECT_EQ(v.text(), "Z");
    v.update_sleep(2.0);
    EXPECT_EQ(v.text(), "Z");
    EXPECT_DOUBLE_EQ(v.veil_alpha(), 1.0);
}
