/*
 * Checks where wild mushrooms and apples appear on a flat test world: spot keys, regrowth after
 * picking, the choice of kind by nearby logs, and apples hung in leaves. The tests set up blocks
 * straight in world.cells, pass days and rolls in as plain numbers, and read the outcome from
 * return values, mush_picked or world.wild.
 */
#include <gtest/gtest.h>

#include "creatures/apple_trees.h"
#include "creatures/flat_life.h"
#include "creatures/wild_mushrooms.h"

TEST(WildMushrooms, spot_keys_snap_to_half_metres) {
    // Each coordinate is doubled and rounded to the nearest whole number: 1.26 gives 2.52 and so
    // 3, -0.74 gives -1.48 and so -1.
    EXPECT_EQ(WildMushrooms::mush_key({1.26, 2999.9, -0.74}), "3,6000,-1");
    // -0.26 doubles to -0.52 and rounds to -1, where truncation would give 0.
    EXPECT_EQ(WildMushrooms::mush_key({0.0, 0.24, -0.26}), "0,0,-1");
}

TEST(WildMushrooms, a_picked_spot_regrows_after_three_days) {
    FlatLife world;
    WildMushrooms m;
    const glm::dvec3 at{10.0, 2930.0, 4.0};
    m.mushroom_picked(at, 10);
    for (int64_t day : {10, 11, 12}) EXPECT_FALSE(m.put_mushroom(world, at, ItemIds::MUSHROOM, day)) << day;
    EXPECT_TRUE(m.put_mushroom(world, at, ItemIds::MUSHROOM, 13));
    // Growing back also erases the record of the picking.
    EXPECT_TRUE(m.mush_picked.empty());
    m.mush_picked = {{"a", 10}, {"b", 11}};
    // On day 13 "a" is three days old and is dropped, while "b" is two days old and stays.
    m.prune_mush_picked(13);
    EXPECT_EQ(m.mush_picked.size(), 1u);
    EXPECT_EQ(m.mush_picked.count("b"), 1u);
}

TEST(WildMushrooms, the_kind_follows_the_nearest_log) {
    // A meadow gives champignons 7 in 10 and false puffballs 3 in 10.
    const auto meadow = WildMushrooms::habitat(-1);
    // The two rolls lie either side of the 0.7 where the first kind's share ends.
    EXPECT_EQ(WildMushrooms::pick_weighted(meadow, 0.69), ItemIds::MUSHROOM);
    EXPECT_EQ(WildMushrooms::pick_weighted(meadow, 0.71), ItemIds::MUSH_FALSE_PUFF);
    FlatLife world;
    WildMushrooms m;
    // Two logs at the same distance: the one with the lower dj decides.
    world.cells[{4, 100, 98, FlatLife::TOP + 1}] = Vox::ASPEN_LOG;
    world.cells[{4, 100, 102, FlatLife::TOP + 1}] = Vox::BIRCH_LOG;
    engine::Rng rng(1);
    const ItemId kind = m.mushroom_kind(world, 4, 100, 100, FlatLife::TOP, rng);
    bool aspen = false;
    // The kind is drawn at random, so the test asks only that it belongs to the aspen list.
    for (const WeightedItem& w : WildMushrooms::habitat(Vox::ASPEN_LOG)) aspen = aspen || w.item == kind;
    EXPECT_TRUE(aspen);
}

TEST(AppleTrees, a_tree_hangs_one_apple_per_spot_up_to_seven) {
    struct Case {
        int spots;
        int apples;
    };
    // One case stays under the cap of seven and one goes well over it.
    for (const Case& k : {Case{3, 3}, Case{20, 7}}) {
        FlatLife world;
        const int h = FlatLife::TOP;
        int made = 0;
        // The 5 by 5 square has room for 25 leaves; both loops stop once the wanted number is
        // placed.
        for (int dj = -2; dj <= 2 && made < k.spots; ++dj)
            for (int di = -2; di <= 2 && made < k.spots; ++di) {
                world.cells[{4, 500 + di, 500 + dj, h + 5}] = Vox::LEAVES;
                ++made;
            }
        EXPECT_EQ(AppleTrees::hang_apples_on(world, 4, 500, 500, h, 1337), k.apples);
        EXPECT_EQ(int(world.wild.size()), k.apples);
        // Every apple hangs 5 cm above the underside of its leaf block.
        for (const auto& [p, item] : world.wild) {
            EXPECT_EQ(item, ItemIds::APPLE);
            EXPECT_EQ(Geom::block_at(p).y, h + 5);
        }
    }
}

TEST(AppleTrees, the_trunk_probe_finds_the_first_common_log) {
    FlatLife world;
    world.cells[{4, 301, 300, FlatLife::TOP + 3}] = Vox::BIRCH_LOG;
    // A birch log right beside the spot does not count as a trunk.
    EXPECT_FALSE(AppleTrees::trunk_near(world, 4, 300, 300, FlatLife::TOP).has_value());
    world.cells[{4, 299, 301, FlatLife::TOP + 2}] = Vox::LOG;
    const auto t = AppleTrees::trunk_near(world, 4, 300, 300, FlatLife::TOP);
    ASSERT_TRUE(t.has_value());
    // The result holds the column's own i and j, not offsets from the probed spot.
    EXPECT_EQ(*t, glm::ivec2(299, 301));
}
