/*
 * Searches a small ball of cells for the nearest ore and turns its distance into a beep's pace and
 * loudness. The per-frame update repeats the search on its own clock and beeps from the finding
 * last stored, use searches at once and replaces that finding, and clear drops it.
 */
#include "player/ore_scanner.h"

#include <algorithm>
#include <cmath>

#include "planet/vox.h"

bool OreScanner::is_ore(int b) {
    return b == Vox::IRON_ORE || b == Vox::COPPER_ORE || b == Vox::GOLD_ORE || b == Vox::DIAMOND_ORE;
}

std::optional<OreFind> OreScanner::scan(const BlockCell& at, const BlockAt& block_at) {
    // Squared integer distances: exact ties, and the root only once.
    int best_d2 = RADIUS * RADIUS + 1;  // 5.0 is the farthest found
    int best_ore = -1;
    for (int dy = -RADIUS; dy <= RADIUS; ++dy)
        for (int dj = -RADIUS; dj <= RADIUS; ++dj)
            for (int di = -RADIUS; di <= RADIUS; ++di) {
                const int d2 = di * di + dj * dj + dy * dy;
                // Tested before the block is read, so cube corners such as (5, 5, 5), with 75
                // against 26, are never looked up.
                if (d2 >= best_d2) continue;
                const int b = block_at(at.face, at.i + di, at.j + dj, at.y + dy);
                if (!is_ore(b)) continue;
                best_d2 = d2;
                best_ore = b;
            }
    if (best_ore < 0) return std::nullopt;
    return OreFind{best_ore, std::sqrt(double(best_d2))};
}

double OreScanner::beep_period(double dist) {
    // The power 0.4 puts most of the quickening at the far end: 1.4 s at distance 5, about 0.76 s
    // at 4 and 0.28 s at 1.
    const double q = std::pow(std::clamp(1.0 - dist / MAX_DIST, 0.0, 1.0), 0.4);
    return FAR_PERIOD + (NEAR_PERIOD - FAR_PERIOD) * q;
}

double OreScanner::beep_db(double dist) {
    const double q = std::pow(std::clamp(1.0 - dist / MAX_DIST, 0.0, 1.0), 0.4);
    return FAR_DB - FAR_DB * q;
}

OreScanner::Frame OreScanner::update(double delta, const BlockCell& at, const BlockAt& block_at) {
    Frame f;
    _search -= delta;
    if (_search <= 0.0) {
        _search = SEARCH_EVERY;
        const std::optional<OreFind> found = scan(at, block_at);
        const int ore = found ? found->ore : -1;
        // Only a change of ore kind counts, not a nearer block of the same kind.
        f.refresh_view = ore != _ore;
        _ore = ore;
        _dist = found ? found->dist : 0.0;
    }
    if (_ore >= 0) {
        // The countdown stands still while there is no finding.
        _beep -= delta;
        if (_beep <= 0.0) {
            _beep = beep_period(_dist);
            f.beep = true;
        }
    }
    return f;
}

bool OreScanner::clear() {
    const bool had = _ore >= 0;
    _ore = -1;
    _dist = 0.0;
    return had;
}

std::optional<OreFind> OreScanner::use(const BlockCell& at, const BlockAt& block_at) {
    const std::optional<OreFind> found = scan(at, block_at);
    _ore = found ? found->ore : -1;
    _dist = found ? found->dist : 0.0;
    return found;
}
