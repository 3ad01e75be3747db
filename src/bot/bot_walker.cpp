// The walk's target and the cells beside a thing to stand at.
#include "bot/bot_walker.h"

#include <cstdlib>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_house.h"
#include "world/item_ids.h"
#include "planet/geom.h"
#include "planet/tree_rules.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

constexpr double FURNITURE_RANGE = 60.0;

constexpr ItemId FURNITURE[] = {ItemIds::BED,     ItemIds::CHEST,      ItemIds::SAFE,   Vox::TABLE,
                                Vox::FURNACE,     ItemIds::STOVE,      Vox::CUTTER, ItemIds::CONTROLLER,
                                ItemIds::BATTERY, ItemIds::SOCKET,     ItemIds::WIND_TURBINE};

bool is_furniture(int item) {
    for (ItemId f : FURNITURE)
        if (f == item) return true;
    return false;
}

// The side an open door's leaf stands across. Open, the leaf turns a
// quarter about its hinge at the doorway's edge and stands out of the
// doorway along that edge, to the middle of the cell in front: between that
// cell and the one beside it, which the body cannot pass between. A walk
// planned across it held the bot against the leaf for the rest of the walk.
BotPath::Side leaf_side(const PlacedProp& door) {
    const glm::dvec3 p = door.position + glm::normalize(door.position) * 0.3;
    const glm::dvec3 side = door.basis[0], out = door.basis[2];
    const BlockCell at = Geom::block_at(p);
    return {Geom::block_at(p - out), Geom::block_at(p - side - out), at.y};
}

}  // namespace

void BotWalker::go_to(const glm::dvec3& pos, const std::string& after, double near) {
    _tree_exit = glm::dvec3(0.0);
    _walk(pos, after, near, BotPath::LIMIT);
}

void BotWalker::go_wide(const glm::dvec3& pos, const std::string& after, double near) {
    _tree_exit = glm::dvec3(0.0);
    _walk(pos, after, near, WIDE_REACH);
}

void BotWalker::leave_coming_tree(const glm::dvec3& pos, double near) {
    _tree_exit = pos;
    _walk(pos, "", near, BotPath::LIMIT);
}

void BotWalker::_walk(const glm::dvec3& pos, const std::string& after, double near, int reach) {
    if (const std::string why = _b.walk_barred(pos, after); !why.empty()) {
        _b.log_once(why, why);
        _b.enter("rest");
        return;
    }
    _goal = pos;
    _after = after;
    _goto_r = near;
    _reach = reach;
    _b.enter("goto");
}

void BotWalker::approach(const glm::dvec3& pos, const std::string& after) {
    Player* hero = _b.player();
    if (!hero) return;
    mark_furniture();
    const GridCell c = _b.path_finder().stand_cell(pos);
    if (c == BotPath::NO_CELL) {
        go_to(pos, after, 2.4);
        return;
    }
    const GridCell best = _reach_stand(c, pos, after);
    if (best == BotPath::NO_CELL) {
        go_to(pos, after, 2.4);
        return;
    }
    if (glm::distance(hero->position_d(), pos) <= REACH) {
        _b.enter(after);
        return;
    }
    go_to(BotGround::cell_centre(best), after, 0.6);
}

bool BotWalker::approach_barred(const glm::dvec3& pos, const std::string& after) {
    Player* hero = _b.player();
    // The walk to the thing itself goes: the stands beside it are the walk's own business.
    if (!hero || _b.walk_barred(pos, after).empty()) return false;
    if (glm::distance(hero->position_d(), pos) <= REACH) return false;
    mark_furniture();
    const GridCell c = _b.path_finder().stand_cell(pos);
    return c == BotPath::NO_CELL || _reach_stand(c, pos, after) == BotPath::NO_CELL;
}

GridCell BotWalker::_reach_stand(const GridCell& c, const glm::dvec3& pos, const std::string& after) const {
    const glm::dvec3 me = _b.player()->position_d();
    double best_score = 1e18;
    GridCell best = BotPath::NO_CELL;
    for (int di = -2; di <= 2; ++di)
        for (int dj = -2; dj <= 2; ++dj) {
            if (di == 0 && dj == 0) continue;
            for (int dy : {0, -1, 1}) {
                const GridCell n{c.face, c.i + di, c.j + dj, c.y + dy};
                if (!free_stand(n)) continue;
                const glm::dvec3 ctr = BotGround::cell_centre(n);
                const double to_pos = glm::distance(ctr, pos);
                // A stand in a guard's ground (a furnace or chest by a wreck
                // that fell since) is a walk refused: the side away from it.
                if (to_pos <= REACH && _b.walk_barred(ctr, after).empty()) {
                    const double score = glm::distance(ctr, me) + 2.0 * to_pos;
                    if (score < best_score) {
                        best_score = score;
                        best = n;
                    }
                }
                break;
            }
        }
    return best;
}

