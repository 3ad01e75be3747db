/*
 * Decides whether a placed prop occupies a given cell, by distance for a bed and by cell address
 * for other props.
 */
#include "world/prop_footprint.h"

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "world/item_ids.h"

namespace PropFootprint {

bool is_tall(int item) { return item == ItemIds::DOOR || item == ItemIds::FENCE || item == ItemIds::GATE; }

bool takes(int item, const BlockCell& prop_cell, const glm::dvec3& prop_position, const BlockCell& cell) {
    // Beds are judged before the layer test, so a bed without a cell still takes the cells around
    // its position.
    if (item == ItemIds::BED)
        return glm::length(Geom::block_center(cell.face, cell.i, cell.j, cell.y) - prop_position) <= BED_REACH;
    // Layer 0 is bedrock, where no prop stands: a prop without a cell.
    if (prop_cell.y <= 0) return false;
    if (prop_cell == cell) return true;
    return is_tall(item) && cell.face == prop_cell.face && cell.i == prop_cell.i && cell.j == prop_cell.j &&
           cell.y == prop_cell.y + 1;
}

}  // namespace PropFootprint
