// The cut's given-up cells: another try a while after each failure, the
// first one at once when the rest of the house stands, and a few in all.
#include <gtest/gtest.h>

#include "bot/cut_retry.h"

TEST(CutRetry, a_given_up_cell_is_tried_again_after_the_wait_a_few_times_then_left) {
    // One call and its expected answer. The asks of a case share one CutRetry, so their order and
    // times matter.
    struct Ask {
        double now;
        bool early;
        bool again;
    };
    struct Case {
        const char* what;
        std::vector<Ask> asks;
    };
    const Case cases[] = {
        {"first seen given up: no try before the wait",
         {{10.0, false, false}, {69.0, false, false}, {70.0, false, true}, {71.0, false, false}}},
        {"the wait counts from the last try", {{0.0, false, false}, {60.0, false, true}, {100.0, false, false},
                                               {120.0, false, true}}},
        {"the first try comes at once when early, the later ones wait",
         {{5.0, true, true}, {6.0, true, false}, {64.0, true, false}, {65.0, true, true}}},
        {"three tries in all", {{0.0, false, false}, {60.0, false, true}, {120.0, false, true}, {180.0, false, true},
                                {240.0, true, false}, {1000.0, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Waits 60 s and allows 3 tries, fresh for each case. In the first case the call at 10
        // only starts the clock: 69 is a second short, 70 is granted, and 71 counts from 70. In
        // the last case the tries at 60, 120 and 180 use up the allowance, so even an early ask at
        // 240 is refused.
        CutRetry retry(60.0, 3);
        const GridCell cell{0, 4, 5, 20}, other{0, 4, 6, 20};
        for (const Ask& a : c.asks) EXPECT_EQ(retry.again(cell, a.now, a.early), a.again) << "at " << a.now;
        // The first ask about this cell starts its own wait, however late it comes.
        EXPECT_FALSE(retry.again(other, 2000.0));
        EXPECT_TRUE(retry.again(other, 2060.0)) << "another cell has tries of its own";
    }
}
