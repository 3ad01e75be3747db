#pragma once
// SurveyRing: the columns a site survey examines around the cell the bot
// stands on, nearest first, handed out one at a time over several frames,
// and where the next pass stands when one finds no site.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_plans.h"

class SurveyRing {
public:
    static constexpr int RADIUS = 16;
    // The offsets from the centre within RADIUS, nearest first; the three
    // innermost rings are left out (the bot stands there).
    static std::vector<std::pair<int, int>> offsets();

    // A new pass around `base` on the planet of that index.
    void begin(const GridCell& base, int planet = 0);
    // The pass's centre, NO_CELL before the first pass.
    const GridCell& base() const { return _base; }
    // The next column's offset from the base; none once the pass is used up,
    // which counts as a failed pass.
    std::optional<std::pair<int, int>> next();
    // Columns of this pass not yet handed out.
    bool left() const { return _k < _offs.size(); }
    // Passes that found no site.
    int fails() const { return _fails; }
    // The centres of the last REFUSED_KEEP passes that found no site on that planet.
    static constexpr size_t REFUSED_KEEP = 16;
    std::vector<GridCell> refused(int planet) const;

    // Where to stand for the next pass after one that found no site: two
    // radii on, so that its columns are new ones, heading away from the
    // homes that stood too near (`crowd`), else along `facing`; `turn`
    // (radians about `up`) keeps the walks from running on one line, and
    // `extra` metres are added to the distance.
    static glm::dvec3 fresh_ground(const glm::dvec3& base, const glm::dvec3& up, const glm::dvec3& facing,
                                   const std::vector<glm::dvec3>& crowd, double turn, double extra);
    // `goal` turned about `from` (under `up`) by the smallest step of
    // TURN_STEP radians either way, up to TURN_STEPS steps, that `refused`
    // lets through; `goal` itself when it passes or no turn does.
    static constexpr double TURN_STEP = 0.6;
    static constexpr int TURN_STEPS = 5;
    static glm::dvec3 clear_of(const glm::dvec3& from, const glm::dvec3& goal, const glm::dvec3& up,
                               const std::function<bool(const glm::dvec3&)>& refused);

private:
    std::vector<std::pair<int, int>> _offs;
    size_t _k = 0;
    GridCell _base = BotPlans::NO_CELL;
    int _planet = 0;
    int _fails = 0;
    std::vector<std::pair<int, GridCell>> _refused;
};
