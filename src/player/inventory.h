#pragma once
// The hero's inventory: one contents dictionary of everything carried (worn
// units included) and what is derived from it: the bag (what is not worn),
// the belt of 8 quick slots with their pins, the bag's order, and the armour
// and light slots. Items come in by give() (spilling what does not fit), go
// out by consume(), and are crafted here at once or as station jobs.
//
// The belt changes only by pins: an item takes a slot when the player pins it
// or when it arrives new into an empty bag while a gap is free; an item that
// runs out loses its pin and leaves a gap.
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"
#include "items/contents.h"
#include "items/craft_state.h"
#include "items/stations.h"

class InventoryHost;
class PlacedProp;

class HeroInventory {
public:
    static constexpr int BELT_SLOTS = 8;
    static constexpr int PIN_ENTRIES = 9;  // entry 8 is kept for the save format and stays -1

    HeroInventory(InventoryHost& host, CraftState& craft);
    // The crafting progress the inventory marks and reads (creative switch).
    void set_craft_state(CraftState& craft) { _craft = &craft; }
    CraftState& craft_state() const { return *_craft; }

    Inventory inventory;
    std::vector<ItemId> hotbar;  // at most 8, -1 for a gap, no trailing gaps
    int selected = 0;
    std::vector<ItemId> hotbar_pinned = std::vector<ItemId>(PIN_ENTRIES, -1);
    std::vector<ItemId> slot_order;
    // Items the player took off the belt: a refresh leaves them off.
    bool kept_off_belt(ItemId item) const { return _belt_off.count(item) > 0; }
    // A loaded hero starts with no belt choices of this session.
    void forget_belt_choices() {
        _belt_off.clear();
        _belt_new.clear();
    }
    // The food to start eating when it next arrives in the bag (-1: none).
    void set_eat_after_give(ItemId item) { _eat_after_give = item; }
    ItemId equip_armor = -1;
    ItemId equip_light = -1;
    bool torch_on = false;
    bool hazmat_on = false;
    double hazmat_left = 0.0;

    // Items in and out.
    void give(ItemId item, int count = 1);
    void consume(ItemId item);
    // Lowers the carried count and rebuilds the belt.
    void take_from_bag(ItemId item, int n);
    Inventory bag_contents() const;
    int bag_room(ItemId item) const;
    void spill(ItemId item, int count);
    void fit_bag(ItemId item);
    int equipped_units(ItemId item) const;
    // The item in hand: the selected slot's item, or -1.
    ItemId held_item() const;

    // Belt and order.
    void refresh_hotbar();
    void push_hud();
    void select(int slot);
    void pin_to_slot(int slot, ItemId item);
    std::vector<ItemId> ordered_items();
    std::vector<ItemStack> unpinned_stacks();
    std::vector<ItemId> unpinned_items();
    void swap_slots(int a, int b);
    static bool is_belt_worthy(ItemId item);

    // Equipment ("armor", any other slot name meaning "light").
    bool equip(std::string_view slot, ItemId item);
    void unequip(std::string_view slot);
    void check_equipped();
    void toggle_hazmat();

    // Stations and crafting.
    Stations stations_near() const;
    bool near_table() const { return stations_near().table; }
    PlacedProp* station_prop(std::string_view station) const;
    bool try_craft(int index);
    void take_station_output(PlacedProp* prop);

    // The starting kit: every row given and pinned to the next slot, at most 8.
    void give_kit(std::span<const ItemStack> kit);

    // Save and kit records. A restore replaces the inventory, order, pins and
    // equipment wholesale and cleans what it reads: keys that are not whole
    // numbers, ids of 0 or less, counts of 0 or less and repeated order
    // entries are dropped; pins are taken only as a list of exactly nine
    // whole numbers; a worn item no longer carried empties its slot.
    engine::Json save_record() const;
    void restore_record(const engine::Json& doc);
    // The online kit's names: "inv", "pins", "equip".
    void restore_kit(const engine::Json& kit);
    // Death: everything moves out; pins and order start afresh.
    Inventory take_all();

private:
    std::set<ItemId> _belt_off;
    std::set<ItemId> _belt_new;
    std::set<ItemId> _hotbar_overflow_warned;
    ItemId _eat_after_give = -1;
    bool _start_smelt(int index);
    void _restore(const engine::Json& inv, const engine::Json* order, const engine::Json* pins,
                  const engine::Json* equip, const engine::Json* suit_on, const engine::Json* suit_left);

    InventoryHost& _host;
    CraftState* _craft;
};
