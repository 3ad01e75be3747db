/*
 * Pins the strings and slot numbers under which sounds are stored. Seeds wrap to a slot, thunder
 * kinds are clamped first, and the last test ties both to Sfx by looking up each generator's
 * stream under its literal key.
 */
#include "audio/sfx_key.h"

#include <gtest/gtest.h>

#include "audio/sfx.h"

TEST(SfxKey, variant_is_the_non_negative_remainder) {
    struct Case {
        int64_t seed;
        int slots;
        int want;
    };
    // The % operator keeps the sign of its left side, so -1 % 4 is -1 in C++, while the slot
    // wanted is 3.
    const Case cases[] = {{0, 4, 0}, {3, 4, 3}, {5, 4, 1}, {-1, 4, 3}, {-3, 4, 1}, {-4, 4, 0},
                          {1000, 4, 0}, {999, 4, 3}, {7, 2, 1}, {-1, 2, 1}, {4, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seed << " mod " << c.slots);
        EXPECT_EQ(SfxKey::variant(c.seed, c.slots), c.want);
    }
}

TEST(SfxKey, thunder_key_clamps_the_kind_and_wraps_the_slot) {
    struct Case {
        int kind, v;
        const char* want;
    };
    // Kind 5 is cut to 2 and kind -3 raised to 0. The slot wraps modulo 2, so -1 gives 1 and 4
    // gives 0.
    const Case cases[] = {{5, -1, "thunder:2:1"}, {-3, 4, "thunder:0:0"}, {1, 3, "thunder:1:1"},
                          {7, 3, "thunder:2:1"},  {0, 0, "thunder:0:0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ", " << c.v);
        EXPECT_EQ(Sfx::thunder_key(c.kind, c.v), c.want);
    }
}

TEST(SfxKey, generators_store_under_their_documented_keys) {
    Sfx sfx;
    struct Case {
        Sfx::Stream stream;
        const char* key;
    };
    const Case cases[] = {
        {sfx.hurt(-1), "hurt3"},
        {sfx.chop_wood(1000), "chop_wood0"},
        {sfx.beep(12), "beep12"},
        {sfx.zap(true), "zap1"},
        {sfx.zap(false), "zap0"},
        {sfx.reload_click(), "reload"},
        {sfx.break_block(""), "break_"},
        {sfx.crash_impact(7, 1), "crash1_1"},
        {sfx.recycler(5), "recycler5"},
        {sfx.step("grass", -1), "step_grass3"},
        {sfx.cave("drip", 6), "cave_drip2"},
        {sfx.flies(), "cave_flies"},
        {sfx.screech(-1), "cave_screech1"},
        {sfx.cat_hiss(7), "cat_hiss1"},
        {sfx.cat_purr(), "cat_purr"},
        {sfx.splash(9, false), "splash1_0"},
        {sfx.splash(9, true), "splash1_1"},
        {sfx.grave_crumble(2), "grave2"},
        {sfx.gate(true, 5), "gate1_1"},
        {sfx.place("ladder", 0), "place_ladder0"},
        {sfx.thunder(7, 3), "thunder:2:1"},
        {sfx.sizzle(6), "sizzle2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A peek at a missing key also gives nullptr, so without this check two nulls would count
        // as a match.
        ASSERT_NE(c.stream, nullptr);
        EXPECT_EQ(sfx.memo_peek(c.key), c.stream);
    }
}
