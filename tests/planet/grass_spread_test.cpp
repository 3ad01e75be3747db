/*
 * Checks when dirt turns to grass by stepping simulated time over one loaded chunk of stone.
 * Ground laid with put_box wakes nothing, while a write through the block access reaches the grass
 * timers by way of the fixture's sink. Each scenario therefore lays its ground first, makes its
 * waking write next, and only then advances the clock.
 */
#include "planet/grass_spread.h"

#include <gtest/gtest.h>

#include "living_ground_fixture.h"

namespace {

constexpr int F = 4;
constexpr int C = 40;

// Dirt at layer 60 under a stone at 61; the cells above 61 as given.
void dirt_under_stone(LivingGround& g, int y62) {
    // Column 40 falls in chunk 40 / 16 = 2 at local cell 8, so this single chunk holds every cell
    // written here.
    g.load_block(F, 2, 2, 1);
    g.put_box(F, C, C, C, C, 60, 60, Vox::DIRT);
    g.put_box(F, C, C, C, C, 61, 61, Vox::STONE);
    g.put_box(F, C, C, C, C, 62, 62, y62);
}

}  // namespace

TEST(GrassSpread, RegrowsUnderTheLitRulesAfterSixtySeconds) {
    struct Case {
        const char* name;
        int y61;  // written last (the mined or placed cell)
        int y62;
        bool grows;
    };
    const Case cases[] = {
        {"open sky", Vox::AIR, Vox::AIR, true},
        {"leaves two layers up", Vox::AIR, Vox::LEAVES, true},
        {"spruce leaves two layers up", Vox::AIR, Vox::SPRUCE_LEAVES, true},
        {"glass two layers up", Vox::AIR, Vox::GLASS, false},
        {"stone two layers up", Vox::AIR, Vox::STONE, false},
        {"leaves directly above", Vox::LEAVES, Vox::AIR, false},
        {"glass directly above", Vox::GLASS, Vox::AIR, false},
        {"water directly above", Vox::WATER, Vox::AIR, false},
    };
    for (const Case& c : cases) {
        LivingGround g;
        dirt_under_stone(g, c.y62);
        // This is the first write that goes through the sink, so it must come after the cell at 62
        // is in place.
        ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 61, c.y61)) << c.name;
        g.grass.update(59.5, g.blocks);
        EXPECT_EQ(g.at(F, C, C, 60), Vox::DIRT) << c.name;
        // 59.5 + 0.5 is exactly 60 in binary floating point, so the boundary is hit without
        // rounding.
        g.grass.update(0.5, g.blocks);
        EXPECT_EQ(g.at(F, C, C, 60), c.grows ? Vox::GRASS : Vox::DIRT) << c.name;
        EXPECT_TRUE(g.grass.idle()) << c.name;
    }
}

TEST(GrassSpread, BlockTwoUpCancelsTheTimerAndTakingItAwayStartsAnew) {
    LivingGround g;
    dirt_under_stone(g, Vox::AIR);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 61, Vox::AIR));
    g.grass.update(30.0, g.blocks);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 62, Vox::PLANKS));
    // A negative value means that no timer runs for the cell.
    EXPECT_LT(g.grass.left(F, C, C, 60), 0.0);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 62, Vox::AIR));
    EXPECT_DOUBLE_EQ(g.grass.left(F, C, C, 60), GrassSpread::TIME);
    // A second disturbance does not restart a running timer.
    g.grass.update(10.0, g.blocks);
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 63, Vox::AIR));
    EXPECT_DOUBLE_EQ(g.grass.left(F, C, C, 60), GrassSpread::TIME - 10.0);
}

TEST(GrassSpread, PlacedDirtAndChangedCellsDoNotGrow) {
    LivingGround g;
    g.load_block(F, 2, 2, 1);
    // Dirt placed in the open does not start its own timer.
    ASSERT_TRUE(g.blocks.set_block_ijy(F, C, C, 61, Vox::DIRT));
    EXPECT_LT(g.grass.left(F, C, C, 61), 0.0);
    // A ripe timer whose cell was dug meanwhile does nothing.
    LivingGround h;
    dirt_under_stone(h, Vox::AIR);
    ASSERT_TRUE(h.blocks.set_block_ijy(F, C, C, 61, Vox::AIR));
    // put_box bypasses the sink, so the timer keeps running over the changed cell and has to look
    // at the block when it ripens.
    h.put_box(F, C, C, C, C, 60, 60, Vox::SAND);
    h.grass.update(61.0, h.blocks);
    EXPECT_EQ(h.at(F, C, C, 60), Vox::SAND);
}

TEST(GrassSpread, DisturbancesAtTheEdgesOfTheLayers) {
    LivingGround g;
    g.load_block(F, 2, 2, 1);
    // Calling disturb directly reaches the bottom and top layers, and a column off the face,
    // without editing any block.
    g.grass.disturb(g.blocks, F, C, C, 0);
    g.grass.disturb(g.blocks, F, C, C, 1);
    g.grass.disturb(g.blocks, F, C, C, 127);
    g.grass.disturb(g.blocks, F, -1, -1, 61);
    g.grass.update(100.0, g.blocks);
    EXPECT_TRUE(g.grass.idle());
}
