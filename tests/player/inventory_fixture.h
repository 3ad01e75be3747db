#pragma once
// An inventory with a host that records what the hero would have shown and
// dropped.
#include <string>
#include <vector>

#include "items/items.h"
#include "planet/vox.h"
#include "player/inventory.h"
#include "player/inventory_host.h"
#include "props/placed_prop.h"

struct RecordingHost : InventoryHost {
    std::vector<std::string> notices;
    std::vector<ItemStack> dropped;
    Stations stations;
    PlacedProp* prop = nullptr;
    bool is_online = false;
    std::vector<ItemStack> asked;
    bool has_world = true;

    std::vector<ItemId> eaten;
    int belt_shown = 0, lights_shown = 0;

    void notify(std::string_view text) override { notices.emplace_back(text); }
    void belt_changed(int, const std::vector<ItemId>&, const Inventory&) override { ++belt_shown; }
    void start_eating(ItemId item) override { eaten.push_back(item); }
    void flashlight_changed() override { ++lights_shown; }
    bool drop_in_front(ItemId item, int count) override {
        if (!has_world) return false;
        dropped.push_back({item, count});
        return true;
    }
    Stations stations_near() override { return stations; }
    PlacedProp* station_prop(std::string_view) override { return prop; }
    bool online() const override { return is_online; }
    void ask_chest_take(const PlacedProp&, ItemId item, int n) override { asked.push_back({item, n}); }
    std::string last() const { return notices.empty() ? std::string() : notices.back(); }
};

struct InventoryFixture {
    RecordingHost host;
    CraftState craft;
    HeroInventory inv{host, craft};

    // Fills `cells` bag cells with cobble, a plain block (not pinned: it was
    // in the bag "all along" once the belt is rebuilt and the new marks clear).
    void fill_cells(int cells, ItemId with = Vox::COBBLE) {
        inv.inventory[with] += cells * Items::stack_of(with);
        inv.refresh_hotbar();
    }
};
