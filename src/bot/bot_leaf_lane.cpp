// The way out of a pocket of leaves. Leaves a trunk still holds stay: the
// crown of a tree grown from a sapling round the spot, or the part of a
// felled crown that a neighbour's trunk holds, can hang at head height over
// the few cells the bot stands on while its feet stand free. No path leads
// out, the pit's step wants a wall at the feet, and the bot rested there walk
// after walk while it starved. The leaves are cut instead, by hand if need
// be, along the straightest lane toward the walk's goal. A sapling grown in
// the pocket's one gap stands its trunk in the lane's feet and head cells:
// a tree's trunk is cut as its leaves are (cut at the foot, it falls whole).
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_path.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/tree_rules.h"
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
    // A floor that leads off as the hero walks is no pocket: the walks
    // failed for another reason, and leaves cut there only open a short cut.
    if (_pit_floor(st, nullptr).open) return false;
    const glm::dvec3 at = BotGround::cell_centre(st);
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 to_goal = flat(_b.walker().goal() - at, up);
    // Free for a body, or a tree's block that may be cut; anything else bars the lane.
    enum class Cell { free, leaves, barred };
    const TreeRules::Reader read = [this](int f, int i, int j, int y) { return _b.ground().block_at({f, i, j, y}); };
    const auto judge = [&](const GridCell& c) {
        const int id = _b.ground().block_at(c);
        if (!Vox::is_solid(BlockId(id))) return Cell::free;
        // Logs from this one up to a crown: a tree's trunk, not a wall of logs.
        const bool trunk = Vox::is_log(BlockId(id)) && TreeRules::plan_fell(read, c.face, c.i, c.j, c.y - 1).result > 0;
        // Only a tree's leaves or trunk, and none on a house's ground or where
        // the server would refuse the dig: rock and walls are the pit's to judge.
        if ((!Vox::is_leaves(BlockId(id)) && !trunk) || _escape_barred(c) || _protected(c) || _digs_refused(c) ||
            _dig_bad.contains(c) || _water_near(c))
            return Cell::barred;
        return Cell::leaves;
    };
    struct Lane {
        std::vector<GridCell> cells;
        GridCell exit = NO_CELL;
        double score = 0.0;
    };
    std::vector<Lane> lanes;
    for (const auto& s : SIDES) {
        Lane lane;
        int y = st.y;
        bool out = false;
        for (int k = 1; k <= LANE_MAX && !out && lane.exit == NO_CELL; ++k) {
            const int i = st.i + s[0] * k, j = st.j + s[1] * k;
            // A lane stays on the bot's own face.
            if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) break;
            const GridCell prev_room{st.face, st.i + s[0] * (k - 1), st.j + s[1] * (k - 1), y + 2};
            const Cell feet = judge({st.face, i, j, y});
            // Ground one layer up is a step: its body cells and the head room
            // over the column before it must be free or leaves.
            const bool step = feet == Cell::barred && _b.ground().solid_at({st.face, i, j, y});
            const int fy = step ? y + 1 : y;
            const Cell lo = judge({st.face, i, j, fy}), hi = judge({st.face, i, j, fy + 1});
            const Cell room = step ? judge(prev_room) : Cell::free;
            if (lo == Cell::barred || hi == Cell::barred || room == Cell::barred) {
                out = true;
                break;
            }
            if (room == Cell::leaves) lane.cells.push_back(prev_room);
            const size_t own = lane.cells.size();
            if (lo == Cell::leaves) lane.cells.push_back({st.face, i, j, fy});
            if (hi == Cell::leaves) lane.cells.push_back({st.face, i, j, fy + 1});
            y = fy;
            // The first column past the leaves that a body stands in as it is
            // is the way out; open columns before the leaves are the pocket.
            if (lane.cells.size() == own && own > 0)
                lane.exit = {st.face, i, j, y};
        }
        if (out || lane.exit == NO_CELL) continue;
        const glm::dvec3 side = flat(BotGround::cell_centre({st.face, st.i + s[0], st.j + s[1], st.y}) - at, up);
        const double ls = glm::length(side), lg = glm::length(to_goal);
        const double toward = ls > 1e-9 && lg > 1e-9 ? glm::dot(side, to_goal) / (ls * lg) : 0.0;
        lane.score = double(lane.cells.size()) - TOWARD_WEIGHT * toward;
        lanes.push_back(std::move(lane));
    }
    std::stable_sort(lanes.begin(), lanes.end(), [](const Lane& a, const Lane& b) { return a.score < b.score; });
    for (Lane& lane : lanes) {
        // Out into another pocket is no way out: the ground past the lane
        // must lead off as the hero walks. An exit over a drop is stood on
        // where the body lands.
        GridCell exit = NO_CELL;
        for (int dy = 0; dy >= -BotPath::DROP && exit == NO_CELL; --dy) {
            const GridCell c{lane.exit.face, lane.exit.i, lane.exit.j, lane.exit.y + dy};
            if (_b.walker().free_stand(c)) exit = c;
            else if (_b.ground().solid_at(c)) break;
        }
        if (exit == NO_CELL || !_pit_floor(exit, nullptr).open) continue;
        _b.log(engine::strf("под листвой не пройти - прорезаю проход (%d бл.)", int(lane.cells.size())));
        // The goal, the follow-up and the radius stay: the walk is taken up again afterwards.
        _start_dig(std::move(lane.cells), "");
        return true;
    }
    return false;
}
