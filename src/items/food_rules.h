#pragma once
// Food: what can be eaten, how much it feeds, which raw foods may make the
// hero sick, which mushrooms carry toxin, and the biomass a food gives the
// bioprinter pod.
#include <span>
#include <vector>

#include "world/item_ids.h"

struct FoodRow {
    ItemId item;
    double satiety;      // points of the 0..20 food store
    double raw_chance;   // chance that eating it makes the hero vomit; 0 for none
    int toxin;           // toxin that eating it adds; 0 for none
};

class FoodRules {
public:
    static constexpr int FOOD_COUNT = 51;
    static constexpr int KCAL_PER_POINT = 60;
    static constexpr double MUSHROOM_SOUP_FULL_TIME = 375.0;  // well-fed seconds
    static constexpr double COMBO_FULL_TIME = 300.0;          // after chicken soup or a combination meal
    static constexpr double CHICKEN_SOUP_HEAL = 6.0;          // health points of 20
    static constexpr int CHARCOAL_CURE = 60;                  // toxin that active charcoal binds

    static std::span<const FoodRow> foods();
    static std::span<const ItemId> edible_mushrooms();
    static std::span<const ItemId> poison_mushrooms();
    static std::span<const ItemId> combo_meals();

    static bool is_food(ItemId item);
    static double food_value(ItemId item);
    // Satiety rounded half away from zero, at least 1; 0 for non-food.
    static int bio_value(ItemId item);
    static double raw_chance(ItemId item);
    static int toxin_of(ItemId item);
    static bool is_soup(ItemId item);
    static bool is_combo_meal(ItemId item);
    static bool is_edible_mushroom(ItemId item);
    static bool is_poison_mushroom(ItemId item);

    // The items sorted by ascending food value, ties keeping their order:
    // the order in which a mushroom or fish need is paid.
    static std::vector<ItemId> by_food_value(std::span<const ItemId> items);
};
