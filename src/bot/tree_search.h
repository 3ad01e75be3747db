#pragma once
// TreeSearch: the look for trees around the cell the bot stands on, a few
// rows of columns a frame. A look that finds no tree the bot can fell makes
// the next one wider, up to R_MAX; an apple look keeps to APPLE_R. The trunks
// of the looks are remembered, so that a look from where none stands can
// head for the ones seen from elsewhere.
#include <functional>
#include <optional>
#include <vector>

#include "bot/bot_house.h"
#include "bot/bot_plans.h"

class TreeSearch {
public:
    static constexpr int R = 18;
    static constexpr int R_MAX = 54;
    static constexpr int APPLE_R = 32;
    // A log house's look over all the ground loaded about it, once its
    // widest look saw no tree.
    static constexpr int FAR_R = 150;
    static constexpr int ROWS_PER_FRAME = 4;
    // Trunks remembered from earlier looks, the latest kept.
    static constexpr size_t SEEN_MAX = 64;

    // A new look around `base`, its radius set by the looks that failed.
    void begin(const GridCell& base, bool apple);
    // A look of radius `r` around `base` that leaves the count of failed
    // looks alone: the survey's look over the ground of a new home (the
    // widest), a wood trip's look for its next tree; at most FAR_R.
    void look(const GridCell& base, int r = R_MAX);
    // A wider look from the same base (the last one found nothing).
    void widen(bool apple);
    // One frame of rows; `keep` says which trunk bases count.
    void scan(const BotHouse::BlockReader& read, const std::function<bool(const GridCell&)>& keep);
    // Every row of the look is read.
    bool scanned() const { return _rows > _r; }
    // The trunk bases found, nearest to `me` first.
    const std::vector<GridCell>& nearest_first(const glm::dvec3& me);
    // The look ended in a tree to fell (the radius starts small again) or in none.
    void hit() { _miss = 0; }
    void miss() { ++_miss; }
    // A remembered trunk that is felled or given up.
    void forget(const GridCell& trunk);
    // The remembered trunk nearest `me` that `keep` still takes.
    std::optional<GridCell> nearest_seen(const glm::dvec3& me, const std::function<bool(const GridCell&)>& keep) const;
    const std::vector<GridCell>& seen() const { return _seen; }

    const GridCell& base() const { return _base; }
    int radius() const { return _r; }
    int rows() const { return _rows; }
    const std::vector<GridCell>& found() const { return _found; }

private:
    // A whole look of wood: what it found replaces what was remembered within it.
    void _remember(const BotHouse::BlockReader& read);

    int _r = R;
    bool _apple = false;
    int _rows = 0;
    GridCell _base = BotPlans::NO_CELL;
    std::vector<GridCell> _found;
    int _miss = 0;
    std::vector<GridCell> _seen;
};
