/*
 * Checks the rules that tie a held tool to a block: whether it fits, how fast it digs, whether
 * digging is allowed, what drops and how a step sounds. Blocks and tools meet through a kind, one
 * of "wood", "stone" or "dirt". A fitting tool divides the hardness of the block by its speed, and
 * any other counts as speed 1.0. Whether a block may be dug at all is a separate question,
 * answered from the kind it demands.
 */
#include "items/tool_rules.h"

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

TEST(ToolRules, fits_and_speeds) {
    struct Case {
        ItemId tool;
        std::string_view kind;
        bool fits;
        double speed;
    };
    // A tool can fit several kinds at different speeds: the plasma cutter does wood at 6 and stone
    // at 9, though tool_kind names only stone for it. Wherever the fit is false, the speed is 1.0,
    // and a tool id of -1 is an empty hand.
    const Case cases[] = {
        {Items::SHARP_STONE, "stone", true, 1.25},
        {Items::SHARP_STONE, "wood", true, 1.6},
        {Items::SHARP_STONE, "dirt", false, 1.0},
        {Items::PICK_IRON, "", false, 1.0},
        {Items::PICK_IRON, "stone", true, 5.5},
        {Items::STICK, "wood", false, 1.0},
        {Items::PLASMA_CUTTER, "wood", true, 6.0},
        {Items::PLASMA_CUTTER, "stone", true, 9.0},
        {Items::SABER_BLUE, "wood", true, 8.0},
        {Items::SHOVEL_IRON, "dirt", true, 5.0},
        {Items::HOE, "dirt", false, 1.0},
        {-1, "wood", false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.kind);
        EXPECT_EQ(Items::tool_fits(c.tool, c.kind), c.fits);
        EXPECT_DOUBLE_EQ(Items::tool_speed_for(c.tool, c.kind), c.speed);
    }
    EXPECT_EQ(Items::tool_kind(Items::PLASMA_CUTTER), "stone");
    EXPECT_EQ(Items::tool_kind(Items::STICK), "");
    EXPECT_EQ(Items::durability_of(Items::HOE), 0);
    EXPECT_EQ(Items::durability_of(Items::SABER_RED), 900);
    // Durability is set per tool and does not follow the material: the iron axe has 50, the wooden
    // one 60.
    EXPECT_EQ(Items::durability_of(Items::AXE_IRON), 50);
    EXPECT_EQ(Items::durability_of(Items::AXE_WOOD), 60);
    EXPECT_TRUE(Items::is_tool_item(Items::SABER_GREEN));
    EXPECT_FALSE(Items::is_tool_item(Items::HOE));
    EXPECT_EQ(Items::tools().size(), 11u);
}

TEST(ToolRules, required_kind_and_hints) {
    // The table is of kind wood but demands no tool. block_kind decides which tools speed up the
    // work, required_kind which tool is compulsory.
    EXPECT_EQ(Items::required_kind(Vox::TABLE), "");
    EXPECT_EQ(Vox::block_kind(Vox::TABLE), "wood");
    EXPECT_EQ(Items::required_kind(Vox::BIRCH_LOG_J), "wood");
    EXPECT_EQ(Items::required_kind(Vox::RESIN), "dirt");
    EXPECT_EQ(Items::required_kind(Vox::GLASS), "stone");
    EXPECT_EQ(Items::required_kind(Vox::SPRUCE_LEAVES), "");
    // Bedrock and unknown ids demand no kind, so an empty answer does not mean that a block can be
    // broken.
    EXPECT_EQ(Items::required_kind(Vox::BEDROCK), "");
    EXPECT_EQ(Items::required_kind(99), "");
    EXPECT_EQ(Items::required_kind(-1), "");
    EXPECT_EQ(Items::kind_hint("wood"), "нужен камень или топор");
    EXPECT_EQ(Items::kind_hint("dirt"), "нужна лопата");
    EXPECT_EQ(Items::kind_hint("stone"), "нужен острый камень или отбойный молоток");
    EXPECT_EQ(Items::kind_hint(""), "");
}

