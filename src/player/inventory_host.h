#pragma once
// What the inventory needs of the hero around it: notices and the belt view
// (the HUD), the ground in front of the hero for spilling, the stations near,
// and the server for station outputs kept online. The hero implements it; a
// test gives its own.
#include <string_view>
#include <vector>

#include "items/contents.h"
#include "items/stations.h"

class PlacedProp;

class InventoryHost {
public:
    virtual ~InventoryHost() = default;
    virtual void notify(std::string_view /*text*/) {}
    // The belt or bag changed: HUD.set_selected and, while the crafting panel
    // is open, its refresh.
    virtual void belt_changed(int /*selected*/, const std::vector<ItemId>& /*hotbar*/, const Inventory& /*bag*/) {}
    // Drops items in front of the hero; false (nothing dropped) without a World.
    virtual bool drop_in_front(ItemId /*item*/, int /*count*/) { return false; }
    virtual Stations stations_near() { return {}; }
    // The nearest stove, cutter or furnace prop within TABLE_RANGE.
    virtual PlacedProp* station_prop(std::string_view /*station*/) { return nullptr; }
    virtual bool online() const { return false; }
    virtual void ask_chest_take(const PlacedProp& /*prop*/, ItemId /*item*/, int /*n*/) {}
    virtual void start_eating(ItemId /*item*/) {}
    virtual void flashlight_changed() {}
};
