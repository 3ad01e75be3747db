/*
 * Pins down the block table as seen through the lookup functions in Vox: hardness, tool kind,
 * solidity, wood species, log direction, atlas tiles and names. The tests build no world and share
 * no state, so each can run alone and in any order. Most walk a small table of cases or compare
 * literal ids and tile numbers, so a changed row in the block table shows up here as a failed
 * expectation. Raw ids such as 43, 99 and -1 check that lookups still answer for odd input.
 */
#include "planet/vox.h"

#include <gtest/gtest.h>

TEST(Vox, hardness_and_kind) {
    struct Case { BlockId b; double hardness; std::string_view kind; };
    // The bare ids 43 and -5 get hardness 0.6 and an empty kind, the same answer as AIR and WATER,
    // so that pair of values does not identify a block.
    const Case cases[] = {
        {Vox::BEDROCK, -1.0, ""},       {Vox::LOG_J, 2.4, "wood"},       {Vox::AIR, 0.6, ""},
        {Vox::WATER, 0.6, ""},          {Vox::GLASS, 0.9, "stone"},      {Vox::RESIN, 1.2, "dirt"},
        {Vox::TABLE, 1.8, "wood"},      {Vox::LEAVES, 0.2, ""},          {Vox::METAL_BLOCK, 5.2, "stone"},
        {Vox::SPRUCE_LOG_I, 2.4, "wood"}, {Vox::DIAMOND_ORE, 5.0, "stone"}, {43, 0.6, ""},
        {-5, 0.6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        EXPECT_DOUBLE_EQ(Vox::hardness(c.b), c.hardness);
        EXPECT_EQ(Vox::block_kind(c.b), c.kind);
        // Ties is_wood to the kind string: LEAVES has an empty kind and so must not count as wood,
        // while TABLE must.
        EXPECT_EQ(Vox::is_wood(c.b), c.kind == "wood");
    }
}

TEST(Vox, solid_opaque_placeable) {
    struct Case { BlockId b; bool solid, opaque, placeable; };
    // The three flags are independent: WATER can be placed without being solid, GLASS is solid but
    // not opaque, and BEDROCK is both yet cannot be placed. Ids 43 and -1 act as solid, opaque
    // blocks that nobody can place.
    const Case cases[] = {
        {Vox::AIR, false, false, false},   {Vox::WATER, false, false, true},  {Vox::LEAVES, true, true, true},
        {Vox::GLASS, true, false, true},   {Vox::BEDROCK, true, true, false}, {Vox::FURNACE, true, true, true},
        {Vox::SPRUCE_PLANKS, true, true, true}, {43, true, true, false},  {-1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        EXPECT_EQ(Vox::is_solid(c.b), c.solid);
        EXPECT_EQ(Vox::is_opaque(c.b), c.opaque);
        EXPECT_EQ(Vox::is_placeable(c.b), c.placeable);
    }
}

TEST(Vox, wood_classes_over_the_whole_table) {
    int logs = 0, trunks = 0, leaves = 0, planks = 0;
    // Starts at -2 and ends at COUNT + 2, so the predicates are also called with ids on both sides
    // of the table; a stray match there would upset the totals below.
    for (BlockId b = -2; b < Vox::COUNT + 3; ++b) {
        logs += Vox::is_log(b);
        trunks += Vox::is_trunk(b);
        leaves += Vox::is_leaves(b);
        planks += Vox::is_planks(b);
        if (Vox::is_trunk(b)) {
            EXPECT_TRUE(Vox::is_log(b)) << b;
        }
        if (Vox::is_log(b)) {
            EXPECT_EQ(Vox::hardness(b), 2.4) << b;
            EXPECT_TRUE(Vox::is_trunk(Vox::log_base(b))) << b;
            EXPECT_EQ(Vox::name(b), Vox::name(Vox::log_base(b))) << b;
            EXPECT_EQ(Vox::tiles(b), Vox::tiles(Vox::log_base(b))) << b;
        }
    }
    // Four trunks in three directions each: 4 x 3 = 12.
    EXPECT_EQ(logs, 12);
    EXPECT_EQ(trunks, 4);
    EXPECT_EQ(leaves, 4);
    EXPECT_EQ(planks, 4);
}

TEST(Vox, lying_logs) {
    EXPECT_EQ(Vox::log_along(Vox::BIRCH_LOG_I, 2), Vox::BIRCH_LOG_J);
    EXPECT_EQ(Vox::log_along(Vox::SPRUCE_LOG_J, 0), Vox::SPRUCE_LOG);
    EXPECT_EQ(Vox::log_along(Vox::STONE, 1), Vox::STONE);
    EXPECT_EQ(Vox::log_along(Vox::LOG, 1), Vox::LOG_I);
    EXPECT_EQ(Vox::log_along(Vox::ASPEN_LOG, 2), Vox::ASPEN_LOG_J);
    EXPECT_EQ(Vox::log_along(Vox::LOG, 3), Vox::LOG);
    EXPECT_EQ(Vox::log_axis(Vox::LOG_J), 2);
    EXPECT_EQ(Vox::log_axis(Vox::BIRCH_LOG_I), 1);
    EXPECT_EQ(Vox::log_axis(Vox::LOG), 0);
    // STONE also gives 0, so axis 0 alone does not prove that a block is an upright log.
    EXPECT_EQ(Vox::log_axis(Vox::STONE), 0);
    EXPECT_EQ(Vox::log_base(Vox::ASPEN_LOG_I), Vox::ASPEN_LOG);
    EXPECT_EQ(Vox::log_base(Vox::GLASS), Vox::GLASS);
}

TEST(Vox, species_of_planks_and_leaves) {
    EXPECT_EQ(Vox::planks_of(Vox::ASPEN_LOG_J), Vox::ASPEN_PLANKS);
    // Aspen shares LEAVES with the plain LOG, so a leaf block does not tell which species it grew
    // on.
    EXPECT_EQ(Vox::leaves_of(Vox::ASPEN_LOG_J), Vox::LEAVES);
    EXPECT_EQ(Vox::planks_of(Vox::BIRCH_LOG), Vox::BIRCH_PLANKS);
    EXPECT_EQ(Vox::planks_of(Vox::SPRUCE_LOG_I), Vox::SPRUCE_PLANKS);
    EXPECT_EQ(Vox::planks_of(Vox::STONE), Vox::PLANKS);
    EXPECT_EQ(Vox::leaves_of(Vox::SPRUCE_LOG), Vox::SPRUCE_LEAVES);
    EXPECT_EQ(Vox::leaves_of(Vox::BIRCH_LOG), Vox::BIRCH_LEAVES);
    EXPECT_EQ(Vox::leaves_of(Vox::LOG), Vox::LEAVES);
    // The two arrays are paired by index; reordering one means reordering the other.
    for (size_t k = 0; k < Vox::ALL_LOGS.size(); ++k) EXPECT_EQ(Vox::planks_of(Vox::ALL_LOGS[k]), Vox::ALL_PLANKS[k]);
}

TEST(Vox, tiles) {
    EXPECT_EQ(Vox::tile_for(Vox::GRASS, 2), 0);
    EXPECT_EQ(Vox::tile_for(Vox::GRASS, 3), 2);
    EXPECT_EQ(Vox::tile_for(Vox::GRASS, 0), 1);
    EXPECT_EQ(Vox::tile_for(Vox::GRASS, 5), 1);
    // Ids 99 and -1 both fall back to tile 3.
    EXPECT_EQ(Vox::tile_for(99, 2), 3);
    EXPECT_EQ(Vox::tile_for(-1, 0), 3);
    EXPECT_EQ(Vox::tile_for(Vox::TABLE, 3), 22);
    EXPECT_EQ(Vox::tile_for(Vox::FARMLAND, 2), 26);
    EXPECT_EQ(Vox::tile_for(Vox::FARMLAND, 4), 2);
    // Column first, then row, in an atlas 8 tiles wide: 44 % 8 = 4 and 44 / 8 = 5.
    EXPECT_EQ(Vox::tile_coords(44), glm::ivec2(4, 5));
    EXPECT_EQ(Vox::tile_coords(0), glm::ivec2(0, 0));
    EXPECT_EQ(Vox::tile_coords(7), glm::ivec2(7, 0));
    EXPECT_EQ(Vox::tile_coords(8), glm::ivec2(0, 1));
    // Every tile fits the 8 x 8 atlas.
    for (BlockId b = 0; b < Vox::COUNT; ++b)
        for (int t : Vox::tiles(b)) EXPECT_LT(t, Vox::GRID * Vox::GRID) << b;
}

TEST(Vox, log_faces) {
    // In want, x is the tile and y a flag that is 1 on some bark faces of lying logs. LOG_I has
    // its ends (tile 6) on faces 0 and 1, and LOG_J has one on face 4; LOG_J's bark has flag 0 on
    // face 2 but 1 on face 1.
    struct Case { BlockId b; int face; glm::ivec2 want; };
    const Case cases[] = {
        {Vox::LOG_I, 0, {6, 0}},        {Vox::LOG_I, 1, {6, 0}},        {Vox::LOG_I, 2, {5, 1}},
        {Vox::LOG_I, 4, {5, 1}},        {Vox::LOG_J, 2, {5, 0}},        {Vox::LOG_J, 1, {5, 1}},
        {Vox::LOG_J, 4, {6, 0}},        {Vox::BIRCH_LOG_J, 5, {34, 0}}, {Vox::BIRCH_LOG_J, 0, {33, 1}},
        {Vox::SPRUCE_LOG, 2, {40, 0}},  {Vox::SPRUCE_LOG, 0, {39, 0}},  {Vox::GRASS, 3, {2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Vox::log_face(c.b, c.face), c.want) << c.b << " face " << c.face;
}

TEST(Vox, names) {
    EXPECT_EQ(Vox::name(Vox::AIR), "Воздух");
    EXPECT_EQ(Vox::name(Vox::SPRUCE_LEAVES), "Еловые лапы");
    EXPECT_EQ(Vox::name(Vox::LOG_J), "Бревно");
    EXPECT_EQ(Vox::name(43), "");
    // Rows are in id order: the constant column names the id.
    EXPECT_EQ(Vox::ROWS[size_t(Vox::SPRUCE_PLANKS)].constant, "SPRUCE_PLANKS");
    EXPECT_EQ(Vox::ROWS[size_t(Vox::DIAMOND_ORE)].constant, "DIAMOND_ORE");
}
