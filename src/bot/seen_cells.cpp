/*
 * Answers from the live read for loaded cells and from memory otherwise.
 */
#include "bot/seen_cells.h"

bool SeenCells::solid(const GridCell& c, bool loaded, bool live) {
    if (loaded) {
        _last[c] = live;
        return live;
    }
    const auto it = _last.find(c);
    return it == _last.end() ? live : it->second;
}

void SeenCells::on_world(const void* world) {
    // The pointer serves only as an identity.
    if (world == _world) return;
    _world = world;
    _last.clear();
}
