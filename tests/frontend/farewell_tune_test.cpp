#include "frontend/farewell_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

TEST(FarewellTune, length_peak_and_fade) {
    const std::vector<int16_t> s = FarewellTune::make_song();
    ASSERT_EQ(s.size(), size_t(11025 * 19.2));
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GE(peak, 20900);  // scaled to 0.7 of the range
    EXPECT_LE(peak, 21000);
    EXPECT_EQ(s.back(), 0);  // faded out
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(FarewellTune::make_song(), s);
}

TEST(FarewellTune, stream_handed_out_once_after_the_task) {
    engine::WorkerPool pool(1);
    FarewellTune tune;
    EXPECT_FALSE(tune.take_if_done().has_value());
    tune.start(pool);
    pool.wait_all();
    const auto stream = tune.take_if_done();
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ((*stream)->rate(), 11025);
    EXPECT_EQ((*stream)->loop_mode(), engine::LoopMode::NONE);
    EXPECT_NEAR((*stream)->length_seconds(), 19.2, 1e-3);
    EXPECT_FALSE(tune.take_if_done().has_value());
}

// Leaving the screen early: the tune goes away while its task still runs;
// the task finishes into the memory it owns (the sanitizer build checks it).
TEST(FarewellTune, dropped_before_the_task_ends) {
    engine::WorkerPool pool(2);
    for (int k = 0; k < 3; ++k) {
        auto tune = std::make_unique<FarewellTune>();
        tune->start(pool);
        tune.reset();
    }
    pool.wait_all();
}
