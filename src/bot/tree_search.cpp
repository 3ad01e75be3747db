#include "bot/tree_search.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot_scan.h"
#include "planet/geom.h"

namespace {

constexpr int MISS_STEP = 12;

}  // namespace

void TreeSearch::begin(const GridCell& base, bool apple) {
    _r = apple ? APPLE_R : std::min(R + MISS_STEP * _miss, R_MAX);
    _rows = -_r;
    _found.clear();
    _base = base;
}

void TreeSearch::widen(bool apple) { begin(_base, apple); }

void TreeSearch::scan(const BotHouse::BlockReader& read, const std::function<bool(const GridCell&)>& keep) {
    BotScan::tree_rows(read, _base, _r, _rows, ROWS_PER_FRAME, keep, _found);
    _rows += ROWS_PER_FRAME;
}

const std::vector<GridCell>& TreeSearch::nearest_first(const glm::dvec3& me) {
    const auto centre = [](const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); };
    std::stable_sort(_found.begin(), _found.end(), [&me, &centre](const GridCell& a, const GridCell& b) {
        return glm::distance(centre(a), me) < glm::distance(centre(b), me);
    });
    return _found;
}
