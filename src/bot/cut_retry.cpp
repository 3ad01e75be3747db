/*
 * One row per cell holds the tries spent and when the wait began; a refused call never restarts
 * the wait.
 */
#include "bot/cut_retry.h"

bool CutRetry::again(const GridCell& c, double now, bool early) {
    const auto [it, fresh] = _rows.try_emplace(c, Row{now, 0});
    Row& row = it->second;
    if (row.tries >= _tries) return false;
    if (!(early && row.tries == 0) && (fresh || now - row.since < _wait)) return false;
    ++row.tries;
    row.since = now;
    return true;
}
