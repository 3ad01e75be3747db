#pragma once
// SurveyRing: the columns a site survey examines around the cell the bot
// stands on, nearest first, handed out one at a time over several frames.
// A pass that found nothing may widen by a band of farther columns from the
// same centre: a look a little farther out costs seconds of standing, a
// stroll and a new look from there cost a minute and find the same ground.
#include <optional>
#include <utility>
#include <vector>

#include "bot/bot_plans.h"

class SurveyRing {
public:
    static constexpr int RADIUS = 16;
    static constexpr int RADIUS_MAX = 40;
    static constexpr int BAND = 12;
    // The offsets from the centre within `radius`, nearest first; the three
    // innermost rings are left out (the bot stands there).
    static std::vector<std::pair<int, int>> offsets(int radius = RADIUS);

    // A new pass around `base`, RADIUS wide.
    void begin(const GridCell& base);
    // After a pass used up: the next band of columns around the same base,
    // BAND wider; false once the pass is RADIUS_MAX wide.
    bool widen();
    // The pass's centre, NO_CELL before the first pass.
    const GridCell& base() const { return _base; }
    int radius() const { return _r; }
    // The next column's offset from the base; none once the pass is used up,
    // which counts as a failed pass.
    std::optional<std::pair<int, int>> next();
    // Passes that found no site.
    int fails() const { return _fails; }

private:
    std::vector<std::pair<int, int>> _offs;
    size_t _k = 0;
    int _r = RADIUS;
    GridCell _base = BotPlans::NO_CELL;
    int _fails = 0;
};
