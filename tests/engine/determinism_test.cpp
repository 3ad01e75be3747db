// Golden values: these pin the world's hash, generator and integer helpers.
// If one of them changes, every world changes with it: that must be a
// deliberate decision, so the numbers live here.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/hash.h"
#include "engine/core/int_math.h"
#include "engine/core/rng.h"

using namespace engine;

// Plain C++ division cuts towards zero: -17 / 16 is -1 with remainder -1. Here it is -2 with
// remainder 15, since -2 * 16 + 15 = -17. The remainder takes the divisor's sign, so 7 by -2 gives
// -4 and -1.
TEST(FloorDiv, rounds_towards_negative_infinity) {
    struct Case { int64_t a, b, div, mod; };
    const Case cases[] = {{7, 16, 0, 7},     {-1, 16, -1, 15}, {-16, 16, -1, 0}, {-17, 16, -2, 15},
                          {16, 16, 1, 0},    {0, 16, 0, 0},    {4351, 4352, 0, 4351},
                          {-4353, 4352, -2, 4351}, {7, -2, -4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(floor_div(c.a, c.b), c.div);
        EXPECT_EQ(floor_mod(c.a, c.b), c.mod);
        EXPECT_EQ(floor_div(c.a, c.b) * c.b + floor_mod(c.a, c.b), c.a);
    }
}

TEST(RoundHalfAway, halves_go_away_from_zero) {
    struct Case { double v; int64_t want; };
    // Only an exact half or more moves away from zero: -0.5 becomes -1, but -0.49 becomes 0.
    const Case cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.5, 1}, {-0.49, 0}, {117.5, 118}};
    for (const Case& c : cases) EXPECT_EQ(round_half_away(c.v), c.want) << c.v;
}

TEST(Hash, golden_values) {
    EXPECT_EQ(hash_ints({}), hash_ints({}));
    struct Case { std::initializer_list<int64_t> v; int32_t want; };
    const Case cases[] = {
        {{0}, 445427703},
        {{1, 2, 3}, -204854183},
        {{5, -1, 271, 1337}, 550834533},
        {{-9223372036854775807LL, 9223372036854775807LL}, -1376803508},
    };
    for (const Case& c : cases) EXPECT_EQ(hash_ints(c.v), c.want);
}

TEST(Hash, order_length_and_sign_matter) {
    std::set<int32_t> seen;
    const std::initializer_list<int64_t> vectors[] = {{1, 2}, {2, 1}, {1, 2, 0}, {1}, {-1}, {0}, {}, {1, -2}};
    for (auto v : vectors) seen.insert(hash_ints(v));
    // Any two equal hashes would leave the set smaller than the eight inputs.
    EXPECT_EQ(seen.size(), std::size(vectors));
}

TEST(Rng, golden_sequence) {
    Rng r(1337);
    EXPECT_EQ(r.next_u64(), 3566059846857506946ull);
    EXPECT_EQ(r.next_u64(), 6620362140973108158ull);
    Rng f(-42);
    EXPECT_DOUBLE_EQ(f.randf(), 0.21877301979442443);
    // These draws continue the same generator, so their values hold only in this order; a draw
    // added between them would change them.
    EXPECT_EQ(f.randi_range(1, 6), 5);
    EXPECT_EQ(f.randi_range(-1000000, 1000000), 392984);
}

TEST(Rng, ranges_are_inclusive_and_covered) {
    Rng r(7);
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int64_t v = r.randi_range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
        const double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    // Both ends count, so -3 to 3 is seven values, and 2000 draws are plenty to meet each one.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.randi_range(5, 5), 5);
    const int64_t swapped = r.randi_range(10, 8);  // ends in either order
    EXPECT_TRUE(swapped >= 8 && swapped <= 10);
}

TEST(Rng, same_seed_same_draws_other_seed_differs) {
    Rng a(99), b(99), c(100);
    int same_c = 0;
    for (int i = 0; i < 100; ++i) {
        const uint64_t va = a.next_u64();
        EXPECT_EQ(va, b.next_u64());
        // c has to draw in every round, equal or not, to stay level with a and b.
        if (va == c.next_u64()) ++same_c;
    }
    EXPECT_EQ(same_c, 0);
}
