/*
 * Checks how items are broken down again: which ones qualify, what parts they have, how long a job
 * takes and what a roll gives back. Recycler::roll draws from a generator supplied by the caller,
 * so a fixed seed fixes the result. The tests use this in two ways, sweeping many seeds to meet
 * both outcomes of a choice, or drawing thousands of times from one seed to compare averages with
 * the odds.
 */
#include "items/recycler.h"

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

using I = Items;

TEST(Recycler, which_items_can_be_recycled) {
    for (ItemId no : {ItemId(Vox::PLANKS), ItemId(I::COPPER_WIRE), ItemId(Vox::TABLE), ItemId(I::IRON_INGOT),
                      ItemId(I::COOKED_POTATO), ItemId(I::STICK), ItemId(I::HOE), ItemId(Vox::STONE), -1, 9999})
        EXPECT_FALSE(Recycler::can_recycle(no)) << no;
    for (ItemId yes : {ItemId(I::METAL_FRAGMENT), ItemId(I::DIAMOND), ItemId(I::CHEST), ItemId(I::SILICON_WAFER)})
        EXPECT_TRUE(Recycler::can_recycle(yes)) << yes;
    EXPECT_EQ(Recycler::recyclable_items().size(), 61u);  // the wooden shovel among them
    // Every part is a known id and every output a real one.
    for (ItemId id : Recycler::recyclable_items())
        for (const RecyclePart& p : Recycler::parts_of(id)) {
            EXPECT_TRUE(Items::is_known(p.item)) << id;
            // Amounts are counted per single item and may be fractions below 1, so the only lower
            // bound is zero.
            EXPECT_GT(p.amount, 0.0);
        }
}

TEST(Recycler, parts_come_from_the_first_qualifying_row) {
    const auto cell = Recycler::parts_of(I::ENERGY_CELL);
    ASSERT_EQ(cell.size(), 2u);
    EXPECT_EQ(cell[0].item, I::BROOD_CORE);
    // One energy cell accounts for a sixth of a brood core but for one whole empty cell, which is
    // why amounts are doubles.
    EXPECT_DOUBLE_EQ(cell[0].amount, 1.0 / 6.0);
    EXPECT_EQ(cell[1].item, I::ENERGY_CELL_EMPTY);
    EXPECT_DOUBLE_EQ(cell[1].amount, 1.0);
    const auto stim = Recycler::parts_of(I::STIM);
    ASSERT_EQ(stim.size(), 3u);
    EXPECT_EQ(stim[0].item, I::LURKER_GLAND);
    EXPECT_DOUBLE_EQ(stim[2].amount, 0.5);
    EXPECT_TRUE(Recycler::parts_of(Vox::STONE).empty());
    EXPECT_TRUE(Recycler::parts_of(1 << 20).empty());
}

TEST(Recycler, job_times_and_units) {
    struct Case {
        ItemId item;
        double secs;
        int units;
    };
    // Stone has no parts, yet it gets a time of 5 seconds along with 0 units. The rifle and the
    // launch pad both take 30 seconds although their units differ, 21 against 24.
    const Case cases[] = {
        {I::DOOR, 16.0, 8},    {I::LAUNCH_PAD, 30.0, 24}, {I::METAL_FRAGMENT, 5.0, 1},
        {I::CONDUIT, 5.125, 2}, {I::RIFLE, 30.0, 21},     {Vox::STONE, 5.0, 0},
        {I::DIAMOND, 5.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Items::name_of(c.item));
        EXPECT_DOUBLE_EQ(Recycler::secs_for(c.item), c.secs);
        EXPECT_EQ(Recycler::max_units(c.item), c.units);
    }
}

TEST(Recycler, two_kinds_lose_exactly_one) {
    bool lost_pelt = false, lost_rope = false;
    // One seed shows only one of the two outcomes; 64 of them let the final check demand that both
    // occur.
    for (int64_t seed = 0; seed < 64; ++seed) {
        engine::Rng rng(seed);
        const RecycleResult r = Recycler::roll(I::FUR_COAT, rng);
        if (r.lost == I::WOLF_PELT) {
            EXPECT_EQ(r.out, (Inventory{{I::ROPE, 1}}));
            lost_pelt = true;
        } else {
            // With the pelts not lost, the rope must be. The kind that survives comes back as 3
            // pelts or 1 rope.
            EXPECT_EQ(r.lost, I::ROPE);
            EXPECT_EQ(r.out, (Inventory{{I::WOLF_PELT, 3}}));
            lost_rope = true;
        }
    }
    EXPECT_TRUE(lost_pelt && lost_rope) << "both kinds get lost sometimes";
}

TEST(Recycler, one_kind_gives_half_and_loses_nothing) {
    for (int64_t seed = 0; seed < 16; ++seed) {
        engine::Rng rng(seed);
        const RecycleResult chest = Recycler::roll(I::CHEST, rng);
        // The same 4 planks are expected for all 16 seeds, so no fraction is left to chance here.
        EXPECT_EQ(chest.lost, -1);
        // The part is "any planks"; what comes out is real planks, never the group id.
        EXPECT_EQ(chest.out, (Inventory{{Vox::PLANKS, 4}}));
    }
}

TEST(Recycler, fractions_come_out_at_their_odds) {
    // A metal fragment is a third of an ingot: half of it, 1/6, comes back.
    int ingots = 0, diamonds = 0;
    // With 6000 draws the standard deviation is about 0.005 at odds of 1/6 and 0.0065 at odds of
    // 1/2. The tolerances of 0.02 and 0.03 are therefore more than four deviations wide.
    const int n = 6000;
    engine::Rng rng(7);
    for (int k = 0; k < n; ++k) {
        const RecycleResult r = Recycler::roll(I::METAL_FRAGMENT, rng);
        ingots += Contents::count(r.out, I::IRON_INGOT);
        EXPECT_LE(r.out.size(), 1u);
        diamonds += Contents::count(Recycler::roll(I::DIAMOND, rng).out, I::RAW_DIAMOND);
    }
    EXPECT_NEAR(double(ingots) / n, 1.0 / 6.0, 0.02);
    EXPECT_NEAR(double(diamonds) / n, 0.5, 0.03);
}

TEST(Recycler, rolls_are_deterministic_and_never_give_group_ids) {
    for (ItemId id : Recycler::recyclable_items()) {
        // Two generators with equal seeds are needed, because the first roll may advance the one
        // it uses.
        engine::Rng a(42), b(42);
        const RecycleResult ra = Recycler::roll(id, a);
        EXPECT_EQ(ra, Recycler::roll(id, b)) << id;
        for (const auto& [item, n] : ra.out) {
            EXPECT_FALSE(Items::is_group(item)) << id;
            EXPECT_GT(n, 0);
        }
        int total = 0;
        for (const auto& [item, n] : ra.out) total += n;
        // max_units is a ceiling for the pieces of one roll: a metal fragment, with 1 unit, may
        // give one ingot or none.
        EXPECT_LE(total, Recycler::max_units(id)) << id;
    }
    engine::Rng rng(1);
    // An item that cannot be recycled yields a default result instead of an error.
    EXPECT_EQ(Recycler::roll(Vox::STONE, rng), RecycleResult{});
}

}  // namespace
