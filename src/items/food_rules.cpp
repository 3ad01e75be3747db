/*
 * Answers questions about food from one constant table and a few short id lists. Satiety, raw
 * chance, toxin and biomass all go through the same linear search by item id, and an id without a
 * row counts as non-food and yields zero. Edible mushrooms come from the item catalogue's group,
 * so that list is changed there and not here.
 */
#include "items/food_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "items/item_catalogue.h"

namespace {

using I = ItemIds;

// Raw chance and toxin exclude each other in these rows: a food with toxin has a raw chance of 0.
constexpr FoodRow FOOD[] = {
    {I::MUSHROOM, 0.5, 0.1, 0},
    {I::MUSH_BOROVIK, 0.6, 0.1, 0},
    {I::MUSH_PODBER, 0.5, 0.1, 0},
    {I::MUSH_PODOSIN, 0.5, 0.1, 0},
    {I::MUSH_LISICHKA, 0.5, 0.1, 0},
    {I::MUSH_MASLENOK, 0.5, 0.1, 0},
    {I::MUSH_OPENOK, 0.5, 0.1, 0},
    {I::MUSH_RYZHIK, 0.5, 0.1, 0},
    {I::MUSH_GRUZD, 0.5, 0.0, 15},
    {I::MUSH_SYROEZHKA, 0.5, 0.0, 8},
    {I::MUSH_POGANKA, 0.5, 0.0, 110},
    {I::MUSH_MUHOMOR, 0.5, 0.0, 55},
    {I::MUSH_PANTHER, 0.5, 0.0, 75},
    {I::MUSH_GALERINA, 0.5, 0.0, 100},
    {I::MUSH_FALSE_OPENOK, 0.5, 0.0, 45},
    {I::MUSH_SATAN, 0.5, 0.0, 60},
    {I::MUSH_SVINUSHKA, 0.5, 0.0, 35},
    {I::MUSH_FALSE_PUFF, 0.5, 0.0, 40},
    {I::FRIED_MUSHROOMS, 2.9, 0.0, 0},
    {I::ACTIVE_CHARCOAL, 0.5, 0.0, 0},
    {I::WORM, 0.5, 0.3, 0},
    {I::FISH_CARP, 4.5, 0.3, 0},
    {I::FISH_PERCH, 1.2, 0.3, 0},
    {I::FISH_BREAM, 3.2, 0.3, 0},
    {I::FISH_PIKE, 6.7, 0.3, 0},
    {I::FRIED_FISH, 11.1, 0.0, 0},
    {I::FISH_SOUP, 15.6, 0.0, 0},
    {I::RAW_CHICKEN, 5.4, 0.35, 0},
    {I::COOKED_CHICKEN, 12.6, 0.0, 0},
    {I::FRIED_EGGS, 4.8, 0.0, 0},
    {I::EGGS_MUSHROOMS, 5.4, 0.0, 0},
    {I::EGGS_POTATO, 8.5, 0.0, 0},
    {I::BOILED_EGG, 1.5, 0.0, 0},
    {I::FRIED_POTATO, 9.2, 0.0, 0},
    {I::POTATO_MUSHROOMS, 6.6, 0.0, 0},
    {I::CHICKEN_POTATO_MUSH, 19.2, 0.0, 0},
    {I::RAW_BEEF, 7.5, 0.12, 0},
    {I::COOKED_BEEF, 15.2, 0.0, 0},
    {I::APPLE, 1.6, 0.0, 0},
    {I::CHICKEN_MUSHROOM, 16.7, 0.0, 0},
    {I::CHICKEN_APPLE, 17.5, 0.0, 0},
    {I::RATION, 8.3, 0.0, 0},
    {I::SOUP, 6.3, 0.0, 0},
    {I::MUSHROOM_SOUP, 8.1, 0.0, 0},
    {I::POTATO, 1.2, 0.2, 0},
    {I::COOKED_POTATO, 3.6, 0.0, 0},
    {I::STEWED_MUSHROOMS, 5.8, 0.0, 0},
    {I::GLOW_SHROOM, 2.5, 0.0, 0},
    {I::TRAP_NECTAR, 4.2, 0.0, 0},
    {I::CHICKEN_SOUP, 19.8, 0.0, 0},
    {I::CHICKEN_ROAST, 20.0, 0.0, 0},
};
// Ties the table to FOOD_COUNT: adding or removing a row without changing the constant stops the
// build.
static_assert(std::size(FOOD) == size_t(FoodRules::FOOD_COUNT), "51 foods");

// Having toxin is not enough to be listed: MUSH_GRUZD (15) and MUSH_SYROEZHKA (8) add toxin when
// eaten, yet is_poison_mushroom answers false for them.
constexpr ItemId POISON_MUSHROOMS[] = {
    I::MUSH_POGANKA,      I::MUSH_MUHOMOR, I::MUSH_PANTHER,   I::MUSH_GALERINA,
    I::MUSH_FALSE_OPENOK, I::MUSH_SATAN,   I::MUSH_SVINUSHKA, I::MUSH_FALSE_PUFF,
};
constexpr ItemId COMBO_MEALS[] = {I::CHICKEN_MUSHROOM, I::CHICKEN_APPLE, I::STEWED_MUSHROOMS, I::CHICKEN_ROAST};
constexpr ItemId SOUPS[] = {I::SOUP, I::MUSHROOM_SOUP, I::CHICKEN_SOUP, I::FISH_SOUP};

// The pointer leads into the constant table, so it stays valid for the whole run.
const FoodRow* food_row(ItemId item) {
    for (const FoodRow& row : FOOD)
        if (row.item == item) return &row;
    return nullptr;
}

bool listed(std::span<const ItemId> list, ItemId item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::span<const FoodRow> FoodRules::foods() { return FOOD; }
std::span<const ItemId> FoodRules::edible_mushrooms() { return ItemCatalogue::group_of(I::ANY_MUSHROOM); }
std::span<const ItemId> FoodRules::poison_mushrooms() { return POISON_MUSHROOMS; }
std::span<const ItemId> FoodRules::combo_meals() { return COMBO_MEALS; }

bool FoodRules::is_food(ItemId item) { return food_row(item) != nullptr; }

double FoodRules::food_value(ItemId item) {
    const FoodRow* row = food_row(item);
    // Zero can only mean non-food here, as the lowest satiety in the table is 0.5.
    return row ? row->satiety : 0.0;
}

// A satiety of 8.5 gives 9, 1.2 gives 1 and 0.5 gives 1. The floor of 1 would matter only for a
// row below 0.5, and the table has none.
int FoodRules::bio_value(ItemId item) {
    const FoodRow* row = food_row(item);
    if (!row) return 0;
    // std::round rounds halves away from zero.
    return std::max(1, int(std::round(row->satiety)));
}

double FoodRules::raw_chance(ItemId item) {
    const FoodRow* row = food_row(item);
    // Zero covers both a food without this risk and an item that is no food; is_food tells them
    // apart.
    return row ? row->raw_chance : 0.0;
}

int FoodRules::toxin_of(ItemId item) {
    const FoodRow* row = food_row(item);
    return row ? row->toxin : 0;
}

bool FoodRules::is_soup(ItemId item) { return listed(SOUPS, item); }
bool FoodRules::is_combo_meal(ItemId item) { return listed(COMBO_MEALS, item); }
bool FoodRules::is_edible_mushroom(ItemId item) { return listed(edible_mushrooms(), item); }
bool FoodRules::is_poison_mushroom(ItemId item) { return listed(POISON_MUSHROOMS, item); }

std::vector<ItemId> FoodRules::by_food_value(std::span<const ItemId> items) {
    std::vector<ItemId> out(items.begin(), items.end());
    // The four raw fish come out as perch 1.2, bream 3.2, carp 4.5, pike 6.7. Non-food counts as 0
    // and so goes to the front.
    std::stable_sort(out.begin(), out.end(),
                     [](ItemId a, ItemId b) { return food_value(a) < food_value(b); });
    return out;
}
