#pragma once
// What the player has made or obtained in this world, and the creative
// switch. The tech tree reads it; the world's owner keeps one per game and
// hands it to the crafting rules (the rules themselves hold no state).
#include <set>
#include <span>
#include <vector>

#include "world/item_ids.h"

class CraftState {
public:
    // While true every recipe is unlocked and crafting takes neither inputs
    // nor fuel; stations are still required. Never true online.
    bool creative = false;

    // Records item; any planks also mark PLANKS and any upright log LOG, so
    // those two tree entries stand for every species.
    void mark_crafted(ItemId item);
    bool is_crafted(ItemId item) const { return _crafted.count(item) != 0; }
    // Emptied when a new world starts.
    void clear() { _crafted.clear(); }

    // The list written into saves and the online kit, ascending.
    std::vector<ItemId> crafted_list() const { return {_crafted.begin(), _crafted.end()}; }
    // Marks every id of a stored list (a loaded save replaces, a kit extends).
    void mark_all(std::span<const ItemId> items);

private:
    std::set<ItemId> _crafted;
};
