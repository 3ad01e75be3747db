/*
 * Drives the prewarm schedule with made-up frame times; tick returns the row it handed to the
 * pool, or -1 when none was due.
 */
#include "audio/sfx_prewarm_schedule.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SfxPrewarmSchedule, starts_8_s_after_the_player_and_hands_out_a_row_every_0_4_s) {
    Sfx sfx;
    engine::WorkerPool pool(2);
    SfxPrewarmSchedule schedule;
    const double dt = 1.0 / 50.0;
    // No player yet: nothing counts down.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(schedule.tick(dt, false, sfx, pool), -1);
    std::vector<double> handed_at;
    double t = 0.0;
    // 3000 frames make 60 s, enough for the last row at about 43.2 s.
    for (int frame = 0; frame < 50 * 60; ++frame) {
        t += dt;
        const int row = schedule.tick(dt, true, sfx, pool);
        if (row >= 0) {
            EXPECT_EQ(row, int(handed_at.size()));
            handed_at.push_back(t);
        }
    }
    ASSERT_EQ(handed_at.size(), 89u);
    EXPECT_TRUE(schedule.done());
    EXPECT_NEAR(handed_at.front(), 8.0, dt);
    EXPECT_NEAR(handed_at[1] - handed_at[0], 0.4, dt);
    // Each of the 89 waits can end up to one frame late, and the delays add up.
    EXPECT_NEAR(handed_at.back(), 8.0 + 88 * 0.4, 89 * dt);  // about 43 s
    pool.wait_all();
    EXPECT_EQ(sfx.memo_size(), 89u);
}

TEST(SfxPrewarmSchedule, a_long_frame_is_not_carried_over) {
    Sfx sfx;
    engine::WorkerPool pool(1);
    SfxPrewarmSchedule schedule;
    // 9.0 s would also cover row 1, due at 8.4 s, but the surplus is dropped.
    EXPECT_EQ(schedule.tick(9.0, true, sfx, pool), 0);    // one row, not two
    EXPECT_EQ(schedule.tick(0.39, true, sfx, pool), -1);  // the next waits its full 0.4 s
    EXPECT_EQ(schedule.tick(0.02, true, sfx, pool), 1);
    pool.wait_all();
}
