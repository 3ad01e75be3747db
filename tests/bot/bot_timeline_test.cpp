// The bot's timeline of states: seconds summed per state, told longest first.
#include "bot/bot_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(BotTimeline, sums_seconds_per_state_and_names_the_longest_first) {
    BotTimeline t;
    struct Step {
        const char* state;
        double dt;
    };
    // The zero, negative and NaN steps must add nothing: the total stays 60 + 50 + 20 = 130.
    const Step steps[] = {{"goto", 30.0}, {"build", 50.0}, {"goto", 30.0}, {"idle", 20.0}, {"build", 0.0},
                          {"rest", -5.0}, {"rest", std::nan("")}};
    for (const Step& s : steps) t.add(s.state, s.dt);
    EXPECT_DOUBLE_EQ(t.total_seconds(), 130.0);
    // Each share is of the 130 s total, as a whole percent: 60 / 130 is 46.15, shown as 46.
    EXPECT_EQ(t.summary(), "goto 60 с (46 %), build 50 с (38 %), idle 20 с (15 %)");
    EXPECT_FALSE(t.due());
    t.add("build", BotTimeline::PERIOD);
    EXPECT_TRUE(t.due());
    // Only the longest are named.
    t.clear();
    // Later states get more seconds, so s0 is the shortest and drops out first.
    for (int k = 0; k < BotTimeline::SHOWN + 3; ++k) t.add("s" + std::to_string(k), 1.0 + k);
    EXPECT_EQ(t.summary().find("s0 "), std::string::npos);
    // Searching back from position 0 matches only at the very start.
    EXPECT_EQ(t.summary().rfind("s10 ", 0), 0u);
}
