// The way out of a pocket of leaves. A felled tree's crown stays until it
// decays, hanging at head height over the cells round its stump; a bot that
// walked in under it by the lane it cut to the trunk, or dropped in, may find
// every side shut at the head while the feet stand free. No path leads out,
// the pit's step wants a wall at the feet, and the bot rested there walk
// after walk while it starved. The leaves are cut instead, by hand if need
// be, along the straightest lane toward the walk's goal.
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Columns a lane may run before it must come out under open sky.
constexpr int LANE_MAX = 6;
constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// How much a lane straight at the goal is worth against one cell more to cut.
constexpr double TOWARD_WEIGHT = 1.5;

glm::dvec3 flat(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

}  // namespace

bool BotBuilder::leaf_lane() {
    const GridCell st = _b.ground().stand_now();
    if (st == NO_CELL) return false;
    const glm::dvec3 at = BotGround::cell_centre(st);
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 to_goal = flat(_b.walker().goal() - at, up);
    std::vector<GridCell> best;
    double best_score = 1e18;
    for (const auto& s : SIDES) {
        std::vector<GridCell> cells;
        bool out = false, through = false;
        for (int k = 1; k <= LANE_MAX && !out && !through; ++k) {
            const int i = st.i + s[0] * k, j = st.j + s[1] * k;
            // A lane stays on the bot's own face.
            if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) {
                out = true;
                break;
            }
            size_t before = cells.size();
            for (int dy = 0; dy <= 1 && !out; ++dy) {
                const GridCell c{st.face, i, j, st.y + dy};
                const int id = _b.ground().block_at(c);
                if (!Vox::is_solid(BlockId(id))) continue;
                // Only a tree's leaves, and none a house's ground holds or
                // the server would refuse: rock and walls are the pit's to judge.
                if (!Vox::is_leaves(BlockId(id)) || _escape_barred(c) || _protected(c) || _digs_refused(c) ||
                    _dig_bad.contains(c) || _water_near(c))
                    out = true;
                else cells.push_back(c);
            }
            // The first open column past the leaves is out of the pocket.
            if (!out && cells.size() == before && !cells.empty()) through = true;
        }
        if (out || !through) continue;
        const glm::dvec3 side =
            flat(BotGround::cell_centre({st.face, st.i + s[0], st.j + s[1], st.y}) - at, up);
        const double ls = glm::length(side), lg = glm::length(to_goal);
        const double toward = ls > 1e-9 && lg > 1e-9 ? glm::dot(side, to_goal) / (ls * lg) : 0.0;
        const double score = double(cells.size()) - TOWARD_WEIGHT * toward;
        if (score < best_score) {
            best_score = score;
            best = std::move(cells);
        }
    }
    if (best.empty()) return false;
    _b.log(engine::strf("под листвой не пройти - прорезаю проход (%d бл.)", int(best.size())));
    // The goal, the follow-up and the radius stay: the walk is taken up again afterwards.
    _start_dig(std::move(best), "");
    return true;
}
