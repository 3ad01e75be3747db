// The tree look's radius: each look that found nothing widens the next one,
// up to the widest; an apple look keeps its own radius; a felled tree starts
// small again.
#include <gtest/gtest.h>

#include "bot/tree_search.h"

TEST(TreeSearch, failed_looks_widen_the_next_up_to_the_widest_and_a_hit_starts_small_again) {
    struct Case {
        const char* what;
        int misses;
        bool apple;
        bool hit;
        int want_r;
    };
    const Case cases[] = {
        {"the first look", 0, false, false, TreeSearch::R},
        {"after one miss", 1, false, false, 30},
        {"after three misses", 3, false, false, TreeSearch::R_MAX},
        {"never past the widest", 9, false, false, TreeSearch::R_MAX},
        {"an apple look", 3, true, false, TreeSearch::APPLE_R},
        {"a hit after misses", 3, false, true, TreeSearch::R},
    };
    const GridCell base{1, 40, 50, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeSearch look;
        for (int k = 0; k < c.misses; ++k) look.miss();
        if (c.hit) look.hit();
        look.begin(base, c.apple);
        EXPECT_EQ(look.radius(), c.want_r);
        EXPECT_EQ(look.base(), base);
        EXPECT_FALSE(look.scanned());
        EXPECT_TRUE(look.found().empty());
    }
}
