// The fill under the house floor: the dirt that levels a hollow site is laid
// before the floor over it. The floor closed over a fill cell left for later
// shuts a void in under it, and where a floor cell over it was given up too
// the hole went two or three deep: a bot that stepped in could not climb out.
#include <algorithm>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "planet/vox.h"

namespace {

// How long a fill whose block could not be fetched lets the floor go on
// before the errand is tried again.
constexpr double FILL_SHORT_FOR = 60.0;

}  // namespace

bool BotBuilder::_fill_cell(const GridCell& c) const {
    // The home plan's own blocks start at the floor: below it lies only fill.
    return _site != NO_CELL && _bp.site == _site && c.y < _site.y && c.y >= _site.y - FILL_DEPTH && _blk.contains(c);
}

bool BotBuilder::_fill_held(const GridCell& c) const {
    // The fill is laid through the open floor cell above it, from a stand on
    // the floor round it. A fill cell dropped from the plan as unplaceable
    // holds nothing back, nor one whose block cannot be had just now.
    if (_site == NO_CELL || c.y > _site.y) return false;
    const bool short_now = _b.now() - _fill_short_at < FILL_SHORT_FOR;
    for (int y = c.y - 1; y >= _site.y - FILL_DEPTH; --y) {
        const GridCell below{c.face, c.i, c.j, y};
        if (!_fill_cell(below) || _seen_laid(below)) continue;
        if (short_now && !_have_block(_planned(below))) continue;
        if (std::find(_cells.begin(), _cells.end(), below) != _cells.end()) return true;
    }
    return false;
}

void BotBuilder::_fill_again(const GridCell& laid) {
    if (_site == NO_CELL || laid.y > _site.y) return;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int y = _site.y - 1; y >= _site.y - FILL_DEPTH; --y) {
                auto it = _skip.find({laid.face, laid.i + di, laid.j + dj, y});
                if (it != _skip.end() && it->second >= FAILS_SKIP) it->second = FAILS_SKIP - 1;
            }
}

bool BotBuilder::_fill_ahead() {
    // The bag's dirt runs out long before the fill does on a hollow site:
    // fetched only once nothing else could be laid, the walls rose round a
    // floor still open over the hollow, out of reach of every stand.
    if (_b.now() - _fill_short_at < FILL_SHORT_FOR) return false;
    int n = 0, block = -1;
    for (const GridCell& c : _cells) {
        if (!_fill_cell(c) || _seen_laid(c) || _buried(c)) continue;
        const int b = _planned(c);
        if (_have_block(b)) return false;
        block = b;
        ++n;
    }
    if (n == 0) return false;
    if (_get_material(block, n)) return true;
    _fill_short_at = _b.now();
    return false;
}
