/*
 * Checks the worth given to single items and to whole inventories: worked values, the size of the
 * base table, bounds over the id range and sums over bags. Many values are fractions such as 1/3
 * or 11/6, so single items are compared within 1e-12 instead of exactly. The inventory sums build
 * on the single values, with a chip at 25 and a stick at 0.125.
 */
#include "items/item_values.h"

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

using I = Items;

TEST(ItemValues, worked_values) {
    struct Case {
        ItemId item;
        double value;
    };
    // Raw numbers such as -4 and 1 << 30 are looked up too and must yield 1 rather than fail.
    const Case cases[] = {
        {Vox::LOG, 1},           {Vox::STONE, 1},          {Vox::COBBLE, 1},          {Vox::SAND, 1},
        {Vox::IRON_ORE, 1},      {Vox::PLANKS, 0.25},      {I::STICK, 0.125},         {I::IRON_INGOT, 1},
        {I::METAL_FRAGMENT, 1.0 / 3.0}, {Vox::TABLE, 5},   {I::CHARCOAL, 1},          {I::SILICON, 3},
        {I::SILICON_WAFER, 1.5}, {I::COPPER_WIRE, 1.5},    {I::ENERGY_CELL_EMPTY, 11.0 / 6.0},
        {I::ENERGY_CELL, 11.0 / 6.0}, {I::ROPE, 2},        {I::STIM, 40.0 / 9.0},     {I::CHICKEN_POTATO_MUSH, 3},
        {I::FRIED_FISH, 1.5},    {I::SOUP, 1},             {I::MUSHROOM_SOUP, 1},     {I::SHIP, 1},
        {I::RIFLE, 74},          {I::ANY_MUSHROOM, 1},     {I::ANY_FISH, 1.5},        {I::COOKED_CHICKEN, 1},
        {I::CHIP, 25},           {I::MUSH_BOROVIK, 1.5},   {I::MUSH_SATAN, 1},        {105, 1},
        {-4, 1},                 {1 << 30, 1},             {I::ANY_PLANKS, 0.25},     {Vox::GLASS, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Items::name_of(c.item));
        EXPECT_NEAR(Items::value_of(c.item), c.value, 1e-12);
    }
}

TEST(ItemValues, base_table_has_forty_rows) {
    EXPECT_EQ(Items::base_values().size(), 40u);
    for (const BaseValue& b : Items::base_values()) EXPECT_TRUE(Items::is_known(b.item));
}

TEST(ItemValues, every_value_is_positive_and_finite) {
    for (ItemId id = 0; id < ItemIds::ID_LIMIT; ++id) {
        const double v = Items::value_of(id);
        EXPECT_GT(v, 0.0) << id;
        EXPECT_LT(v, 1e6) << id;
    }
}

TEST(ItemValues, inventories) {
    // 2 chips at 25 plus 8 sticks at 0.125 make 50 + 1 = 51.
    EXPECT_DOUBLE_EQ(Items::value_of_inv({{I::CHIP, 2}, {I::STICK, 8}}), 51.0);
    EXPECT_DOUBLE_EQ(Items::value_of_inv(Inventory{}), 0.0);
    // The total is the same 51 as above, so the key "x", which is no number, adds nothing despite
    // its count of 5.
    EXPECT_DOUBLE_EQ(Items::value_of_inv(Contents::from_json(engine::Json::parse(R"({"151": 2, "100": 8, "x": 5})"))), 51.0);
    // A JSON null reads as an empty inventory, worth 0.
    EXPECT_DOUBLE_EQ(Items::value_of_inv(Contents::from_json(engine::Json::parse("null"))), 0.0);
}

}  // namespace
