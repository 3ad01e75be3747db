/*
 * Checks the rules that open items and recipes as the player crafts things. A CraftState holds the
 * ids crafted so far; the queries on Items compare it with the prerequisites in the unlock table
 * and answer either yes or no or with the display names still missing. Some recipes carry a gate
 * of their own, which counts instead of the gate of the item they produce. The remaining tests pin
 * the depth and order of the tree and the saving of a state as a list.
 */
#include "items/tech_tree.h"

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

TEST(TechTree, depth_matches_the_tree_layout_for_every_entry) {
    using I = Items;
    struct Case {
        ItemId item;
        int depth;
    };
    // The depth column the interface lays the tree out by.
    const Case cases[] = {
        {I::SHARP_STONE, 0}, {Vox::PLANKS, 0}, {I::STICK, 0}, {I::HOE, 1}, {I::SHOVEL_WOOD, 1}, {Vox::TABLE, 1}, {I::DOOR, 2},
        {I::CHEST, 2}, {I::SAFE, 4}, {I::BED, 3}, {I::ROPE, 0}, {I::STOVE, 4}, {I::POT, 4}, {I::PAN, 4},
        {I::DINING_TABLE, 2}, {I::BUCKET, 4}, {I::SOUP, 5}, {I::LADDER, 1}, {I::FENCE, 2}, {I::GATE, 3},
        {Vox::FURNACE, 2}, {I::CHARCOAL, 3}, {Vox::GLASS, 3}, {Vox::BRICK, 3}, {I::IRON_INGOT, 3},
        {I::COPPER_INGOT, 3}, {I::GOLD_INGOT, 4}, {Vox::CUTTER, 4}, {I::SILICON, 3}, {I::SILICON_WAFER, 5},
        {I::COPPER_WIRE, 4}, {I::SOLAR_PANEL, 6}, {I::POD, 6}, {I::WIND_TURBINE, 5}, {I::BATTERY, 5},
        {I::CONTROLLER, 5}, {I::RECYCLER, 6}, {I::RAW_DIAMOND, 1}, {I::DIAMOND, 2}, {I::ACTIVE_CHARCOAL, 4},
        {I::FISHING_ROD, 2}, {I::FISH_TRAP, 2}, {I::CONDUIT, 5}, {I::JUNCTION, 6}, {I::SOCKET, 6},
        {I::ELECTRIC_LAMP, 6}, {I::POWER_SWITCH, 6}, {I::ENERGY_CELL_EMPTY, 7}, {I::BLASTER, 8}, {I::RIFLE, 9},
        {I::CHITIN_ARMOR, 1}, {I::STIM, 1}, {I::ENERGY_CELL, 1}, {I::RESIN_PATCH, 1}, {I::PLASMA_CUTTER, 1},
        {I::QUIET_BOOTS, 1}, {I::FLASHLIGHT, 4}, {I::REGENERATOR, 1}, {I::KVARRA_SHIELD, 1}, {I::CHIP, 4},
        {I::SCANNER, 4}, {I::PAGER, 5}, {I::LAMP, 4}, {I::AXE_IRON, 1}, {I::PICK_IRON, 4}, {I::SHOVEL_IRON, 1},
        {I::HAZMAT, 4}, {I::HULL_PLATE, 4}, {I::ENGINE, 5}, {I::TANK, 5}, {I::NAVCOMP, 5}, {I::SHIP, 6},
        {I::LAUNCH_PAD, 1}, {I::FUR_COAT, 1}, {I::SABER_BLUE, 9}, {I::SABER_GREEN, 9}, {I::SABER_RED, 9},
    };
    // The loop below indexes unlocks() with the position of the case, so both sizes are asserted
    // first; a shorter table would otherwise be read past its end.
    ASSERT_EQ(std::size(cases), 77u);
    ASSERT_EQ(Items::unlocks().size(), 77u);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(Items::name_of(cases[k].item));
        // The position in the table is checked along with the depth, so inserting or moving a row
        // needs the same change in the cases.
        EXPECT_EQ(Items::unlocks()[k].item, cases[k].item) << "tree order";
        EXPECT_EQ(Items::tech_depth(cases[k].item), cases[k].depth);
    }
    // An item without an entry and an invalid id both count as depth 0, the same as a root of the
    // tree.
    EXPECT_EQ(Items::tech_depth(Items::METAL_FRAGMENT), 0);
    EXPECT_EQ(Items::tech_depth(-1), 0);
}

