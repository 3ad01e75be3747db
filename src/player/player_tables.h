#pragma once
// Item lists the hero's own rules share: what is placed as a prop and what is
// shown in the hand as a model. Constant data only.
#include <algorithm>
#include <span>
#include <string_view>

#include "items/items.h"
#include "planet/vox.h"

struct HeldModelRow {
    ItemId item;
    std::string_view model;  // under the resource folder
};

class PlayerTables {
public:
    // The items placed as props (workbench, furnace and cutter are block ids,
    // but in the hero's hands they always become props).
    static constexpr ItemId HOME_PROPS[] = {
        Items::DOOR,         Items::CHEST,        Items::SAFE,          Items::BED,        Items::LADDER,
        Items::FENCE,        Items::GATE,         Items::STOVE,         Items::POT,        Items::STAIRS,
        Items::SOLAR_PANEL,  Items::COPPER_WIRE,  Items::BATTERY,       Items::CONTROLLER, Items::CONDUIT,
        Items::JUNCTION,     Items::SOCKET,       Items::ELECTRIC_LAMP, Items::POWER_SWITCH, Vox::FURNACE,
        Vox::TABLE,          Vox::CUTTER,         Items::LAUNCH_PAD,    Items::WIND_TURBINE, Items::RECYCLER,
        Items::FISH_TRAP,    Items::PAN,          Items::DINING_TABLE,
    };
    static_assert(std::size(HOME_PROPS) == 28, "the 28 prop items");

    static constexpr HeldModelRow ITEM_MODELS[] = {
        {Items::BUCKET, "models/Household/bucket.glb"},
        {Items::BUCKET_WATER, "models/Household/bucket_water.glb"},
        {Items::PAGER, "models/Pager/pager.glb"},
        {Items::BLASTER, "models/Blaster/blaster.glb"},
        {Items::RIFLE, "models/Rifle/rifle.glb"},
        {Items::SOUP, "models/Soup/soup.glb"},
        {Items::MUSHROOM_SOUP, "models/Soup/mushroom_soup.glb"},
        {Items::CHICKEN_SOUP, "models/Soup/chicken_soup.glb"},
        {Items::SABER_BLUE, "models/Saber/saber.glb"},
        {Items::SABER_GREEN, "models/Saber/saber.glb"},
        {Items::SABER_RED, "models/Saber/saber.glb"},
    };

    static bool is_home_prop(ItemId item) {
        return std::find(std::begin(HOME_PROPS), std::end(HOME_PROPS), item) != std::end(HOME_PROPS);
    }
    static bool has_hand_model(ItemId item) {
        for (const HeldModelRow& r : ITEM_MODELS)
            if (r.item == item) return true;
        return false;
    }
};
