/*
 * Checks that a job packed into one integer (item, count and seconds left) unpacks to the same
 * job, with values too large for their field clamped. Codes and text keys outside the allowed form
 * must come back as an empty optional.
 */
#include "machines/job_code.h"

#include <gtest/gtest.h>

#include "world/item_ids.h"

TEST(JobCode, encodes_and_decodes_within_its_field_widths) {
    struct Case {
        int out, count;
        double left;
        int want_count;
        int64_t want_left;
    };
    const Case cases[] = {
        {120, 1, 120.0, 1, 120},        // the plain round trip
        {120, 1, 300000.0, 1, 262143},  // left clamped to 18 bits
        {120, 300, 10.0, 255, 10},      // count clamped to 8 bits
        {120, 2, 0.2, 2, 1},            // a fraction counts as a whole second
        {120, 2, -4.0, 2, 0},           // a negative left is coded as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const std::optional<DecodedJob> j = JobCode::decode(JobCode::encode(c.out, c.count, c.left));
        ASSERT_TRUE(j);
        EXPECT_EQ(j->out, c.out);
        EXPECT_EQ(j->count, c.want_count);
        EXPECT_EQ(j->left_seconds, c.want_left);
    }
    // Fixes the layout itself, which a round trip alone would not: item from bit 0, count from bit
    // 10, seconds from bit 18. Here that is 120 + 1024 + 31457280 = 31458424.
    EXPECT_EQ(JobCode::encode(120, 1, 120.0), 120 | (1 << 10) | (int64_t(120) << 18));
}

TEST(JobCode, codes_a_peer_cannot_mean_are_dropped) {
    const int64_t ok = JobCode::encode(ItemIds::IRON_INGOT, 1, 10.0);
    ASSERT_TRUE(JobCode::decode(ok));
    // The fields end at bit 35, so a set bit 36 or 40 spoils even a code that is otherwise good.
    const int64_t bad[] = {
        -1,
        -ok,
        int64_t(1) << 36,
        (int64_t(1) << 40) | ok,
        JobCode::encode(1023, 1, 10.0),              // no such item
        JobCode::encode(ItemIds::IRON_INGOT, 0, 10.0),  // count 0
        JobCode::encode(0, 1, 10.0),                 // air makes nothing
    };
    for (int64_t code : bad) EXPECT_FALSE(JobCode::decode(code)) << code;
}

TEST(JobCode, keys_name_the_account_and_the_job) {
    EXPECT_EQ(JobCode::key(12, 345), "sj12_345");
    const std::optional<JobKey> k = JobCode::parse_key("sj12_345");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->account, 12);
    EXPECT_EQ(k->jid, 345);
    // Covers missing or zero numbers, trailing letters, a minus sign, a job number of seven digits
    // and a foreign key.
    for (const char* bad : {"sjabc", "sj12_", "sj12_9999999", "sj_5", "sj12_0", "sj12_3x", "burn", "sj-1_5"})
        EXPECT_FALSE(JobCode::parse_key(bad)) << bad;
}
