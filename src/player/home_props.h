#pragma once
// The items the hero places as props rather than as blocks. The workbench,
// furnace and cutter are block ids, but in the hero's hands they become props.
#include <array>

#include "items/item_ids.h"
#include "planet/vox.h"

class HomeProps {
public:
    static constexpr std::array<int, 28> ITEMS = {
        ItemIds::DOOR,        ItemIds::CHEST,        ItemIds::SAFE,       ItemIds::BED,
        ItemIds::LADDER,      ItemIds::FENCE,        ItemIds::GATE,       ItemIds::STOVE,
        ItemIds::POT,         ItemIds::STAIRS,       ItemIds::SOLAR_PANEL, ItemIds::COPPER_WIRE,
        ItemIds::BATTERY,     ItemIds::CONTROLLER,   ItemIds::CONDUIT,    ItemIds::JUNCTION,
        ItemIds::SOCKET,      ItemIds::ELECTRIC_LAMP, ItemIds::POWER_SWITCH, Vox::FURNACE,
        Vox::TABLE,           Vox::CUTTER,           ItemIds::LAUNCH_PAD, ItemIds::WIND_TURBINE,
        ItemIds::RECYCLER,    ItemIds::FISH_TRAP,    ItemIds::PAN,        ItemIds::DINING_TABLE,
    };
    // Props that fill their cell like a block and can be built against.
    static constexpr std::array<int, 6> CUBE_PROPS = {
        ItemIds::CONDUIT, Vox::TABLE, Vox::CUTTER, Vox::FURNACE, ItemIds::STOVE, ItemIds::RECYCLER,
    };

    static constexpr bool is_home_prop(int item) {
        for (int p : ITEMS)
            if (p == item) return true;
        return false;
    }
    static constexpr bool is_cube_prop(int item) {
        for (int p : CUBE_PROPS)
            if (p == item) return true;
        return false;
    }
};
