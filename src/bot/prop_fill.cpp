/*
 * Judges from the item and its box size whether a prop closes a cell.
 */
#include "bot/prop_fill.h"

#include "props/prop_kinds.h"
#include "world/item_ids.h"

bool PropFill::shuts(int item, const BlockCell& prop_cell, const BlockCell& cell) {
    // Answered before the cells are compared, so a door's other cell shuts too.
    if (item == ItemIds::DOOR) return true;
    if (cell != prop_cell) return false;
    const glm::dvec3 size = PropKinds::size_of(item);
    return size.x >= SHUTS_FROM && size.y >= SHUTS_FROM && size.z >= SHUTS_FROM;
}
