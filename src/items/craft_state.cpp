/*
 * Records made items in a set, so repeats change nothing; a list is marked item by item.
 */
#include "items/craft_state.h"

#include "planet/vox.h"

void CraftState::mark_crafted(ItemId item) {
    _crafted.insert(item);
    if (Vox::is_planks(item)) _crafted.insert(Vox::PLANKS);
    if (Vox::is_trunk(item)) _crafted.insert(Vox::LOG);
}

void CraftState::mark_all(std::span<const ItemId> items) {
    for (ItemId item : items) mark_crafted(item);
}