TEST(TechTree, unlocking) {
    CraftState state;
    EXPECT_TRUE(Items::is_unlocked(Items::METAL_FRAGMENT, state)) << "no entry";
    EXPECT_TRUE(Items::is_unlocked(Items::STICK, state)) << "empty list";
    EXPECT_FALSE(Items::is_unlocked(Items::HOE, state));
    // Crafting one sort of planks also marks the plain ones. The table needs planks and sticks, so
    // after this only the sticks are missing.
    state.mark_crafted(Vox::ASPEN_PLANKS);
    EXPECT_TRUE(state.is_crafted(Vox::PLANKS)) << "any planks mark plain planks";
    EXPECT_FALSE(Items::is_unlocked(Vox::TABLE, state));
    EXPECT_EQ(Items::missing_for(Vox::TABLE, state), (std::vector<std::string>{"Палки"}));
    state.mark_crafted(Items::STICK);
    EXPECT_TRUE(Items::is_unlocked(Items::HOE, state));
    EXPECT_TRUE(Items::is_unlocked(Vox::TABLE, state));
    EXPECT_TRUE(Items::missing_for(Vox::TABLE, state).empty());

    state.mark_crafted(Vox::SPRUCE_LOG);
    EXPECT_TRUE(state.is_crafted(Vox::LOG));
    // The folding goes to the plain log, not to every relative: marking BIRCH_LOG_I leaves
    // BIRCH_LOG unmarked.
    state.mark_crafted(Vox::BIRCH_LOG_I);
    EXPECT_FALSE(state.is_crafted(Vox::BIRCH_LOG)) << "only what was marked";
}

TEST(TechTree, own_gates_replace_the_output_gate) {
    CraftState state;
    // Row 62 (stim from an amber heart) waits for the heart, whatever the gland.
    state.mark_crafted(Items::LURKER_GLAND);
    // The gland alone opens row 59, while row 62 stays shut until the heart is marked, although
    // stim itself is already within reach.
    EXPECT_TRUE(Items::recipe_unlocked(59, state));
    EXPECT_FALSE(Items::recipe_unlocked(62, state));
    EXPECT_EQ(Items::recipe_missing(62, state), (std::vector<std::string>{"Янтарное сердце"}));
    state.mark_crafted(Items::AMBER_HEART);
    EXPECT_TRUE(Items::recipe_unlocked(62, state));
    EXPECT_TRUE(Items::recipe_missing(62, state).empty());

    CraftState fresh;
    CraftState creative;
    // Creative mode opens row 68 with nothing crafted, as the comparison with the fresh state
    // shows.
    creative.creative = true;
    EXPECT_TRUE(Items::recipe_unlocked(68, creative));
    EXPECT_FALSE(Items::recipe_unlocked(68, fresh));
    EXPECT_EQ(Items::recipe_missing(31, fresh), (std::vector<std::string>{"Железный слиток"}));
    EXPECT_FALSE(Items::recipe_unlocked(-1, fresh));
    // Index 92 stays closed even in creative mode.
    EXPECT_FALSE(Items::recipe_unlocked(92, creative));
    // An index of 500 gives an empty list, so an empty list alone does not prove that a recipe
    // exists or is open.
    EXPECT_TRUE(Items::recipe_missing(500, fresh).empty());
}

TEST(TechTree, every_prerequisite_is_a_known_id) {
    for (const UnlockRow& row : Items::unlocks()) {
        EXPECT_TRUE(Items::is_known(row.item)) << row.item;
        // A prerequisite with an unknown id could not be crafted in play, and the row that needs
        // it would stay locked.
        for (ItemId p : row.needs()) EXPECT_TRUE(Items::is_known(p)) << row.item << " needs " << p;
    }
}

TEST(CraftState, crafted_list_round_trip) {
    CraftState a;
    for (ItemId id : {ItemId(Items::RIFLE), ItemId(Vox::BIRCH_PLANKS), ItemId(Items::STICK)}) a.mark_crafted(id);
    const std::vector<ItemId> list = a.crafted_list();
    // Three marks give four entries, since birch planks bring the plain planks along. The order
    // does not follow the marking: the rifle was marked first and comes last.
    EXPECT_EQ(list, (std::vector<ItemId>{Vox::PLANKS, Vox::BIRCH_PLANKS, Items::STICK, Items::RIFLE}));
    CraftState b;
    // Loading the list marks each id again. The plain planks are already in it, so the folding
    // adds nothing and the list comes back unchanged.
    b.mark_all(list);
    EXPECT_EQ(b.crafted_list(), list);
    b.clear();
    EXPECT_TRUE(b.crafted_list().empty());
}

}  // namespace
