// The survey's ring of columns: nearest first, each column once a pass, and
// a used-up pass counted as a failure (the site check relaxes with them).
#include <gtest/gtest.h>

#include <set>

#include "bot/survey_ring.h"

TEST(SurveyRing, a_pass_hands_out_every_column_once_nearest_first_and_counts_when_used_up) {
    const size_t columns = SurveyRing::offsets().size();
    SurveyRing ring;
    EXPECT_EQ(ring.base(), BotPlans::NO_CELL);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const GridCell base{2, 100 + pass, 200, 40};
        ring.begin(base);
        EXPECT_EQ(ring.base(), base);
        std::set<std::pair<int, int>> seen;
        int last = 0;
        while (const auto off = ring.next()) {
            const int q = off->first * off->first + off->second * off->second;
            EXPECT_GE(q, last) << "a nearer column after a farther one";
            EXPECT_GE(q, 9) << "the bot's own ground";
            EXPECT_LE(q, SurveyRing::RADIUS * SurveyRing::RADIUS);
            EXPECT_TRUE(seen.insert(*off).second) << "a column twice";
            last = q;
        }
        EXPECT_EQ(seen.size(), columns);
        EXPECT_EQ(ring.fails(), pass);
    }
}
