/*
 * Checks the rules for gear: which fish a roll gives, what a trap does to its inventory, and how
 * weapons, sabers and worn items are told apart. Rolls are passed in as plain numbers, so each
 * catch is repeatable.
 */
#include "items/gear_rules.h"

#include <gtest/gtest.h>

#include "items/items.h"

namespace {

using I = Items;

TEST(GearRules, pick_fish_boundaries) {
    struct Case {
        double roll;
        ItemId fish;
    };
    // Each upper bound belongs to the lower band: 0.4 is still a carp and 0.41 a perch. A roll
    // outside 0..1 falls back to the carp.
    const Case cases[] = {
        {0.0, I::FISH_CARP},   {0.4, I::FISH_CARP},   {0.41, I::FISH_PERCH}, {0.7, I::FISH_PERCH},
        {0.71, I::FISH_BREAM}, {0.92, I::FISH_BREAM}, {0.93, I::FISH_PIKE},  {1.0, I::FISH_PIKE},
        {1.5, I::FISH_CARP},   {-0.2, I::FISH_CARP},
    };
    for (const Case& c : cases) EXPECT_EQ(Items::pick_fish(c.roll), c.fish) << c.roll;
}

TEST(GearRules, fish_trap) {
    // Two carp and two pike make four fish, which fills the trap: the worm stays and nothing is
    // added.
    Inventory full = {{I::WORM, 1}, {I::FISH_CARP, 2}, {I::FISH_PIKE, 2}};
    const Inventory full_before = full;
    EXPECT_FALSE(Items::trap_catch(full, 0.3));
    EXPECT_EQ(full, full_before);
    Inventory baited = {{I::WORM, 2}};
    // A catch costs one worm, 2 to 1, and 0.95 lies above 0.92, so the fish is a pike.
    EXPECT_TRUE(Items::trap_catch(baited, 0.95));
    EXPECT_EQ(baited, (Inventory{{I::WORM, 1}, {I::FISH_PIKE, 1}}));
    Inventory no_worm = {{I::FISH_PERCH, 1}};
    EXPECT_FALSE(Items::trap_catch(no_worm, 0.1));
    EXPECT_EQ(no_worm, (Inventory{{I::FISH_PERCH, 1}}));
    EXPECT_EQ(Items::trap_fish({{I::WORM, 5}, {I::FISH_BREAM, 3}, {I::APPLE, 2}}), 3);
}

TEST(GearRules, weapons_and_sabers) {
    EXPECT_FALSE(Items::is_weapon(I::SABER_BLUE));
    EXPECT_TRUE(Items::is_saber(I::SABER_BLUE));
    EXPECT_TRUE(Items::is_weapon(I::RIFLE));
    EXPECT_FALSE(Items::is_saber(I::RIFLE));
    const WeaponRow* rifle = Items::weapon(I::RIFLE);
    // weapon() gives null for anything that is not a weapon, as for the stick below, so the row is
    // checked before it is read.
    ASSERT_NE(rifle, nullptr);
    EXPECT_TRUE(rifle->automatic);
    EXPECT_EQ(rifle->shots_per_cell, 20);
    EXPECT_DOUBLE_EQ(rifle->reload_seconds, 1.6);
    const WeaponRow* blaster = Items::weapon(I::BLASTER);
    ASSERT_NE(blaster, nullptr);
    EXPECT_FALSE(blaster->automatic);
    EXPECT_DOUBLE_EQ(blaster->damage, 12);
    EXPECT_EQ(Items::weapon(I::STICK), nullptr);
    EXPECT_EQ(Items::saber_color(I::SABER_GREEN), glm::vec3(0.35f, 1.0f, 0.45f));
    EXPECT_EQ(Items::saber_color(I::STICK), glm::vec3(0.0f));
}

TEST(GearRules, worn_items) {
    EXPECT_TRUE(Items::is_armor(I::FUR_COAT));
    EXPECT_FALSE(Items::is_armor(I::HAZMAT));
    EXPECT_TRUE(Items::is_wear_item(I::HAZMAT));
    EXPECT_FALSE(Items::is_wear_item(I::QUIET_BOOTS));
    EXPECT_EQ(Items::stack_of(I::HAZMAT), 60) << "the suit is worn like armour but stacks";
}

}  // namespace
