#include "bot/tree_search.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot_scan.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

constexpr int MISS_STEP = 12;

}  // namespace

void TreeSearch::begin(const GridCell& base, bool apple) {
    _r = apple ? APPLE_R : std::min(R + MISS_STEP * _miss, R_MAX);
    _rows = -_r;
    _found.clear();
    _base = base;
    _apple = apple;
}

void TreeSearch::look(const GridCell& base, int r) {
    _r = std::clamp(r, R, FAR_R);
    _rows = -_r;
    _found.clear();
    _base = base;
    _apple = false;
}

void TreeSearch::widen(bool apple) { begin(_base, apple); }

void TreeSearch::scan(const BotHouse::BlockReader& read, const std::function<bool(const GridCell&)>& keep) {
    BotScan::tree_rows(read, _base, _r, _rows, ROWS_PER_FRAME, keep, _found);
    _rows += ROWS_PER_FRAME;
    if (scanned()) _remember(read);
}

void TreeSearch::_remember(const BotHouse::BlockReader& read) {
    // An apple look passes other trees by; it says nothing of them.
    if (_apple) return;
    // A trunk stood on solid ground; where the ground reads as nothing its
    // chunk is not loaded, and the look saw nothing there either way. Nor
    // did it see a trunk above or below the layers it reads: a wood up a
    // hill, seen from the hilltop, stays remembered when a look from the
    // valley passes under it.
    const auto inside = [this, &read](const GridCell& t) {
        const int di = t.i - _base.i, dj = t.j - _base.j;
        return t.face == _base.face && di * di + dj * dj <= _r * _r && t.y >= _base.y - BotScan::TREE_DOWN &&
               t.y <= _base.y + BotScan::TREE_UP && read(t.face, t.i, t.j, t.y - 1) != Vox::AIR;
    };
    std::erase_if(_seen, inside);
    // In a wood the nearest to where the look stood are kept.
    std::vector<GridCell> near = _found;
    const auto cols = [this](const GridCell& t) {
        const int di = t.i - _base.i, dj = t.j - _base.j;
        return di * di + dj * dj;
    };
    std::stable_sort(near.begin(), near.end(), [&cols](const GridCell& a, const GridCell& b) { return cols(a) < cols(b); });
    if (near.size() > SEEN_MAX) near.resize(SEEN_MAX);
    _seen.insert(_seen.end(), near.begin(), near.end());
    if (_seen.size() > SEEN_MAX) _seen.erase(_seen.begin(), _seen.end() - std::ptrdiff_t(SEEN_MAX));
}

void TreeSearch::forget(const GridCell& trunk) { std::erase(_seen, trunk); }

std::optional<GridCell> TreeSearch::nearest_seen(const glm::dvec3& me,
                                                 const std::function<bool(const GridCell&)>& keep) const {
    std::optional<GridCell> best;
    double best_d = 1e18;
    for (const GridCell& t : _seen) {
        const double d = glm::distance(Geom::block_center(t.face, t.i, t.j, t.y), me);
        if (d < best_d && keep(t)) {
            best_d = d;
            best = t;
        }
    }
    return best;
}

const std::vector<GridCell>& TreeSearch::nearest_first(const glm::dvec3& me) {
    const auto centre = [](const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); };
    std::stable_sort(_found.begin(), _found.end(), [&me, &centre](const GridCell& a, const GridCell& b) {
        return glm::distance(centre(a), me) < glm::distance(centre(b), me);
    });
    return _found;
}