void BotWalker::mark_furniture(bool saplings) {
    BotPath& pf = _b.path_finder();
    pf.blocked.clear();
    pf.shut.clear();
    pf.hot.clear();
    // Only the bot's own walk keeps out of the guards (plan_path): a stand
    // tried for reach while a guard is about must not count as out of reach.
    pf.guarded.clear();
    World* w = _b.world();
    Player* hero = _b.player();
    if (!w || !hero) return;
    // A raid goes into the radiation on purpose; every other walk keeps out.
    if (_b.state != "raid" && _after != "raid")
        for (const BotRadiation::Zone& z : _b.hot_zones()) pf.hot.push_back({z.centre, z.radius});
    const glm::dvec3 me = hero->position_d();
    for (engine::Node* n : w->children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (!prop) continue;
        if (glm::distance(prop->position, me) > FURNITURE_RANGE && glm::distance(prop->position, _goal) > FURNITURE_RANGE)
            continue;
        if (prop->open && (prop->item == ItemIds::DOOR || prop->item == ItemIds::GATE)) {
            pf.shut.push_back(leaf_side(*prop));
            continue;
        }
        if (!is_furniture(prop->item)) continue;
        const glm::dvec3 up = glm::normalize(prop->position);
        const glm::dvec3 p = prop->position + up * 0.3;
        if (prop->item == ItemIds::BED) {
            const glm::dvec3 x = prop->basis[0];
            pf.blocked.insert(Geom::block_at(p + x * 0.5));
            pf.blocked.insert(Geom::block_at(p - x * 0.5));
        } else {
            pf.blocked.insert(Geom::block_at(p));
        }
    }
    // Every cell round a bot stood in a crown still to come may be the
    // crown's: the walk out crosses them.
    const bool leaving = _tree_exit != glm::dvec3(0.0) && _goal == _tree_exit && _b.state == "goto";
    if (saplings && !leaving) _mark_saplings(*w, me);
}

void BotWalker::_mark_saplings(World& w, const glm::dvec3& me) {
    // A sapling's trunk comes up through whatever stands in its column, and
    // its crown fills the air round it: a body in those cells when it grows
    // is inside the tree. No stand puts the feet or the head in the tree
    // each sapling will grow into (the same tree every machine computes).
    const TreesPart* trees = w.part<TreesPart>();
    if (!trees) return;
    BotPath& pf = _b.path_finder();
    const TreeRules::Reader read = [&w](int f, int i, int j, int y) { return w.get_block_ijy(f, i, j, y); };
    for (const TreesPart::SaplingRecord& r : trees->saplings()) {
        if (r.gone) continue;
        const glm::dvec3 at = BotGround::cell_centre({r.cell.face, r.cell.i, r.cell.j, r.cell.y});
        if (glm::distance(at, me) > FURNITURE_RANGE && glm::distance(at, _goal) > FURNITURE_RANGE) continue;
        for (const auto& [c, block] : TreeRules::tree_cells(read, r.cell.face, r.cell.i, r.cell.j, r.cell.y, w.world_seed)) {
            pf.blocked.insert({c.face, c.i, c.j, c.y});
            pf.blocked.insert({c.face, c.i, c.j, c.y - 1});
        }
    }
}

bool BotWalker::in_coming_tree(const GridCell& st) const {
    World* w = _b.world();
    const TreesPart* trees = w ? w->part<TreesPart>() : nullptr;
    if (!trees || st == BotPath::NO_CELL) return false;
    const TreeRules::Reader read = [w](int f, int i, int j, int y) { return w->get_block_ijy(f, i, j, y); };
    for (const TreesPart::SaplingRecord& r : trees->saplings()) {
        // A crown reaches two columns out from its trunk.
        if (r.gone || r.cell.face != st.face || std::abs(r.cell.i - st.i) > 2 || std::abs(r.cell.j - st.j) > 2) continue;
        for (const auto& [c, block] : TreeRules::tree_cells(read, r.cell.face, r.cell.i, r.cell.j, r.cell.y, w->world_seed))
            if (c.i == st.i && c.j == st.j && (c.y == st.y || c.y == st.y + 1)) return true;
    }
    return false;
}

bool BotWalker::goal_above(const GridCell& st) const {
    if (st == BotPath::NO_CELL) return false;
    const GridCell g = _b.path_finder().stand_cell(_goal);
    return g != BotPath::NO_CELL && g.face == st.face && g.y >= st.y + GOAL_RISE;
}

bool BotWalker::free_stand(const GridCell& c) const {
    return BotHouse::stand(_b.path_finder(), c) && !_b.path_finder().blocked.contains(c);
}

