#pragma once
// What the HUD asks of the hero it shows: selecting a belt slot, the bag
// button, saving, the pause menu, the running tutorial and the live settings.
// The Player implements it; the HUD reaches it through its `player` field.
#include <map>
#include <string>
#include <string_view>

#include <vector>

#include "items/contents.h"
#include "items/craft_state.h"
#include "items/stations.h"
#include "world/item_ids.h"

class HudContainer;
class HudTutorial;

namespace engine {
class Node;
}

class HudPlayer {
public:
    virtual ~HudPlayer() = default;
    virtual void select_slot(int index) = 0;
    virtual void bag_pressed() = 0;
    // The pager's own "Закрыть": the hero closes it as it opened it.
    virtual void toggle_pager() = 0;
    virtual bool save_game() = 0;
    virtual void toggle_pause_menu(bool on) = 0;
    // The tutorial of the hero's World, nullptr when none runs.
    virtual HudTutorial* running_tutorial() const = 0;
    // Puts a changed setting into effect through the hero's World (nothing without one).
    virtual void apply_live_setting(std::string_view key) = 0;
    // Uses of the tool left; its full durability when unworn.
    virtual int tool_left_of(ItemId item) const = 0;
    // Shots left per gun; empty when the hero keeps none.
    virtual const std::map<ItemId, int>* gun_shots() const = 0;
    // The mouse pointer is free (not captured for looking).
    virtual bool pointer_free() const = 0;
    virtual void capture_pointer(bool on) = 0;

    // What the item panels read and ask. The defaults are a hero that
    // carries nothing, stands at no station and makes nothing.
    virtual bool try_craft(int index) = 0;
    virtual Stations stations_near() = 0;
    // The bag's order of item ids (belt items first, then the rest).
    virtual std::vector<ItemId> ordered_items() = 0;
    // Everything carried that is not worn.
    virtual Inventory bag_contents() const = 0;
    // The whole inventory (worn units included); nullptr when none.
    virtual const Inventory* carried() const = 0;
    // The tech tree's progress; nullptr when none.
    virtual const CraftState* craft_progress() const = 0;

    // The personal panel's reads and requests.
    struct Gear {
        ItemId armor = -1;
        ItemId light = -1;
        bool torch_on = false;
    };
    // The bag's stacks in its order, less one stack of each belt item.
    virtual std::vector<ItemStack> unpinned_stacks() = 0;
    virtual std::vector<ItemId> belt() const = 0;
    virtual int belt_selected() const = 0;
    virtual Gear gear() const = 0;
    virtual void swap_slots(int a, int b) = 0;
    // Drops one unit, or every unit the bag holds, in front of the hero.
    virtual void drop_item(ItemId item, bool all) = 0;
    virtual bool equip(std::string_view slot, ItemId item) = 0;
    virtual void unequip(std::string_view slot) = 0;
    virtual void toggle_torch() = 0;
    virtual void pin_to_slot(int slot, ItemId item) = 0;

    // The container panel's moves between bag and container.
    virtual void give(ItemId item, int count) = 0;
    virtual int bag_room(ItemId item) const = 0;
    // Lowers the carried count and rebuilds the belt.
    virtual void take_from_bag(ItemId item, int n) = 0;
    // Flips the container panel (opens on p when closed, closes when open).
    virtual void toggle_pod_panel(engine::Node* p) = 0;
    // The container panel's status line and the pod's title.
    struct PodStatus {
        double health = 20.0, hunger = 20.0;
        double poison_left = 0.0, toxin = 0.0, well_fed = 0.0;
        bool hazmat_on = false;
        double hazmat_left = 0.0;
    };
    virtual PodStatus pod_status() const = 0;
    // Online the nickname, offline the hero's name; "" for none.
    virtual std::string display_name() = 0;
    // Eating at a dining table.
    virtual bool eating_now() const = 0;
    virtual void eat_item(ItemId item) = 0;
    // The dish to eat as soon as the server's give brings it (-1 for none).
    virtual void set_eat_after_give(ItemId item) = 0;
    // Every food with a bio value from the bag into the pod within reach, with its own notice.
    virtual void load_pod_bio() = 0;
    // The nearest station prop of a kind ("furnace", "stove", "cutter") within
    // reach, as a container; nullptr for none.
    virtual HudContainer* station_container(std::string_view kind) = 0;
    // Everything of a station's (or recycler's) output that fits into the bag, with its notices.
    virtual void take_station_output(HudContainer* station) = 0;
};
