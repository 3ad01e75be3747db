#pragma once
// What the HUD asks of the hero it shows: selecting a belt slot, the bag
// button, saving, the pause menu, the running tutorial and the live settings.
// The Player implements it; the HUD reaches it through its `player` field.
#include <map>
#include <string_view>

#include <vector>

#include "items/contents.h"
#include "items/craft_state.h"
#include "items/stations.h"
#include "items/item_ids.h"

class HudTutorial;

class HudPlayer {
public:
    virtual ~HudPlayer() = default;
    virtual void select_slot(int index) = 0;
    virtual void bag_pressed() = 0;
    virtual bool save_game() = 0;
    virtual void toggle_pause_menu(bool on) = 0;
    // The tutorial of the hero's World, nullptr when none runs.
    virtual HudTutorial* running_tutorial() const = 0;
    // Puts a changed setting into effect through the hero's World (nothing without one).
    virtual void apply_live_setting(std::string_view key) = 0;
    // Uses of the tool left; its full durability when unworn.
    virtual int tool_left_of(ItemId item) const = 0;
    // Shots left per gun; empty when the hero keeps none.
    virtual const std::map<ItemId, int>* weapon_ammo() const { return nullptr; }
    // The mouse pointer is free (not captured for looking).
    virtual bool pointer_free() const = 0;
    virtual void capture_pointer(bool on) = 0;

    // What the item panels read and ask. The defaults are a hero that
    // carries nothing, stands at no station and makes nothing.
    virtual bool try_craft(int /*index*/) { return false; }
    virtual Stations stations_near() { return {}; }
    // The bag's order of item ids (belt items first, then the rest).
    virtual std::vector<ItemId> ordered_items() { return {}; }
    // Everything carried that is not worn.
    virtual Inventory bag_contents() const { return {}; }
    // The whole inventory (worn units included); nullptr when none.
    virtual const Inventory* carried() const { return nullptr; }
    // The tech tree's progress; nullptr when none.
    virtual const CraftState* craft_progress() const { return nullptr; }
};
