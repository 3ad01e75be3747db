#include "planet/water_flow.h"

#include <algorithm>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// The cell on its own face: the levels of a cell reached across a seam and
// of the same cell reached on its face share one entry.
BlockCell wrapped(int face, int i, int j, int y) {
    const ColumnRef w = Geom::wrap_column(face, i, j);
    return BlockCell{w.face, w.i, w.j, y};
}

}  // namespace

int64_t WaterFlow::key_of(const BlockCell& c) {
    return (int64_t(c.face & 7) << 40) | (int64_t(c.i & 0xFFFF) << 24) | (int64_t(c.j & 0xFFFF) << 8) |
           int64_t(c.y & 0xFF);
}

void WaterFlow::_push(const BlockCell& c) {
    _queue.push_back(c);
    _peak = std::max(_peak, _queue.size());
}

void WaterFlow::disturb(const BlockAccess& blocks, int face, int i, int j, int y) {
    static constexpr int OFFSETS[7][3] = {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& o : OFFSETS) {
        const int ni = i + o[0], nj = j + o[1], ny = y + o[2];
        if (blocks.get_block_ijy(face, ni, nj, ny) == Vox::WATER) _push(wrapped(face, ni, nj, ny));
    }
    _push(wrapped(face, i, j, y));
}

int WaterFlow::level_of(int face, int i, int j, int y) const {
    const auto it = _level.find(key_of(wrapped(face, i, j, y)));
    return it == _level.end() ? -1 : it->second;
}

bool WaterFlow::_fill(BlockAccess& blocks, const BlockCell& c, int level) {
    // A refused write (layer 0, a chunk that is not loaded) leaves nothing
    // to follow: the flow stops at the edge of what is loaded.
    if (!blocks.set_block_ijy(c.face, c.i, c.j, c.y, Vox::WATER)) return false;
    const BlockCell w = wrapped(c.face, c.i, c.j, c.y);
    _level[key_of(w)] = level;
    _push(w);
    return true;
}

void WaterFlow::update(double delta, BlockAccess& blocks, int sea_layer) {
    if (_queue.empty()) return;
    _timer -= delta;
    if (_timer > 0.0) return;
    _timer = PERIOD;
    blocks.in_water_update = true;
    for (int n = 0; n < CELLS_PER_STEP && !_queue.empty(); ++n) {
        const BlockCell c = _queue.front();
        _queue.pop_front();
        if (blocks.get_block_ijy(c.face, c.i, c.j, c.y) != Vox::WATER) continue;
        int lvl = 0;
        if (const auto it = _level.find(key_of(c)); it != _level.end()) lvl = it->second;
        if (sea_layer >= 0 && c.y <= sea_layer) lvl = 0;
        // Falling water keeps its level however far it falls, and does not
        // spread in the same step.
        if (blocks.get_block_ijy(c.face, c.i, c.j, c.y - 1) == Vox::AIR &&
            _fill(blocks, BlockCell{c.face, c.i, c.j, c.y - 1}, lvl)) {
            // Sea water looks again once what it fell into holds water, so
            // a breached sea fills a cave to the sea layer and not only its
            // floor. Water above the sea keeps to a plain fall.
            if (sea_layer >= 0 && c.y <= sea_layer) _push(c);
            continue;
        }
        if (lvl >= REACH) continue;
        static constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : SIDES) {
            const BlockCell nb = wrapped(c.face, c.i + s[0], c.j + s[1], c.y);
            if (blocks.get_block_ijy(nb.face, nb.i, nb.j, nb.y) == Vox::AIR) _fill(blocks, nb, lvl + 1);
        }
    }
    blocks.in_water_update = false;
}

void WaterFlow::clear() {
    _queue.clear();
    _level.clear();
    _peak = 0;
}
