/*
 * Runs one item through an ordered chain of early returns, so each rule sees only what the earlier
 * ones let through.
 */
#include "bot/bot_store.h"

#include "items/items.h"
#include "planet/vox.h"

namespace {

constexpr ItemId KEPT[] = {Vox::LOG,     Vox::PLANKS,      Items::STICK, Vox::TABLE,           Vox::FURNACE,
                           Items::DOOR,  Items::CHEST,     Items::BED,   Items::POTATO,         Items::HOE,
                           Vox::SAND,    Vox::GLASS,       Items::SCANNER, Items::METAL_FRAGMENT, Items::FLASHLIGHT};

bool kept(ItemId item) {
    for (ItemId k : KEPT)
        if (k == item) return true;
    return false;
}

}  // namespace

bool BotStore::should_store(ItemId item, std::string_view mode, const Bag& bag) {
    if (mode == "give_food")
        return Items::is_food(item) && bag.food_points - Items::food_value(item) >= bag.food_keep;
    if (mode != "store") return false;
    if (Items::is_tool_item(item) || Items::is_weapon(item)) return false;
    // With food_keep 10, food worth 4 points goes only from 22 points up: 22 - 4 = 18 = 10 + 8.
    if (Items::is_food(item)) return bag.food_points - Items::food_value(item) >= bag.food_keep + STORE_FOOD_EXTRA;
    // Tested before the surplus rules, so cobble or dirt flagged as arming stays whatever its
    // count.
    if (bag.arming || kept(item)) return false;
    if (item == Vox::COBBLE) return bag.count > COBBLE_KEEP;
    if (item == Vox::DIRT) return bag.count > DIRT_KEEP;
    return true;
}
