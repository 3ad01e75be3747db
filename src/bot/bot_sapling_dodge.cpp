// A sapling someone else planted under or beside a bot that stands at its
// work: the trunk comes up through whatever stands in its column and the
// crown fills the air round it. Grown through the bot's feet, the trunk
// threw the body up onto the crown, six to eight metres over the ground, to
// fall off again; grown into its head on a step or a wall, the crown shoved
// it off. A bot free to move (between two blocks, not in mid-place) whose
// feet or head are in such a coming tree steps out to the stand clear of it
// nearest by its walk, across the crown's cells if need be (nothing stands
// there yet); the tree's cells are kept out of its other walks, so the work
// goes on from another stand.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "player/player.h"

namespace {

// States a bot stands still in and may leave at any moment: a wait, a rest
// by a furnace or the night's at home, the pause between two blocks of a
// build, and a dig, whose cells are chosen again from the next stand.
constexpr std::array<std::string_view, 5> STILL = {"rest", "idle", "build", "dig", "quarry"};
constexpr double DODGE_PERIOD = 0.5;
// Columns round the bot a stand clear of the tree is looked for in; a crown
// reaches two columns from its trunk, so three always leave it.
constexpr int DODGE_COLUMNS = 3;
constexpr double DODGE_NEAR = 0.45;
// Cells the search for a stand the walk reaches may expand: a stand a few
// columns off that takes more is no step aside.
constexpr int DODGE_EXPAND = 400;

}  // namespace

bool Bot::_dodge_coming_tree(double delta) {
    if (!_p || std::find(STILL.begin(), STILL.end(), state) == STILL.end()) return false;
    _dodge_t -= delta;
    if (_dodge_t > 0.0) return false;
    _dodge_t = DODGE_PERIOD;
    const GridCell st = _ground.stand_now();
    if (st == BotPath::NO_CELL || !_walker.in_coming_tree(st)) return false;
    // The walk out crosses the coming trees' cells, so the ways are measured
    // as it walks them; the stands themselves are clear of every tree. A
    // stand in a guard's ground or a fire's berth is a walk refused: the bot
    // rested where it stood and chose it again.
    _walker.mark_furniture(false);
    const auto clear = [this, &st](const GridCell& c) {
        return c.face == st.face && std::abs(c.i - st.i) <= DODGE_COLUMNS && std::abs(c.j - st.j) <= DODGE_COLUMNS &&
               _walker.free_stand(c) && !_walker.in_coming_tree(c) &&
               walk_barred(BotGround::cell_centre(c), "").empty();
    };
    // The nearest by the walk: one across a wall beside the bot is a long
    // way round, and the tree grew while the bot walked it.
    GridCell best = path_finder().nearest(_p->position_d(), clear, DODGE_EXPAND);
    // None the walk reaches near by: the nearest in a straight line, whose
    // walk may still find a way.
    const glm::dvec3 me = _p->position_d();
    const bool walked = best != BotPath::NO_CELL;
    double best_d = 1.0e18;
    for (int di = -DODGE_COLUMNS; di <= DODGE_COLUMNS && !walked; ++di)
        for (int dj = -DODGE_COLUMNS; dj <= DODGE_COLUMNS; ++dj)
            for (int dy = -1; dy <= 1; ++dy) {
                const GridCell c{st.face, st.i + di, st.j + dj, st.y + dy};
                if (const double d = glm::distance(BotGround::cell_centre(c), me); d < best_d && clear(c)) {
                    best_d = d;
                    best = c;
                }
            }
    if (best == BotPath::NO_CELL) return false;
    log_once("sapling_dodge", "здесь вырастет дерево - отхожу в сторону", 30.0);
    _body.release_all();
    _walker.leave_coming_tree(BotGround::cell_centre(best), DODGE_NEAR);
    return true;
}
