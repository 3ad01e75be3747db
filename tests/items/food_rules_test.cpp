/*
 * Pins the food side of the static Items tables: which ids count as food, their biomass, food
 * value, toxin and raw chance, and the order in which a group's members are spent. The tests share
 * no state and can run in any order. The first holds a full copy of the biomass table and compares
 * it with the catalogue in both directions; the others sample single ids and the mushroom lists.
 */
#include "items/food_rules.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

TEST(FoodRules, biomass_matches_the_table_for_every_food) {
    using I = Items;
    struct Case {
        ItemId item;
        int bio;
    };
    const Case cases[] = {
        {I::MUSHROOM, 1},
        {I::MUSH_BOROVIK, 1},
        {I::MUSH_PODBER, 1},
        {I::MUSH_PODOSIN, 1},
        {I::MUSH_LISICHKA, 1},
        {I::MUSH_MASLENOK, 1},
        {I::MUSH_OPENOK, 1},
        {I::MUSH_RYZHIK, 1},
        {I::MUSH_GRUZD, 1},
        {I::MUSH_SYROEZHKA, 1},
        {I::MUSH_POGANKA, 1},
        {I::MUSH_MUHOMOR, 1},
        {I::MUSH_PANTHER, 1},
        {I::MUSH_GALERINA, 1},
        {I::MUSH_FALSE_OPENOK, 1},
        {I::MUSH_SATAN, 1},
        {I::MUSH_SVINUSHKA, 1},
        {I::MUSH_FALSE_PUFF, 1},
        {I::FRIED_MUSHROOMS, 3},
        {I::ACTIVE_CHARCOAL, 1},
        {I::WORM, 1},
        {I::FISH_CARP, 5},
        {I::FISH_PERCH, 1},
        {I::FISH_BREAM, 3},
        {I::FISH_PIKE, 7},
        {I::FRIED_FISH, 11},
        {I::FISH_SOUP, 16},
        {I::RAW_CHICKEN, 5},
        {I::COOKED_CHICKEN, 13},
        {I::FRIED_EGGS, 5},
        {I::EGGS_MUSHROOMS, 5},
        {I::EGGS_POTATO, 9},
        {I::BOILED_EGG, 2},
        {I::FRIED_POTATO, 9},
        {I::POTATO_MUSHROOMS, 7},
        {I::CHICKEN_POTATO_MUSH, 19},
        {I::RAW_BEEF, 8},
        {I::COOKED_BEEF, 15},
        {I::APPLE, 2},
        {I::CHICKEN_MUSHROOM, 17},
        {I::CHICKEN_APPLE, 18},
        {I::RATION, 8},
        {I::SOUP, 6},
        {I::MUSHROOM_SOUP, 8},
        {I::POTATO, 1},
        {I::COOKED_POTATO, 4},
        {I::STEWED_MUSHROOMS, 6},
        {I::GLOW_SHROOM, 3},
        {I::TRAP_NECTAR, 4},
        {I::CHICKEN_SOUP, 20},
        {I::CHICKEN_ROAST, 20},
    };
    ASSERT_EQ(std::size(cases), 51u);
    // A food added to the catalogue without a row above stops the test here, before the rows are
    // compared.
    ASSERT_EQ(Items::foods().size(), 51u);
    for (const Case& c : cases) {
        SCOPED_TRACE(Items::name_of(c.item));
        EXPECT_TRUE(Items::is_food(c.item));
        EXPECT_EQ(Items::bio_value(c.item), c.bio);
    }
    // The sweep goes below zero and past the highest item id, 275, so an id outside the table must
    // answer false as well.
    for (ItemId id = -3; id < 300; ++id) {
        const bool listed = std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return c.item == id; });
        EXPECT_EQ(Items::is_food(id), listed) << id;
    }
}

TEST(FoodRules, values_and_toxins) {
    EXPECT_EQ(Items::bio_value(Items::EGG), 0);
    EXPECT_EQ(Items::bio_value(Vox::STONE), 0);
    EXPECT_FALSE(Items::is_food(Items::EGG));
    EXPECT_DOUBLE_EQ(Items::food_value(Items::CHICKEN_ROAST), 20.0);
    // Food value is separate from biomass: this mushroom has biomass 1 but value 0.6, while the
    // roast has 20 for both.
    EXPECT_DOUBLE_EQ(Items::food_value(Items::MUSH_BOROVIK), 0.6);
    EXPECT_DOUBLE_EQ(Items::food_value(Items::STICK), 0.0);
    EXPECT_DOUBLE_EQ(Items::raw_chance(Items::RAW_CHICKEN), 0.35);
    EXPECT_DOUBLE_EQ(Items::raw_chance(Items::RAW_BEEF), 0.12);
    EXPECT_DOUBLE_EQ(Items::raw_chance(Items::MUSH_GRUZD), 0.0);
    EXPECT_EQ(Items::toxin_of(Items::MUSH_POGANKA), 110);
    // A toxin above zero does not by itself make a mushroom one of the poisonous ones: this one
    // has 8 and still belongs to the ANY_MUSHROOM group.
    EXPECT_EQ(Items::toxin_of(Items::MUSH_SYROEZHKA), 8);
    EXPECT_EQ(Items::toxin_of(Items::MUSHROOM), 0);
    for (ItemId m : Items::poison_mushrooms()) {
        EXPECT_GT(Items::toxin_of(m), 0) << m;
        EXPECT_DOUBLE_EQ(Items::food_value(m), 0.5);
        EXPECT_FALSE(Items::is_edible_mushroom(m));
    }
    // The 8 poisonous and 10 edible mushrooms add up to the 18 single mushrooms at the top of the
    // biomass table.
    EXPECT_EQ(Items::poison_mushrooms().size(), 8u);
    EXPECT_EQ(Items::edible_mushrooms().size(), 10u);
    EXPECT_TRUE(Items::is_combo_meal(Items::CHICKEN_ROAST));
    EXPECT_FALSE(Items::is_combo_meal(Items::CHICKEN_SOUP));
    EXPECT_TRUE(Items::is_soup(Items::FISH_SOUP));
    EXPECT_FALSE(Items::is_soup(Items::STEWED_MUSHROOMS));
}

TEST(FoodRules, groups_are_paid_cheapest_first) {
    const auto mushrooms = Items::by_food_value(Items::group_of(Items::ANY_MUSHROOM));
    // Stops the test on a wrong size, since front, [1] and back would be undefined on an empty
    // list.
    ASSERT_EQ(mushrooms.size(), 10u);
    EXPECT_EQ(mushrooms.front(), Items::MUSHROOM);
    EXPECT_EQ(mushrooms[1], Items::MUSH_PODBER);
    EXPECT_EQ(mushrooms.back(), Items::MUSH_BOROVIK);
    // The order follows the food's worth, not the ids' listing: the biomasses of these four are 1,
    // 3, 5 and 7.
    EXPECT_EQ(Items::by_food_value(Items::group_of(Items::ANY_FISH)),
              (std::vector<ItemId>{Items::FISH_PERCH, Items::FISH_BREAM, Items::FISH_CARP, Items::FISH_PIKE}));
}

}  // namespace
