/*
 * Pins the shape of the tutorial's step lists: their total, how a zone opens and closes, and that
 * the steps together use each completion kind. Zone numbers just outside the range must give an
 * empty list.
 */
#include "tutorial/tutorial_steps.h"

#include <set>

#include <gtest/gtest.h>

TEST(TutorialSteps, ten_zones_of_eighty_steps_use_every_completion_kind) {
    EXPECT_EQ(TutorialSteps::total_steps(), 80);
    std::set<CompletionKind> kinds;
    for (int z = 0; z < TutorialSteps::ZONES; ++z) {
        const auto steps = TutorialSteps::steps(z);
        ASSERT_FALSE(steps.empty()) << z;
        // Every zone but the first is entered through the drone's lead, and
        // each ends on its own last line.
        if (z > 0) {
            EXPECT_EQ(steps.front().say, "next_zone") << z;
            EXPECT_TRUE(steps.front().has(SKIP_NEAR)) << z;
        }
        for (size_t k = 0; k < steps.size(); ++k) {
            // LAST belongs to the final step alone: in a zone of 8 steps only k = 7 makes the
            // right side true.
            EXPECT_EQ(steps[k].has(LAST), k + 1 == steps.size()) << z << "/" << k;
            kinds.insert(steps[k].done);
        }
        EXPECT_TRUE(steps.back().say.ends_with("_done")) << z;
    }
    // A completion kind that no step uses leaves the set smaller than COUNT.
    EXPECT_EQ(kinds.size(), size_t(CompletionKind::COUNT));
    EXPECT_TRUE(TutorialSteps::steps(10).empty());
    EXPECT_TRUE(TutorialSteps::steps(-1).empty());
    EXPECT_DOUBLE_EQ(TutorialSteps::hunger(4), 12.0);
    EXPECT_LT(TutorialSteps::hunger(3), 0.0);
    EXPECT_TRUE(TutorialSteps::kit(0).empty());
    EXPECT_EQ(TutorialSteps::kit(8).front().count, 6);
}
