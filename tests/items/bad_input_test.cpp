// Every rule answers ids and counts from outside (a kit sent by a client, a
// stored record) with its silent value, never a crash or an out-of-range read.
#include <climits>

#include <gtest/gtest.h>

#include "items/items.h"
#include "items/recycler.h"

namespace {

// Each id here must stay unassigned: giving one of them to a real item, say 43 or 105, breaks the
// expectations below. INT_MIN and INT_MAX catch arithmetic on an id before its range check.
constexpr ItemId BAD_IDS[] = {-1, -100, INT_MIN, 43, 99, 105, 149, 276, 1000, INT_MAX};
// Both sides of the valid range. 92 has to lie past the last recipe, so a table that grows to
// include index 92 needs new values here.
constexpr int BAD_INDEXES[] = {-1, 92, 93, INT_MIN, INT_MAX};

TEST(BadInput, unknown_ids_get_silent_values) {
    for (ItemId id : BAD_IDS) {
        // Adds the id to a failure message, which otherwise would not tell which pass of the loop
        // failed.
        SCOPED_TRACE(id);
        EXPECT_EQ(Items::name_of(id), "Неизвестно");
        EXPECT_EQ(Items::color_of(id), glm::vec3(0.7f));
        EXPECT_EQ(Items::sprite_path(id), "");
        EXPECT_TRUE(Items::group_of(id).empty());
        EXPECT_FALSE(Items::is_block(id));
        EXPECT_FALSE(Items::is_tool_item(id));
        EXPECT_EQ(Items::durability_of(id), 0);
        EXPECT_EQ(Items::required_kind(id), "");
        EXPECT_EQ(Items::drop_of(id), 0);
        EXPECT_EQ(Items::step_sound_for(id), "");
        EXPECT_FALSE(Items::is_tree_block(id));
        EXPECT_FALSE(Items::is_food(id));
        EXPECT_EQ(Items::bio_value(id), 0);
        EXPECT_EQ(Items::tech_depth(id), 0);
        EXPECT_DOUBLE_EQ(Items::value_of(id), 1.0);
        EXPECT_FALSE(Items::is_weapon(id));
        EXPECT_FALSE(Items::is_pad_part(id));
        EXPECT_FALSE(Recycler::can_recycle(id));
        EXPECT_DOUBLE_EQ(Recycler::secs_for(id), Recycler::SEC_MIN);
        EXPECT_EQ(Items::stack_of(id), 60);
        EXPECT_EQ(Items::cells_for(id, 0), 0);
        // An unknown id still stacks to 60, so one cell already holding 5 has room for 60 - 5 =
        // 55.
        EXPECT_EQ(Items::room_for({{id, 5}}, id, 1), 55);
    }
}

TEST(BadInput, recipe_indexes_outside_the_table) {
    CraftState state;
    // Creative mode and all four stations are on, so a refusal below comes from the index and not
    // from a missing station.
    state.creative = true;
    const Stations all{.table = true, .furnace = true, .cutter = true, .stove = true};
    for (int index : BAD_INDEXES) {
        SCOPED_TRACE(index);
        Inventory inv = {{ItemIds::STICK, 5}};
        EXPECT_FALSE(Items::can_craft(inv, index, all, state));
        EXPECT_FALSE(Items::craft(inv, index, all, state));
        EXPECT_FALSE(Items::take_inputs(inv, index, all, state));
        // The three refused calls must leave the inventory untouched.
        EXPECT_EQ(inv, (Inventory{{ItemIds::STICK, 5}}));
        EXPECT_FALSE(Items::station_ok(index, all));
        EXPECT_EQ(Items::station_name(index), "");
        EXPECT_FALSE(Items::is_smelt(index));
        EXPECT_EQ(Items::inputs_text(index), "");
        EXPECT_FALSE(Items::recipe_unlocked(index, state));
        EXPECT_TRUE(Items::recipe_missing(index, state).empty());
    }
}

TEST(BadInput, counts_at_or_below_zero_and_huge) {
    // Such entries should never be stored, but rules must survive them.
    const Inventory odd = {{ItemIds::STICK, -5}, {ItemIds::CHARCOAL, 0}, {ItemIds::WORM, INT_MAX}};
    // Only the worms take cells: 2147483647 / 60 is 35791394 with a remainder, so one more cell.
    // Rounding up by adding 59 to the count first would overflow.
    EXPECT_EQ(Items::cells_used(odd), INT_MAX / 60 + 1);
    EXPECT_EQ(Items::fuel_available(odd), 0);
    // A copy, because burn_fuel changes its inventory and the later checks still read odd.
    Inventory burn = odd;
    EXPECT_FALSE(Items::burn_fuel(burn, 1));
    EXPECT_EQ(Items::trap_fish(odd), 0);
    Inventory huge = {{ItemIds::CHARCOAL, INT_MAX}, {ItemIds::STICK, INT_MAX}};
    // Two entries of INT_MAX each, so a plain int sum would overflow.
    EXPECT_EQ(Items::fuel_available(huge), INT_MAX) << "saturates";
    EXPECT_TRUE(Items::burn_fuel(huge, 9));
    EXPECT_EQ(Items::dishes_on(huge), INT_MAX) << "saturates";
    EXPECT_FALSE(Items::pan_recipe(odd).has_value());
}

}  // namespace
