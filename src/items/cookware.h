#pragma once
// Frying pan, cooking pot and dining table: what a ware makes from what lies
// in it, and which dishes stand on a table.
#include <array>
#include <optional>
#include <span>

#include "items/contents.h"
#include "items/recipe_table.h"

// A dish that can be cooked now. "use" always names real items, never group ids.
struct CookResult {
    ItemId out = 0;
    double time = 0.0;  // cooking seconds
    Inventory use;      // consumed when the dish is finished
    bool operator==(const CookResult&) const = default;
};

struct PanRecipe {
    ItemId dish;
    double seconds;
    std::array<ItemCount, 3> needs;  // unused slots have count 0; may name group ids

    std::span<const ItemCount> need_list() const;
};

class Cookware {
public:
    static constexpr double MUSHROOM_SOUP_COOK = 300.0;
    static constexpr double CHICKEN_SOUP_COOK = 120.0;
    static constexpr double FISH_SOUP_COOK = 120.0;
    static constexpr double BOILED_EGG_COOK = 60.0;
    static constexpr double SOUP_COOK = 12.5;
    static constexpr int SOUP_NEED_GOODS = 2;  // food items a plain soup needs
    static constexpr int TABLE_DISHES_MAX = 4;

    static std::span<const PanRecipe> pan_recipes();
    static std::span<const ItemCount> mushroom_soup_need();
    static std::span<const ItemCount> chicken_soup_need();
    static std::span<const ItemCount> fish_soup_need();
    static std::span<const ItemId> table_extra_dishes();

    static bool is_cookware(ItemId item);
    // The pan's result for PAN, the pot's for any other ware; nullopt when
    // nothing can be cooked. Stored or network records (decimal-text keys)
    // are read with Contents::from_json first.
    static std::optional<CookResult> cook_recipe(ItemId ware, const Inventory& contents);
    static std::optional<CookResult> pan_recipe(const Inventory& contents);
    static std::optional<CookResult> pot_recipe(const Inventory& contents);
    // What to consume so that needs (which may name group ids; a group is
    // paid cheapest food first) are met; empty when they cannot be.
    static Inventory resolve_need(const Inventory& contents, std::span<const ItemCount> needs);
    // Contents hold every count of needs (plain ids only).
    static bool pot_has(const Inventory& contents, std::span<const ItemCount> needs);
    // Consumes result.use, leaves an empty bucket per water bucket used and
    // adds the dish.
    static void pot_finish(Inventory& contents, const CookResult& result);

    static bool is_pan_ingredient(ItemId item);
    static bool is_pot_ingredient(ItemId item);
    static bool is_pan_dish(ItemId item);
    static bool is_dish(ItemId item);
    static int dishes_on(const Inventory& contents);
};