TEST(ToolRules, dig_times) {
    // Dig time = hardness / speed of the held tool for the block's kind, 1.0 when it does not fit;
    // what the hero's hands and the server's judge both read.
    struct Case { ItemId held; int block; double seconds; bool may; };
    // Stone takes 2.2 seconds at speed 1.0, so the sharp stone needs 2.2 / 1.25 = 1.76 and the
    // iron pick 2.2 / 5.5 = 0.4. The iron pick on a table does not fit and needs the full 1.8, the
    // same as a bare hand.
    const Case cases[] = {
        {Items::PICK_STONE, Vox::STONE, 0.88, true},  {Items::SHARP_STONE, Vox::STONE, 1.76, true},
        {Items::PICK_IRON, Vox::STONE, 0.4, true},    {Items::SHARP_STONE, Vox::LOG, 1.5, true},
        {Items::AXE_WOOD, Vox::TABLE, 0.72, true},    {Items::PICK_IRON, Vox::TABLE, 1.8, true},
        {-1, Vox::TABLE, 1.8, true},                  // the workbench comes down by hand
        {-1, Vox::STONE, 2.2, false},                 // stone demands its tool
        {Items::AXE_WOOD, Vox::STONE, 2.2, false},    // a tool of another kind is a bare hand
        {Items::PICK_IRON, Vox::BEDROCK, -1.0, true},  // nothing digs bedrock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " on " << c.block);
        EXPECT_DOUBLE_EQ(Items::dig_seconds(c.block, c.held), c.seconds);
        // Both answers have to be read together: for bedrock may_dig is true, and only the
        // negative time says that it never breaks.
        EXPECT_EQ(Items::may_dig(c.block, c.held), c.may);
    }
}

TEST(ToolRules, drops) {
    struct Case {
        int block;
        ItemId drop;
    };
    // The _I and _J forms of a log drop the base log, so they stack as one item. Grass and
    // farmland turn into dirt, and stone into cobble. AIR means that nothing drops, which also
    // covers ids that are no block, such as the stick.
    const Case cases[] = {
        {Vox::SPRUCE_LOG_I, Vox::SPRUCE_LOG}, {Vox::LOG_J, Vox::LOG},     {Vox::BIRCH_LOG, Vox::BIRCH_LOG},
        {Vox::BIRCH_LEAVES, Vox::AIR},        {Vox::WATER, Vox::AIR},     {Vox::BEDROCK, Vox::AIR},
        {Vox::COBBLE, Vox::COBBLE},           {Vox::GLASS, Vox::GLASS},   {Vox::FARMLAND, Vox::DIRT},
        {Vox::GRASS, Vox::DIRT},              {Vox::STONE, Vox::COBBLE},  {Vox::TABLE, Vox::TABLE},
        {Vox::AIR, Vox::AIR},                 {43, Vox::AIR},             {-2, Vox::AIR},
        {Items::STICK, Vox::AIR},
    };
    for (const Case& c : cases) EXPECT_EQ(Items::drop_of(c.block), c.drop) << c.block;
}

TEST(ToolRules, step_sounds_and_block_tests) {
    EXPECT_EQ(Items::step_sound_for(Vox::ASPEN_LOG_J), "wood");
    // The sound is a rule of its own: iron ore sounds like gravel and bedrock like stone, while
    // air and unknown ids give an empty name.
    EXPECT_EQ(Items::step_sound_for(Vox::IRON_ORE), "gravel");
    EXPECT_EQ(Items::step_sound_for(Vox::AIR), "");
    EXPECT_EQ(Items::step_sound_for(Vox::TABLE), "wood");
    EXPECT_EQ(Items::step_sound_for(Vox::METAL_BLOCK), "metal");
    EXPECT_EQ(Items::step_sound_for(Vox::BEDROCK), "stone");
    EXPECT_EQ(Items::step_sound_for(Vox::SPRUCE_LEAVES), "leaves");
    EXPECT_EQ(Items::step_sound_for(Vox::FARMLAND), "dirt");
    EXPECT_EQ(Items::step_sound_for(43), "");
    EXPECT_EQ(Items::step_sound_for(-1), "");
    EXPECT_TRUE(Items::is_air(Vox::AIR));
    EXPECT_FALSE(Items::is_air(Vox::WATER));
    EXPECT_TRUE(Items::is_tree_block(Vox::SPRUCE_LOG_J));
    EXPECT_TRUE(Items::is_tree_block(Vox::ASPEN_LEAVES));
    // Planks are wood but not part of a living tree, so only logs and leaves pass here.
    EXPECT_FALSE(Items::is_tree_block(Vox::PLANKS));
}

}  // namespace
