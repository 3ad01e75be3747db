// Pressed blocks: a block that stands is forgotten, one the server leaves
// unconfirmed past the wait fails once, and a second press waits again.
#include <gtest/gtest.h>

#include "bot/pressed_blocks.h"

TEST(PressedBlocks, a_block_left_unconfirmed_past_the_wait_fails_once_and_a_standing_one_is_forgotten) {
    const GridCell stands{0, 1, 1, 10}, refused{0, 2, 1, 10}, pressed_again{0, 3, 1, 10}, fresh{0, 4, 1, 10};
    PressedBlocks blocks;
    blocks.press(stands, 0.0);
    blocks.press(refused, 0.0);
    blocks.press(pressed_again, 0.0);
    // A second press of the same cell restarts its wait, from 2.5 instead of 0.0, so it is overdue
    // only after 5.5.
    blocks.press(pressed_again, 2.5);
    blocks.press(fresh, 2.0);
    std::vector<GridCell> failed;
    const auto standing = [&](const GridCell& c) { return c == stands; };
    const auto fail = [&](const GridCell& c) { failed.push_back(c); };

    // The wait has to be exceeded, not just reached: refused is exactly 3.0 old here and stays
    // pending. The standing block is dropped without a call to fail.
    blocks.settle(3.0, 3.0, standing, fail);
    EXPECT_TRUE(failed.empty()) << "nothing is overdue at the end of the wait";
    EXPECT_FALSE(blocks.contains(stands));

    // Ages now: refused 3.5, fresh 1.5, pressed_again 1.0, so one cell is past the wait.
    blocks.settle(3.5, 3.0, standing, fail);
    EXPECT_EQ(failed, std::vector<GridCell>{refused});
    EXPECT_FALSE(blocks.contains(refused));
    EXPECT_TRUE(blocks.contains(pressed_again)) << "the second press waits from its own time";
    EXPECT_TRUE(blocks.contains(fresh));

    blocks.settle(3.5, 3.0, standing, fail);
    EXPECT_EQ(failed.size(), 1u) << "a failed block is counted once";
    // fresh is 3.2 old and fails; pressed_again is 2.7 old and holds on until the next call, where
    // it is 3.1.
    blocks.settle(5.2, 3.0, standing, fail);
    EXPECT_EQ(failed, (std::vector<GridCell>{refused, fresh}));
    EXPECT_TRUE(blocks.contains(pressed_again));
    blocks.settle(5.6, 3.0, standing, fail);
    EXPECT_EQ(failed, (std::vector<GridCell>{refused, fresh, pressed_again}));
}
