#include "planet/water_flow.h"

#include <gtest/gtest.h>

#include "living_ground_fixture.h"

namespace {

constexpr int F = 4;
constexpr int C = 40;  // a column well inside the loaded 16 x 16 chunks 1..3

}  // namespace

TEST(WaterFlow, PondFallsIntoTheHoleAndSpreadsThreeOnTheFloor) {
    LivingGround g;
    g.load_block(F, 1, 1, 3);
    g.put_box(F, C - 4, C + 4, C - 4, C + 4, 61, 61, Vox::WATER);  // a pond one deep
    g.put_box(F, C - 5, C + 5, C - 5, C + 5, 62, 62, Vox::AIR);
    // A shaft under the pond's middle down to a long tunnel at layer 55.
    g.put_box(F, C - 8, C + 8, C, C, 55, 55, Vox::AIR);
    for (int y = 56; y <= 59; ++y) g.put_box(F, C, C, C, C, y, y, Vox::AIR);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 60, Vox::AIR));  // the mined block
    g.run_water(-1);
    for (int y = 55; y <= 60; ++y) EXPECT_EQ(g.at(F, C, C, y), Vox::WATER) << y;
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(g.at(F, C + d, C, 55), Vox::WATER) << d;
        EXPECT_EQ(g.at(F, C - d, C, 55), Vox::WATER) << d;
    }
    EXPECT_EQ(g.at(F, C + 4, C, 55), Vox::AIR);
    EXPECT_EQ(g.at(F, C - 4, C, 55), Vox::AIR);
    EXPECT_EQ(g.water.level_of(F, C + 3, C, 55), 3);
    EXPECT_EQ(g.water.level_of(F, C, C, 55), 0) << "falling water keeps its level";
}

TEST(WaterFlow, AHoleFillsFromItsBottomUp) {
    LivingGround g;
    g.load_block(F, 1, 1, 3);
    g.put_box(F, C, C, C, C, 61, 61, Vox::WATER);
    g.put_box(F, C - 1, C + 1, C - 1, C + 1, 56, 60, Vox::AIR);  // a 3 x 3 pit, 5 deep
    g.water.disturb(g.blocks, F, C, C, 60);
    // The first step takes the water to the bottom before anything spreads.
    g.water.update(WaterFlow::PERIOD, g.blocks, -1);
    EXPECT_EQ(g.at(F, C, C, 56), Vox::WATER);
    g.run_water(-1);
    for (int j = C - 1; j <= C + 1; ++j)
        for (int i = C - 1; i <= C + 1; ++i) EXPECT_EQ(g.at(F, i, j, 56), Vox::WATER) << i << "," << j;
    for (int y = 56; y <= 60; ++y) EXPECT_EQ(g.at(F, C, C, y), Vox::WATER) << y;
}

TEST(WaterFlow, BreachedSeaFloodsEveryReachableCellAtOrBelowSeaLevel) {
    struct Case {
        int sea_layer;
        bool floods_far;
    };
    for (const Case c : {Case{58, true}, Case{-1, false}}) {
        LivingGround g;
        g.load_block(F, 1, 1, 3);
        // Water 51..58 west of a stone wall; a cave of 12 x 7 x 2 east of it,
        // breached at its upper layer (water does not rise).
        g.put_box(F, 16, C - 1, 16, 63, 51, 58, Vox::WATER);
        g.put_box(F, C + 1, C + 12, C - 3, C + 3, 54, 55, Vox::AIR);
        ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 55, Vox::AIR));
        g.run_water(c.sea_layer);
        int dry = 0;
        for (int j = C - 3; j <= C + 3; ++j)
            for (int i = C + 1; i <= C + 12; ++i)
                for (int y = 54; y <= 55; ++y) dry += g.at(F, i, j, y) != Vox::WATER;
        if (c.floods_far)
            EXPECT_EQ(dry, 0);
        else
            EXPECT_GT(dry, 60) << "a lake above the sea keeps its reach of 3";
        EXPECT_TRUE(g.water.idle());
    }
}

TEST(WaterFlow, PouredWaterIsASourceWithReachThree) {
    LivingGround g;
    g.load_block(F, 1, 1, 3);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 61, Vox::WATER));
    g.water.disturb(g.blocks, F, C, C, 61);
    g.run_water(-1);
    EXPECT_EQ(g.water.level_of(F, C, C, 61), -1);
    EXPECT_EQ(g.at(F, C + 3, C, 61), Vox::WATER);
    EXPECT_EQ(g.at(F, C + 1, C - 2, 61), Vox::WATER);
    EXPECT_EQ(g.at(F, C + 4, C, 61), Vox::AIR);
    EXPECT_EQ(g.at(F, C + 2, C + 2, 61), Vox::AIR);
}

TEST(WaterFlow, WaterAtItsReachStillFallsWhenOpenedBelow) {
    LivingGround g;
    g.load_block(F, 1, 1, 3);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 61, Vox::WATER));
    g.water.disturb(g.blocks, F, C, C, 61);
    g.run_water(-1);
    ASSERT_EQ(g.water.level_of(F, C + 3, C, 61), 3);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C + 3, C, 60, Vox::AIR));
    g.run_water(-1);
    EXPECT_EQ(g.at(F, C + 3, C, 60), Vox::WATER);
    EXPECT_EQ(g.at(F, C + 4, C, 60), Vox::STONE);
}

TEST(WaterFlow, RateIsSixtyCellsEveryQuarterSecond) {
    LivingGround g;
    g.load_block(F, 1, 1, 3);
    g.put_box(F, 16, 63, 16, 63, 61, 61, Vox::WATER);
    for (int i = 16; i < 64; ++i) g.water.disturb(g.blocks, F, i, 40, 61);
    const size_t before = g.water.queue_size();
    g.water.update(0.1, g.blocks, -1);  // the timer starts at 0: one step at once
    EXPECT_EQ(g.water.queue_size(), before - 60);
    g.water.update(0.1, g.blocks, -1);
    EXPECT_EQ(g.water.queue_size(), before - 60) << "waits for the rest of 0.25 s";
    g.water.update(0.2, g.blocks, -1);
    EXPECT_EQ(g.water.queue_size(), before - 120);
}

TEST(WaterFlow, StopsAtUnloadedChunksAndOddCellsDrain) {
    LivingGround g;
    g.load(ChunkKey{0, 0, 0});
    // A source on the chunk's +i edge: nothing is written into the missing chunk.
    ASSERT_TRUE(g.blocks.set_block_ijy(0, 15, 5, 61, Vox::WATER));
    g.water.disturb(g.blocks, 0, 15, 5, 61);
    // Layer 0, the top layer and a cube corner column.
    g.water.disturb(g.blocks, 0, 0, 0, 0);
    g.water.disturb(g.blocks, 0, 0, 0, 127);
    g.water.disturb(g.blocks, 0, -1, -1, 61);
    g.water.disturb(g.blocks, 0, 4352, 4352, 61);
    ASSERT_TRUE(g.blocks.set_block_ijy(0, 0, 0, 127, Vox::WATER));
    g.water.disturb(g.blocks, 0, 0, 0, 127);
    EXPECT_LT(g.run_water(-1), 4000);
    EXPECT_TRUE(g.water.idle());
    EXPECT_EQ(g.at(0, 16, 5, 61), Vox::AIR);
    EXPECT_EQ(g.at(0, 12, 5, 61), Vox::WATER);
    EXPECT_EQ(g.at(0, 0, 0, 61), Vox::WATER) << "water at 127 fell down the empty column";
    EXPECT_EQ(g.at(0, 0, 0, 0), Vox::STONE);
}
