/*
 * Works out which dish the items in a pan or pot can make, and settles the contents when it is
 * done. The pan walks a recipe table and the pot a fixed chain of checks; both turn group needs
 * into counts of real items in CookResult::use. Finding a recipe consumes nothing: pot_finish
 * later removes exactly what use lists, so the contents should still hold it by then.
 */
#include "items/cookware.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "items/food_rules.h"
#include "items/gear_rules.h"
#include "items/item_catalogue.h"

namespace {

using I = ItemIds;

// Tried in this order; the first whose needs are met is cooked.
constexpr PanRecipe PAN_RECIPES[] = {
    {I::CHICKEN_POTATO_MUSH, 75, {{{I::RAW_CHICKEN, 1}, {I::POTATO, 1}, {I::ANY_MUSHROOM, 1}}}},
    {I::EGGS_MUSHROOMS, 45, {{{I::EGG, 2}, {I::ANY_MUSHROOM, 1}}}},
    {I::EGGS_POTATO, 45, {{{I::EGG, 2}, {I::POTATO, 1}}}},
    {I::CHICKEN_MUSHROOM, 60, {{{I::RAW_CHICKEN, 1}, {I::ANY_MUSHROOM, 2}}}},
    {I::POTATO_MUSHROOMS, 50, {{{I::POTATO, 1}, {I::ANY_MUSHROOM, 2}}}},
    {I::COOKED_CHICKEN, 45, {{{I::RAW_CHICKEN, 1}}}},
    {I::FRIED_EGGS, 30, {{{I::EGG, 2}}}},
    {I::FRIED_POTATO, 40, {{{I::POTATO, 2}}}},
    {I::FRIED_MUSHROOMS, 30, {{{I::ANY_MUSHROOM, 2}}}},
    {I::FRIED_FISH, 40, {{{I::ANY_FISH, 1}}}},
};
static_assert(std::size(PAN_RECIPES) == 10, "ten pan dishes");

constexpr ItemCount MUSHROOM_SOUP_NEED[] = {{I::BUCKET_WATER, 1}, {I::GRASS_TUFT, 2}, {I::ANY_MUSHROOM, 3}, {I::POTATO, 2}};
// Checked with pot_has, which looks up plain ids, so a group id must not be put in this list.
constexpr ItemCount CHICKEN_SOUP_NEED[] = {{I::BUCKET_WATER, 1}, {I::RAW_CHICKEN, 1}, {I::POTATO, 2}};
constexpr ItemCount FISH_SOUP_NEED[] = {{I::BUCKET_WATER, 1}, {I::ANY_FISH, 2}, {I::POTATO, 1}};

constexpr ItemId TABLE_EXTRA_DISHES[] = {
    I::COOKED_POTATO, I::CHICKEN_APPLE, I::STEWED_MUSHROOMS, I::CHICKEN_ROAST, I::COOKED_BEEF,
    I::SOUP,          I::MUSHROOM_SOUP, I::CHICKEN_SOUP,     I::FISH_SOUP,     I::BOILED_EGG,
};

bool count_in_meets(const Inventory& contents, std::span<const ItemCount> needs) {
    // Each need is checked on its own, so a list passed here must not reach the same item twice,
    // directly or through a group.
    for (const ItemCount& n : needs)
        if (ItemCatalogue::count_in(contents, n.item) < n.count) return false;
    return true;
}

// The pot pays a group need in the group's own list order (unlike the pan).
Inventory pot_use(const Inventory& contents, std::span<const ItemCount> needs) {
    // There is no failure result: the caller must have checked the needs first, or use comes out
    // short.
    Inventory use;
    for (const ItemCount& n : needs) {
        const auto members = ItemCatalogue::group_of(n.item);
        if (members.empty()) {
            Contents::add(use, n.item, n.count);
            continue;
        }
        int wanted = n.count;
        for (ItemId m : members) {
            // What use has already reserved is subtracted, so one item cannot pay twice. With 2 of
            // the first member, 5 of the second and 3 wanted, this takes 2 and then 1.
            const int n_take = std::min(Contents::count(contents, m) - Contents::count(use, m), wanted);
            if (n_take > 0) {
                Contents::add(use, m, n_take);
                wanted -= n_take;
            }
        }
    }
    return use;
}

}  // namespace

std::span<const ItemCount> PanRecipe::need_list() const {
    // Counting stops at the first empty slot, so a recipe's needs must be packed at the front. The
    // span points into this recipe and must not outlive it.
    size_t n = 0;
    while (n < needs.size() && needs[n].count > 0) ++n;
    return {needs.data(), n};
}

std::span<const PanRecipe> Cookware::pan_recipes() { return PAN_RECIPES; }
std::span<const ItemCount> Cookware::mushroom_soup_need() { return MUSHROOM_SOUP_NEED; }
std::span<const ItemCount> Cookware::chicken_soup_need() { return CHICKEN_SOUP_NEED; }
std::span<const ItemCount> Cookware::fish_soup_need() { return FISH_SOUP_NEED; }
std::span<const ItemId> Cookware::table_extra_dishes() { return TABLE_EXTRA_DISHES; }

bool Cookware::is_cookware(ItemId item) { return item == I::POT || item == I::PAN; }

std::optional<CookResult> Cookware::cook_recipe(ItemId ware, const Inventory& contents) {
    return ware == I::PAN ? pan_recipe(contents) : pot_recipe(contents);
}

std::optional<CookResult> Cookware::pan_recipe(const Inventory& contents) {
    // Row order decides between dishes: 2 eggs, 1 potato and 1 edible mushroom give
    // EGGS_MUSHROOMS, because that row comes before EGGS_POTATO, and the potato stays in the pan.
    for (const PanRecipe& row : PAN_RECIPES) {
        Inventory use = resolve_need(contents, row.need_list());
        // An empty use can stand for "not met" because every row has at least one need with a
        // positive count.
        if (!use.empty()) return CookResult{row.dish, row.seconds, std::move(use)};
    }
    return std::nullopt;
}

