// A sapling someone else planted under or beside a bot that stands at its
// work: the trunk comes up through whatever stands in its column and the
// crown fills the air round it. Grown through the bot's feet, the trunk
// threw the body up onto the crown, six to eight metres over the ground, to
// fall off again; grown into its head on a step or a wall, the crown shoved
// it off. A bot free to move (between two blocks, not in mid-place) whose
// feet or head are in such a coming tree steps out to the nearest stand
// clear of it, across the crown's cells if need be (nothing stands there
// yet); the tree's cells are kept out of its other walks, so the work goes
// on from another stand.
#include <algorithm>
#include <array>
#include <string_view>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "player/player.h"

namespace {

// States a bot stands still in and may leave at any moment: a wait, a rest
// by a furnace, the pause between two blocks of a build.
constexpr std::array<std::string_view, 3> STILL = {"rest", "idle", "build"};
constexpr double DODGE_PERIOD = 0.5;
// Columns round the bot a stand clear of the tree is looked for in; a crown
// reaches two columns from its trunk, so three always leave it.
constexpr int DODGE_COLUMNS = 3;
constexpr double DODGE_NEAR = 0.45;

}  // namespace

bool Bot::_dodge_coming_tree(double delta) {
    if (!_p || std::find(STILL.begin(), STILL.end(), state) == STILL.end()) return false;
    _dodge_t -= delta;
    if (_dodge_t > 0.0) return false;
    _dodge_t = DODGE_PERIOD;
    const GridCell st = _ground.stand_now();
    if (st == BotPath::NO_CELL || !_walker.in_coming_tree(st)) return false;
    // The coming trees' cells become blocked here, so free_stand leaves them out.
    _walker.mark_furniture();
    const glm::dvec3 me = _p->position_d();
    GridCell best = BotPath::NO_CELL;
    double best_d = 1.0e18;
    for (int di = -DODGE_COLUMNS; di <= DODGE_COLUMNS; ++di)
        for (int dj = -DODGE_COLUMNS; dj <= DODGE_COLUMNS; ++dj)
            for (int dy = -1; dy <= 1; ++dy) {
                const GridCell c{st.face, st.i + di, st.j + dj, st.y + dy};
                if (!_walker.free_stand(c) || _walker.in_coming_tree(c)) continue;
                const glm::dvec3 ctr = BotGround::cell_centre(c);
                const double d = glm::distance(ctr, me);
                // A stand in a guard's ground or a fire's berth is a walk
                // refused: the bot rested where it stood and chose it again.
                if (d >= best_d || !walk_barred(ctr, "").empty()) continue;
                best_d = d;
                best = c;
            }
    if (best == BotPath::NO_CELL) return false;
    log_once("sapling_dodge", "здесь вырастет дерево - отхожу в сторону", 30.0);
    _walker.leave_coming_tree(BotGround::cell_centre(best), DODGE_NEAR);
    return true;
}
