#pragma once
// SeenCells: what the bot last saw in the cells it keeps count of, its
// house plan's. The client holds only the chunks about its hero and reads a
// released chunk's cells as air, so a house counted from a hundred metres
// away came to nothing, and what the bot decided from that count (what the
// plan still lacks, what to gather) was built on cells it could not see. A
// cell read while its chunk is in the client is remembered; one read while
// it is not gives what was last seen there. A cell never seen reads as it
// reads. The memory belongs to one world: another one starts it afresh.
#include <unordered_map>

#include "planet/block_cell.h"

class SeenCells {
public:
    // The solid state to count for `c`: `live` when `loaded` (and it is
    // remembered), else the state last seen there, else `live`.
    bool solid(const GridCell& c, bool loaded, bool live);
    // Forgets everything when `world` is not the world remembered.
    void on_world(const void* world);

private:
    std::unordered_map<GridCell, bool> _last;
    const void* _world = nullptr;
};
