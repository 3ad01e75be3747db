// The survey's ring of columns: nearest first, each column once a pass, and
// a used-up pass counted as a failure (the site check relaxes with them); a
// widened pass hands out only the farther band, never a column again.
#include <gtest/gtest.h>

#include <set>

#include "bot/survey_ring.h"

TEST(SurveyRing, a_pass_hands_out_every_column_once_nearest_first_and_counts_when_used_up) {
    const size_t columns = SurveyRing::offsets().size();
    SurveyRing ring;
    EXPECT_EQ(ring.base(), BotPlans::NO_CELL);
    EXPECT_FALSE(ring.widen()) << "no pass to widen yet";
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

TEST(SurveyRing, widening_hands_out_each_farther_band_once_up_to_the_widest_and_begin_starts_narrow_again) {
    SurveyRing ring;
    ring.begin({1, 50, 60, 30});
    std::set<std::pair<int, int>> seen;
    struct Band {
        int radius;
        size_t columns;  // all columns within the radius, the inner bands' included
    };
    const Band bands[] = {{16, SurveyRing::offsets(16).size()},
                          {28, SurveyRing::offsets(28).size()},
                          {40, SurveyRing::offsets(40).size()}};
    for (size_t k = 0; k < std::size(bands); ++k) {
        SCOPED_TRACE(bands[k].radius);
        if (k > 0) {
            ASSERT_TRUE(ring.widen());
        }
        EXPECT_EQ(ring.radius(), bands[k].radius);
        const int inner = k > 0 ? bands[k - 1].radius : 0;
        while (const auto off = ring.next()) {
            const int q = off->first * off->first + off->second * off->second;
            EXPECT_GT(q, inner * inner) << "a column of an inner band again";
            EXPECT_LE(q, bands[k].radius * bands[k].radius);
            EXPECT_TRUE(seen.insert(*off).second) << "a column twice";
        }
        EXPECT_EQ(seen.size(), bands[k].columns);
        EXPECT_EQ(ring.fails(), int(k) + 1);
    }
    EXPECT_FALSE(ring.widen()) << "wider than the widest band";
    ring.begin({1, 90, 60, 30});
    EXPECT_EQ(ring.radius(), SurveyRing::RADIUS);
    EXPECT_TRUE(ring.next().has_value());
}