std::optional<CookResult> Cookware::pot_recipe(const Inventory& contents) {
    // The named soups come before the general cases. Water, 1 raw chicken, 2 potatoes and an egg
    // make CHICKEN_SOUP and leave the egg, while a plain soup tried first would swallow everything
    // edible.
    if (count_in_meets(contents, MUSHROOM_SOUP_NEED))
        return CookResult{I::MUSHROOM_SOUP, MUSHROOM_SOUP_COOK, pot_use(contents, MUSHROOM_SOUP_NEED)};
    if (pot_has(contents, CHICKEN_SOUP_NEED))
        return CookResult{I::CHICKEN_SOUP, CHICKEN_SOUP_COOK, pot_use(contents, CHICKEN_SOUP_NEED)};
    if (count_in_meets(contents, FISH_SOUP_NEED))
        return CookResult{I::FISH_SOUP, FISH_SOUP_COOK, pot_use(contents, FISH_SOUP_NEED)};
    const int water = Contents::count(contents, I::BUCKET_WATER);
    if (water <= 0) return std::nullopt;
    // One egg is enough to rule out a plain soup, whatever other food lies beside it.
    if (Contents::count(contents, I::EGG) > 0)
        return CookResult{I::BOILED_EGG, BOILED_EGG_COOK, {{I::BUCKET_WATER, 1}, {I::EGG, 1}}};
    // A plain soup takes every water bucket and every food that is not a soup.
    Inventory use;
    // Summed in 64 bits, since several counts near the int limit would overflow an int.
    int64_t goods = 0;
    for (const auto& [item, n] : contents) {
        if (!FoodRules::is_food(item) || FoodRules::is_soup(item)) continue;
        if (n <= 0) continue;
        goods += n;
        use[item] = n;
    }
    // This counts pieces and not kinds, so two of the same food are enough.
    if (goods < SOUP_NEED_GOODS) return std::nullopt;
    use[I::BUCKET_WATER] = water;
    return CookResult{I::SOUP, SOUP_COOK, std::move(use)};
}

Inventory Cookware::resolve_need(const Inventory& contents, std::span<const ItemCount> needs) {
    Inventory use;
    for (const ItemCount& n : needs) {
        // Empty slots cost nothing. A list with no positive count gives an empty result, the same
        // as a need that cannot be met.
        if (n.count <= 0) continue;
        const auto members = ItemCatalogue::group_of(n.item);
        if (members.empty()) {
            // Only what earlier needs have not reserved counts: with 3 held and 2 already in use,
            // a further need of 2 fails.
            if (Contents::count(contents, n.item) - Contents::count(use, n.item) < n.count) return {};
            Contents::add(use, n.item, n.count);
            continue;
        }
        int wanted = n.count;
        for (ItemId m : FoodRules::by_food_value(members)) {
            if (wanted <= 0) break;
            const int n_take = std::min(Contents::count(contents, m) - Contents::count(use, m), wanted);
            if (n_take > 0) {
                Contents::add(use, m, n_take);
                wanted -= n_take;
            }
        }
        // A partly paid group discards everything reserved so far, so callers see either a full
        // payment or nothing.
        if (wanted > 0) return {};
    }
    return use;
}

bool Cookware::pot_has(const Inventory& contents, std::span<const ItemCount> needs) {
    for (const ItemCount& n : needs)
        if (Contents::count(contents, n.item) < n.count) return false;
    return true;
}

void Cookware::pot_finish(Inventory& contents, const CookResult& result) {
    // take quietly removes less when the contents have shrunk since the result was computed, and
    // the dish is added all the same.
    for (const auto& [item, n] : result.use) Contents::take(contents, item, n);
    // A plain soup made with 3 water buckets leaves 3 empty buckets but is still a single dish.
    Contents::add(contents, I::BUCKET, Contents::count(result.use, I::BUCKET_WATER));
    Contents::add(contents, result.out, 1);
}

bool Cookware::is_pan_ingredient(ItemId item) {
    return item == I::RAW_CHICKEN || item == I::POTATO || item == I::EGG || FoodRules::is_edible_mushroom(item) ||
           GearRules::is_raw_fish(item);
}

bool Cookware::is_pot_ingredient(ItemId item) {
    // Has to come first, because a soup that also counts as food would pass the test below.
    if (FoodRules::is_soup(item)) return false;
    return item == I::BUCKET_WATER || item == I::GRASS_TUFT || item == I::POTATO || item == I::EGG ||
           FoodRules::is_food(item);
}

bool Cookware::is_pan_dish(ItemId item) {
    // Read from the recipe table, so a new pan row is recognised at once. Dishes made any other
    // way must be listed in TABLE_EXTRA_DISHES by hand.
    return std::any_of(std::begin(PAN_RECIPES), std::end(PAN_RECIPES),
                       [&](const PanRecipe& r) { return r.dish == item; });
}

bool Cookware::is_dish(ItemId item) {
    return is_pan_dish(item) ||
           std::find(std::begin(TABLE_EXTRA_DISHES), std::end(TABLE_EXTRA_DISHES), item) != std::end(TABLE_EXTRA_DISHES);
}

int Cookware::dishes_on(const Inventory& contents) {
    int64_t sum = 0;
    // Every item counts, whether or not it is a dish, and a negative count is treated as 0.
    for (const auto& [item, n] : contents) sum += std::max(n, 0);
    return sum > INT_MAX ? INT_MAX : int(sum);
}
