#pragma once
// What the inventory needs of the hero around it: notices and the belt view
// (the HUD), the ground in front of the hero for spilling, the stations near,
// and the server for station outputs kept online. The hero implements it; a
// test gives its own. Every answer is the host's to give, so none has a default.
#include <string_view>
#include <vector>

#include "items/contents.h"
#include "items/stations.h"

class PlacedProp;

class InventoryHost {
public:
    virtual ~InventoryHost() = default;
    virtual void notify(std::string_view text) = 0;
    // The belt or bag changed: HUD.set_selected and, while the crafting panel
    // is open, its refresh.
    virtual void belt_changed(int selected, const std::vector<ItemId>& hotbar, const Inventory& bag) = 0;
    // Drops items in front of the hero; false (nothing dropped) without a World.
    virtual bool drop_in_front(ItemId item, int count) = 0;
    virtual Stations stations_near() = 0;
    // The nearest stove, cutter or furnace prop within TABLE_RANGE.
    virtual PlacedProp* station_prop(std::string_view station) = 0;
    virtual bool online() const = 0;
    // Online, a station's output is the server's: it is asked to take.
    virtual void ask_chest_take(const PlacedProp& prop, ItemId item, int n) = 0;
    virtual void start_eating(ItemId item) = 0;
    virtual void flashlight_changed() = 0;
};
