/*
 * Keeps a countdown for each dirt cell uncovered by a block change and turns it to grass when the
 * time runs out. disturb starts or drops timers after a write, and update counts them down, then
 * checks the world again before writing.
 */
#include "planet/grass_spread.h"

#include <vector>

#include "planet/vox.h"

// Layer in bits 0-7, j in 8-23, i in 24-39, face from 40. Columns below 4352 and layers below 128
// fit, so keys do not collide.
int64_t GrassSpread::key_of(int face, int i, int j, int y) {
    return (int64_t(face & 7) << 40) | (int64_t(i & 0xFFFF) << 24) | (int64_t(j & 0xFFFF) << 8) | int64_t(y & 0xFF);
}

bool GrassSpread::dirt_lit(const BlockAccess& blocks, int face, int i, int j, int y) {
    if (blocks.get_block_ijy(face, i, j, y + 1) != Vox::AIR) return false;
    const int two_up = blocks.get_block_ijy(face, i, j, y + 2);
    return two_up == Vox::AIR || Vox::is_leaves(two_up);
}

void GrassSpread::disturb(const BlockAccess& blocks, int face, int i, int j, int y) {
    // dirt_lit looks only one and two layers up, so a write can change the light of just these two
    // cells.
    for (int below = y - 1; below >= y - 2; --below) {
        if (below < 0 || blocks.get_block_ijy(face, i, j, below) != Vox::DIRT) continue;
        const int64_t k = key_of(face, i, j, below);
        if (dirt_lit(blocks, face, i, j, below))
            _timers.try_emplace(k, Timer{BlockCell{face, i, j, below}, TIME});
        else
            _timers.erase(k);
    }
}

double GrassSpread::left(int face, int i, int j, int y) const {
    const auto it = _timers.find(key_of(face, i, j, y));
    return it == _timers.end() ? -1.0 : it->second.left;
}

void GrassSpread::update(double delta, BlockAccess& blocks) {
    if (_timers.empty()) return;
    // Ripe cells are set aside because a write may change _timers and upset the iterator.
    std::vector<BlockCell> ripe;
    for (auto it = _timers.begin(); it != _timers.end();) {
        it->second.left -= delta;
        if (it->second.left <= 0.0) {
            ripe.push_back(it->second.cell);
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    // Written after the sweep: each write disturbs the cells under it again.
    for (const BlockCell& c : ripe)
        if (blocks.get_block_ijy(c.face, c.i, c.j, c.y) == Vox::DIRT && dirt_lit(blocks, c.face, c.i, c.j, c.y))
            blocks.set_block_ijy(c.face, c.i, c.j, c.y, Vox::GRASS);
}
