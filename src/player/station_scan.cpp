/*
 * Gathers station flags from the blocks near the hero's cell and from the given props. Flags are
 * only ever switched on, so a table found by either way counts.
 */
#include "player/station_scan.h"

#include <glm/geometric.hpp>

#include "items/items.h"
#include "planet/vox.h"

Stations StationScan::scan(const BlockCell& c, const glm::dvec3& hero_pos, const BlockReader& read,
                           std::span<const PropSpot> props) {
    Stations s;
    // An empty reader skips the block search, leaving only the props.
    if (read) {
        // The break below leaves just the dy loop; testing s.table here ends the outer two.
        for (int di = -BOX_COLUMNS; di <= BOX_COLUMNS && !s.table; ++di)
            for (int dj = -BOX_COLUMNS; dj <= BOX_COLUMNS && !s.table; ++dj)
                for (int dy = -BOX_LAYERS; dy <= BOX_LAYERS; ++dy)
                    if (read(c.face, c.i + di, c.j + dj, c.y + dy) == Vox::TABLE) {
                        s.table = true;
                        break;
                    }
    }
    for (const PropSpot& p : props) {
        if (glm::distance(p.position, hero_pos) >= TABLE_RANGE) continue;
        if (p.item == Vox::FURNACE) s.furnace = true;
        else if (p.item == Items::STOVE) s.stove = true;
        else if (p.item == Vox::TABLE) s.table = true;
        else if (p.item == Vox::CUTTER) s.cutter = true;
    }
    return s;
}
