// The server's record of the spawn town's beds: one online account to a bed.
#include "net/town_beds.h"

#include <set>

#include <gtest/gtest.h>

TEST(TownBeds, one_online_account_to_a_bed) {
    TownBeds beds(3);
    std::set<int64_t> online = {1, 2, 3, 4};
    const auto is_online = [&online](int64_t acc) { return online.count(acc) > 0; };
    struct Case {
        const char* what;
        int64_t acc;
        int asked;
        int want;
    };
    const Case cases[] = {
        {"a free bed is the one asked for", 1, 2, 2},
        {"a held bed goes to the first free one", 2, 2, 0},
        {"a bed once given stays, whatever is asked", 1, 0, 2},
        {"no bed of the town", 3, 3, -1},
        {"a negative bed", 3, -1, -1},
        {"the last free bed", 3, 2, 1},
        {"every bed held: the asked one is shared", 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(beds.assign(c.acc, c.asked, is_online), c.want);
    }
    // A holder gone offline gives its bed up to the next newcomer.
    online = {1, 5};
    EXPECT_EQ(beds.assign(5, 0, is_online), 0);
    EXPECT_EQ(beds.assign(6, 2, is_online), 1);  // 1's bed is still held
}
