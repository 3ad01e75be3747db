// The way out when a walk finds no path: down in its own quarry the bot first
// walks back to the top of the stair and takes the walk up again from there
// ("resume"); anywhere else it cuts a step out of the pit it stands in,
// toward the goal, and digs no more than six of them before it arrives.
// Where the server refuses every dig (the landing square) it cuts nothing and,
// in a pit whose floor is closed all round, walks to the floor's highest
// point instead, then walks on. Where no step can be cut (no tool in the bag
// for the wall, no side to cut, or steps cut again and again with no height
// gained) it raises a pillar of carried blocks under its feet, as a player
// does, and walks on from its top; with no rim within a pillar's reach, as
// high a pillar as the bag allows, and the way on is looked for from its
// top. A pillar given up is tried again from the same stand a while later.
// A step of its own stair whose floor is gone is built up again the same
// way before anything is cut.
// Every step and pillar of one pit's way out leads toward the goal of the
// first walk that failed there, whatever the walks after it are bound for.
// The bot's own ground is no bar to a step: shut in there (a yard dug into
// a hillside behind its house, the house with the hill in its door) it cuts
// its way out through the bare ground first, and through its own walls
// when the floor it stands on is closed all round, or when walk after walk
// from there is held fast on a way the path finder sees open; it lays no
// block of that gap again while it stands in there.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/tool_rules.h"
#include "net/net.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/world.h"

namespace {

// Columns of the quarry, in i and j, within which the bot counts as in it.
constexpr int QUARRY_SIDE = 6;
// Layers below the quarry's start from which the bot counts as in it.
constexpr int QUARRY_DEPTH = 3;
constexpr double DETOUR_NEAR = 1.5;
constexpr double SPOT_NEAR = 0.45;
// A goal this near the one of the walk taken up again after a detour is its goal.
constexpr double RESUMED_SAME = 2.0;
constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

glm::dvec3 flat(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

// How well a side of `st` faces the goal, from -1 (away) to 1 (toward).
double toward_goal(const GridCell& st, int di, int dj, const glm::dvec3& goal) {
    const glm::dvec3 up = glm::normalize(BotGround::cell_centre(st));
    const glm::dvec3 to_goal = flat(goal - BotGround::cell_centre(st), up);
    const glm::dvec3 side =
        flat(BotGround::cell_centre({st.face, st.i + di, st.j + dj, st.y}) - BotGround::cell_centre(st), up);
    const double ls = glm::length(side), lg = glm::length(to_goal);
    return ls > 1e-9 && lg > 1e-9 ? glm::dot(side, to_goal) / (ls * lg) : 0.0;
}

}  // namespace

bool BotBuilder::_in_quarry() const { return _in_quarry_at(_b.ground().stand_now()); }

bool BotBuilder::_in_quarry_at(const GridCell& st) const {
    if (!_quarry) return false;
    if (st == NO_CELL || st.face != _quarry->start.face || st.y > _quarry->start.y - QUARRY_DEPTH) return false;
    for (int k = 0; k <= _quarry->step; ++k) {
        const GridCell c = _quarry_col(k);
        if (std::abs(st.i - c.i) <= QUARRY_SIDE && std::abs(st.j - c.j) <= QUARRY_SIDE) return true;
    }
    return false;
}

void BotBuilder::no_path() {
    Player* p = _b.player();
    if (!p) return;
    // Near the goal is there, unless the goal stands higher than a step up:
    // food on the rim of the pit the bot stands in is a few metres off, and
    // out of reach all the same. A loose drop up there is left where it lies.
    const bool near =
        glm::distance(p->position_d(), _b.walker().goal()) <= std::max(_b.walker().goal_radius(), 2.0) + 1.0;
    if (near && (_b.walker().after() == "collect" || !_b.walker().goal_above(_b.ground().stand_now()))) return;
    // A few ways out for the same goal, not endless ones: the steps cut up
    // out of a pit take one each, but from a knoll whose sides all drop
    // deeper than a step the way out is a hop down, and the walk back up to
    // the food ends on the knoll again, hop after hop for as long as the
    // food lies there.
    if (near && !_above_ways.take(_b.walker().goal(), _b.now())) return;
    // A dig's stand down the stair, with the bot down there too: a way up the
    // stair and back down leads to the same spot, and the dig sent the bot up
    // and down its stair at every move. The stand is left out of the dig's
    // next choice instead; the walk ends here.
    const GridCell goal = Geom::block_at(_b.walker().goal());
    if (_in_quarry() && _b.walker().after() == "dig" && _in_quarry_at(goal)) {
        _dig_no_way.insert(goal);
        return;
    }
    // A walk taken up again after its detour that fails down here once more
    // ends where it is, and its follow-up judges the goal: sent up the stair
    // again it came back down to the same spot, up and down for minutes.
    if (_resumed && glm::distance(*_resumed, _b.walker().goal()) < RESUMED_SAME && _in_quarry()) return;
    if (_in_quarry() && _b.walker().after() != "resume") {
        const Resume saved{_b.walker().goal(), _b.walker().after(), _b.walker().goal_radius()};
        _resume = saved;
        _b.walker().set_walk_target(BotGround::cell_centre(_quarry->start), "resume", DETOUR_NEAR);
        if (_b.plan_path(false, false)) return;
        // No way to the top of the stair either: the walk stays as it was asked.
        _resume.reset();
        _b.walker().set_walk_target(saved.goal, saved.after, saved.r);
    }
    _escape_pit();
}

void BotBuilder::body_held() {
    const GridCell st = _b.ground().stand_now();
    if (st == NO_CELL) return;
    _held = Held{st, _b.now(), _held_near(st) ? _held.n + 1 : 1};
}

bool BotBuilder::_held_near(const GridCell& st) const {
    const Held& h = _held;
    const double now = _b.now();
    return h.at != NO_CELL && h.at.face == st.face && std::abs(st.i - h.at.i) <= HELD_NEAR &&
           std::abs(st.j - h.at.j) <= HELD_NEAR && now - h.t <= HELD_FOR && h.t <= now;
}

bool BotBuilder::_held_at(const GridCell& st) const { return _held.n >= HELD_TIMES && _held_near(st); }

void BotBuilder::_do_resume() {
    if (!_resume) {
        _b.next();
        return;
    }
    const Resume r = *_resume;
    _resume.reset();
    _resumed = r.goal;
    // A detour that ended in a gap of the stair, short of its top: the walk
    // taken up from down here only leads down again. The step is built up
    // first, and the walk goes on from it.
    const GridCell st = _b.ground().stand_now();
    if (const int gap = _stair_gap(st); gap > 0) {
        _b.walker().set_walk_target(r.goal, r.after, r.r);
        if (_pit_pillar(st, gap)) return;
    }
    // On the floor spot a step can be cut from or a pillar raised: that is
    // done from here. A walk planned first would find the way back up to the
    // ledge it came from, nearer the goal, and fail there again.
    const GridCell spot = _pit_spot;
    _pit_spot = NO_CELL;
    if (spot != NO_CELL && st == spot) {
        _b.walker().set_walk_target(r.goal, r.after, r.r);
        const int serial = _b.serial();
        _escape_pit();
        if (_b.serial() != serial) {
            // A step or a pillar was started there: the walk was worth it,
            // and may be taken again once the bot is back up on a ledge.
            // Only another walk along the floor was: the spot lets nothing
            // out and is given up, or two such spots sent the bot from one
            // to the other for as long as it lived.
            if (_pit_spot == NO_CELL) _pit_walked.erase(spot);
            else _pit_walked[spot].n = PIT_WALKS_MAX;
            return;
        }
    }
    _b.walker().go_to(r.goal, r.after, r.r);
}

void BotBuilder::_keep_pit_way(const GridCell& st) {
    const double now = _b.now();
    if (_pit_way) {
        const PitWay& w = *_pit_way;
        const bool same_pit = w.from.face == st.face && std::abs(st.i - w.from.i) <= PIT_WALK &&
                              std::abs(st.j - w.from.j) <= PIT_WALK && now - w.t <= PIT_WAY_FOR && w.t <= now;
        if (same_pit) {
            _pit_way->t = now;
            return;
        }
    }
    _pit_way = PitWay{_b.walker().goal(), st, now};
}

glm::dvec3 BotBuilder::_pit_goal() const { return _pit_way ? _pit_way->goal : _b.walker().goal(); }

BotBuilder::PitStep BotBuilder::_pit_step(const GridCell& st) const {
    PitStep out;
    const GridCell head{st.face, st.i, st.j, st.y + 2};
    const bool head_solid = _b.ground().solid_at(head);
    if (head_solid && _escape_barred(head)) return out;
    // A cell the dig would refuse (given up before, or with water beside it,
    // which also ends the quarry) is no step: the same side would be chosen
    // again at every escape and nothing ever cut.
    // Nor is the floor of a step of the bot's own stair: cut away, it leaves
    // that step two layers below the next, and the gap moves up the stair
    // with the bot instead of letting it out.
    const auto undiggable = [this](const GridCell& c) {
        return _dig_bad.contains(c) || _water_near(c) || _stair_footing(c);
    };
    // A wall the bag has no tool for sends the dig off to make one, and from
    // down here the walk to the work table finds no way either.
    const auto tools_in_bag = [this](const std::vector<GridCell>& cells) {
        for (const GridCell& c : cells) {
            const int id = _b.ground().block_at(c);
            if (!Items::required_kind(id).empty() && _b.crafter().tool_for(id) < 0) return false;
        }
        return true;
    };
    const bool refused_here = _digs_refused(st);
    double best_score = 1e18, ready_score = 1e18;
    for (const auto& s : SIDES) {
        const int i = st.i + s[0], j = st.j + s[1];
        // A step is cut on the bot's own face only.
        if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) continue;
        const GridCell front{st.face, i, j, st.y};
        if (!_b.ground().solid_at(front)) continue;
        std::vector<GridCell> cells;
        bool out_side = false;
        for (int dy = 1; dy <= 2 && !out_side; ++dy) {
            const GridCell c{st.face, i, j, st.y + dy};
            if (!_b.ground().solid_at(c)) continue;
            if (_escape_barred(c) || _digs_refused(c) || undiggable(c)) out_side = true;
            cells.push_back(c);
        }
        if (out_side) continue;
        if (head_solid) {
            if (refused_here || undiggable(head)) continue;
            cells.push_back(head);
        }
        if (cells.empty()) continue;
        double cost = double(cells.size());
        for (const GridCell& c : cells) cost += _escape_cost(c);
        const double score = cost - 0.5 * toward_goal(st, s[0], s[1], _pit_goal());
        if (score < ready_score && tools_in_bag(cells)) {
            ready_score = score;
            out.ready = cells;
        }
        if (score < best_score) {
            best_score = score;
            out.best = std::move(cells);
        }
    }
    return out;
}

void BotBuilder::_escape_pit() {
    if (++_escapes >= ESCAPES_MAX) {
        if (_escapes == ESCAPES_MAX) _b.log("ОТЧЁТ: застрял - не могу выбраться к цели");
        return;
    }
    const GridCell st = _b.ground().stand_now();
    if (st == NO_CELL) return;
    _keep_pit_way(st);
    const GridCell head{st.face, st.i, st.j, st.y + 2};
    if (_b.ground().solid_at(head) && _escape_barred(head)) return;
    // Down its own stair where a step's floor is gone: the blocks put back
    // under the feet are the step again.
    if (const int gap = _stair_gap(st); gap > 0 && _pit_pillar(st, gap)) return;
    // A step whose floor is gone a few columns off, over a pool or a cave the
    // stair broke into: from below it the stair ends in a wall too high to
    // climb, and every wall beside the water is one no step is cut into. The
    // gap is walked to and built up from there.
    if (const GridCell gap = _stair_gap_near(st); gap != NO_CELL) {
        PitWalked& w = _pit_walked[gap];
        if (w.n++ == 0) w.t = _b.now();
        _b.log(engine::strf("в яме под своей лестницей - иду к ступеньке без пола (%d м)",
                            std::abs(gap.i - st.i) + std::abs(gap.j - st.j)));
        _resume = Resume{_b.walker().goal(), _b.walker().after(), _b.walker().goal_radius()};
        _b.walker().go_to(BotGround::cell_centre(gap), "resume", SPOT_NEAR);
        return;
    }
    _walls_open = false;
    const bool own_ground = _protected(st) && !_escape_barred(st);
    const bool held = own_ground && _held_at(st);
    // On a top every side of which drops deeper than a step: a step cut or a
    // pillar raised there only leads higher. A body held fast in its house
    // walks to no edge either.
    if (!held && _hop_down(st)) return;
    const bool refused_here = _digs_refused(st);
    if (own_ground) _walls_open = held || !_pit_floor(st, nullptr).open;
    if (held) _b.log_once("held", "ОТЧЁТ: путь вроде есть, а не пройти - прорубаюсь через свою стену", 600.0);
    PitStep step = _pit_step(st);
    // Cut from about where the last step was cut, no higher: no height gained.
    const GridCell& from = _pit_cut_from;
    const bool no_higher = from != NO_CELL && from.face == st.face && st.y <= from.y && std::abs(st.i - from.i) <= 2 &&
                           std::abs(st.j - from.j) <= 2;
    const auto cut = [this, &st, no_higher, held](std::vector<GridCell> cells) {
        if (no_higher) ++_pit_cuts;
        else {
            _pit_cut_from = st;
            _pit_cuts = 1;
        }
        _b.log("в яме - прорубаю ступеньку");
        _keep_gap(st, cells, held);
        // The goal, the follow-up and the radius stay: the walk is taken up again afterwards.
        _start_dig(std::move(cells), "");
    };
    const bool stalled = no_higher && _pit_cuts >= PIT_CUTS_MAX;
    if (!step.ready.empty() && !stalled) {
        cut(std::move(step.ready));
        return;
    }
    // The floor as the hero walks it: one that leads out of the pit's box
    // is no pit, and the walk failed for another reason.
    if (st != _pit_from || _b.now() - _pit_t > PIT_RECHECK || _pit_t > _b.now()) {
        _pit_from = st;
        _pit_t = _b.now();
        const double now = _b.now();
        std::erase_if(_pit_walked,
                      [now](const auto& e) { return now - e.second.t > PIT_WALKED_FOR || e.second.t > now; });
        const PitFloor floor = _pit_floor(st, [this, refused_here](const GridCell& c) {
            if (refused_here) return false;
            if (const auto w = _pit_walked.find(c); w != _pit_walked.end() && w->second.n >= PIT_WALKS_MAX)
                return false;
            return !_pit_step(c).ready.empty() || _pit_climb(c).carried;
        });
        _pit_open = floor.open;
        _pit_high = floor.open ? NO_CELL : refused_here ? floor.high : floor.good;
    }
    const bool closed = !_pit_open;
    // Shut in at the head by a crown, the feet free: the leaves are cut, not climbed.
    if (step.best.empty() && leaf_lane()) return;
    if (_pit_pillar(st)) return;
    // Walls with water behind them, a wall the bag has no tool for, or a
    // floor where nothing may be dug (the landing square): the floor is
    // walked to a wall a step can be cut into, a spot a pillar rises from,
    // or, where nothing is dug at all, the floor's highest point; from there
    // the walk goes on.
    const auto walk_to_spot = [&](const char* why) {
        const GridCell spot = _pit_high;
        if (spot == NO_CELL) return false;
        const int far = std::abs(spot.i - st.i) + std::abs(spot.j - st.j);
        if (refused_here)
            _b.log(engine::strf("в яме, а копать здесь нельзя (точка высадки) - иду по дну к краю пониже (%d м)", far));
        else
            _b.log(engine::strf("%s - иду по дну туда, где можно выбраться (%d м)", why, far));
        if (!refused_here) {
            PitWalked& w = _pit_walked[spot];
            if (w.n++ == 0) w.t = _b.now();
            // Looked for anew from wherever the bot stands next.
            _pit_from = NO_CELL;
            _pit_spot = spot;
        }
        _resume = Resume{_b.walker().goal(), _b.walker().after(), _b.walker().goal_radius()};
        // Onto the spot itself: the way out is looked for from its cell.
        _b.walker().go_to(BotGround::cell_centre(spot), "resume", refused_here ? DETOUR_NEAR : SPOT_NEAR);
        return true;
    };
    if (step.best.empty()) {
        if (walk_to_spot("в яме у воды")) return;
        // No wall beside the feet on a floor that leads out (open ground, a
        // wide hollow): no pit, and nothing holds the bot here. The walk
        // failed for another reason, and its follow-up judges the goal.
        if (!closed) return;
        if (!refused_here && _pit_dig_blocks(st, true)) return;
        if (!refused_here && _pit_pillar_up(st)) return;
        _b.log_once("pit", "ОТЧЁТ: застрял в яме - не вижу, где прорубить ступеньку", 600.0);
        return;
    }
    // No tool in the bag for the step and no blocks to climb on. The dig would
    // make the tool, but where that takes a station out of reach (the work
    // table up at the house) it walks to it, the walk fails as this one did,
    // and the bot went round that ring for minutes, cutting nothing. The
    // tools it has take what they can from the walls instead (cobble from a
    // stone layer, say) for a pillar; with nothing to take it says why it
    // stays. A bag that makes a work table and the tool at it sets the table
    // down right here.
    const std::string_view lacking = _lacking_kind(step.best);
    if (!lacking.empty() && !_tool_made_here(std::string(lacking))) {
        // A floor that leads out: no pit, the walk failed for another reason.
        if (!closed) return;
        // Standing on a step cut into the wall, say, under the earth above it:
        // the floor below holds a spot the carried blocks rise from.
        if (!refused_here && walk_to_spot("в яме, а прорубить нечем")) return;
        if (!refused_here && _pit_dig_blocks(st, false)) return;
        if (!refused_here && _pit_table(st, lacking)) return;
        if (!refused_here && _pit_pillar_up(st)) return;
        const std::string hint(ToolRules::kind_hint(lacking));
        _b.log_once("pitnotool", engine::strf("ОТЧЁТ: в яме, а прорубить нечем - %s", hint.c_str()), 600.0);
        return;
    }
    cut(std::move(step.best));
}

std::string_view BotBuilder::_lacking_kind(const std::vector<GridCell>& cells) const {
    for (const GridCell& c : cells) {
        const int id = _b.ground().block_at(c);
        const std::string_view kind = Items::required_kind(id);
        if (!kind.empty() && _b.crafter().tool_for(id) < 0) return kind;
    }
    return {};
}

BotBuilder::PitClimb BotBuilder::_pit_climb(const GridCell& st) const {
    PitClimb out;
    // The server sets no block where it digs none, and no pillar goes up on a
    // house's ground, but for one of blocks the own house lays there anyway
    // (looked at once its height is known below).
    if (_pit_pillar_given_up(st) || _digs_refused(st)) return out;
    const bool house_ground = _protected(st);
    int best_k = 0, any_k = 0;
    double best_score = 1e18, any_score = 1e18;
    for (const auto& s : SIDES) {
        const int i = st.i + s[0], j = st.j + s[1];
        if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) continue;
        // The lowest cell of the wall beside to stand on: the pillar's top is
        // one step up below it.
        // A cell one step up is no rim: a step cut into the wall, or a way
        // on over open ground (`step_up`; see `_pit_pillar`), unless it is a
        // niche cut into the wall that leads nowhere but back down.
        if (const GridCell n{st.face, i, j, st.y + 1}; _b.walker().free_stand(n) && !_pit_niche(n, st))
            out.step_up = true;
        for (int h = 2; h <= PIT_PILLAR_MAX + 1; ++h) {
            if (!_b.walker().free_stand({st.face, i, j, st.y + h})) continue;
            const int k = h - 1;
            const double score = double(k) - 0.5 * toward_goal(st, s[0], s[1], _pit_goal());
            if (score < best_score && _pit_material(k) >= 0) {
                best_score = score;
                best_k = k;
            }
            if (score < any_score) {
                any_score = score;
                any_k = k;
            }
            break;
        }
    }
    const int k = best_k > 0 ? best_k : any_k;
    if (k == 0) return out;
    // Room over the feet for the pillar, the head on its top and the jump.
    for (int y = st.y + 1; y <= st.y + k + 2; ++y)
        if (_b.ground().solid_at({st.face, st.i, st.j, y})) return out;
    // A hole left in the own floor over ground never filled in, its rim the
    // floor of a walled room: no step may be cut into the house, and the
    // pillar's blocks stand only where the floor and the fill under it go.
    if (house_ground && !_own_house_fills(st, k)) return out;
    out.k = k;
    out.carried = best_k > 0;
    return out;
}

bool BotBuilder::_own_house_fills(const GridCell& st, int k) const {
    for (int y = st.y; y < st.y + k; ++y) {
        const GridCell c{st.face, st.i, st.j, y};
        if (std::find(_cells.begin(), _cells.end(), c) == _cells.end() &&
            std::find(_earth.fill.begin(), _earth.fill.end(), c) == _earth.fill.end())
            return false;
    }
    return true;
}

bool BotBuilder::_pit_niche(const GridCell& n, const GridCell& st) const {
    for (const BotPath::Step& step : _b.path_finder().steps(n)) {
        const GridCell& to = step.cell;
        if (to.face != st.face || to.i != st.i || to.j != st.j) return false;
    }
    return true;
}

std::pair<GridCell, BotBuilder::PitClimb> BotBuilder::_pit_base(const GridCell& st) const {
    // The cell stood in, or one beside it on the same floor (the pillar state
    // walks onto its base): a body that stepped off the open column into a
    // niche dug into the pit's wall. A pillar the bag holds the blocks for
    // comes first, the lowest of them first. A step one layer up beside is a
    // base too: a trench dug one layer above the floor out of the pit ruled
    // the pillar from the floor out (its step up leads on) while the pillar
    // from the step, a block lower, was never looked at, and the bot cut
    // step after step beside it.
    std::pair<GridCell, PitClimb> carried{NO_CELL, {}}, any{NO_CELL, {}};
    for (int up = 0; up <= 1; ++up)
        for (int n = -1; n < 4; ++n) {
            if (up == 1 && n < 0) continue;
            const GridCell c =
                n < 0 ? st : GridCell{st.face, st.i + SIDES[n][0], st.j + SIDES[n][1], st.y + up};
            if (n >= 0 && (unsigned(c.i) >= unsigned(Geom::COLS) || unsigned(c.j) >= unsigned(Geom::COLS) ||
                           !_b.walker().free_stand(c)))
                continue;
            // Onto the step the head must clear the cell above the feet.
            if (up == 1 && _b.ground().solid_at({st.face, st.i, st.j, st.y + 2})) continue;
            const PitClimb climb = _pit_climb(c);
            if (climb.carried && (carried.second.k == 0 || climb.k < carried.second.k)) carried = {c, climb};
            if (climb.k > 0 && any.second.k == 0) any = {c, climb};
        }
    return carried.second.k > 0 ? carried : any;
}

int BotBuilder::_pit_material(int k) const {
    // The scaffold's materials first, then sand, which the bag often holds
    // by the hundred: this pillar is left standing, never dug back.
    const int m = _pillar_block(k);
    return m >= 0 || _b.crafter().count(Vox::SAND) < k ? m : int(Vox::SAND);
}

bool BotBuilder::_pit_dig_blocks(const GridCell& st, bool wet) {
    const PitClimb climb = _pit_base(st).second;
    if (climb.k == 0 || climb.carried) return false;
    // Cells beside the feet and the head that open no water, break into no
    // house and leave the stair its floor, of one pillar material (a pillar
    // is raised of one kind), the kind that makes up the height first.
    // The four sides only: a cell off a corner is out of the eye's sight
    // past the walls, and the dig would turn to the one above it.
    std::unordered_map<int, std::vector<GridCell>> by_kind;
    for (int dy = 0; dy <= 1; ++dy)
        for (const auto& s : SIDES) {
            const GridCell c{st.face, st.i + s[0], st.j + s[1], st.y + dy};
            if (unsigned(c.i) >= unsigned(Geom::COLS) || unsigned(c.j) >= unsigned(Geom::COLS)) continue;
            const int id = _b.ground().block_at(c);
            if (!Vox::is_solid(BlockId(id)) || id == Vox::BEDROCK) continue;
            const int drop = ToolRules::drop_of(id);
            if (drop != Vox::DIRT && drop != Vox::COBBLE && drop != Vox::PLANKS && drop != Vox::SAND) continue;
            if (_dig_bad.contains(c) || _water_near(c) || _stair_footing(c) || _protected(c) || _digs_refused(c))
                continue;
            if (!Items::required_kind(id).empty() && _b.crafter().tool_for(id) < 0) continue;
            by_kind[drop].push_back(c);
        }
    for (const int kind : {int(Vox::DIRT), int(Vox::COBBLE), int(Vox::PLANKS), int(Vox::SAND)}) {
        auto it = by_kind.find(kind);
        if (it == by_kind.end()) continue;
        const int need = climb.k - _b.crafter().count(ItemId(kind));
        if (need <= 0 || int(it->second.size()) < need) continue;
        std::vector<GridCell> cells(it->second.begin(), it->second.begin() + need);
        _b.log(engine::strf(wet ? "в яме у воды, а встать не на что - копаю блоки под себя (%d бл.)"
                                : "в яме, а прорубить нечем - копаю блоки под себя (%d бл.)",
                            need));
        _start_dig(std::move(cells), "");
        return true;
    }
    // Only a wet pit goes deeper for its blocks: one without a tool for its
    // walls would only dig itself farther down.
    if (!wet) return false;
    // Every cell beside is wet: one layer down, where the walls beside may
    // be dry, while the pillar from there still reaches the rim. The cell
    // under it stays, so the bot drops one layer and no more.
    const GridCell under{st.face, st.i, st.j, st.y - 1}, below{st.face, st.i, st.j, st.y - 2};
    const int uid = _b.ground().block_at(under);
    const int drop = ToolRules::drop_of(uid);
    const bool material = drop == Vox::DIRT || drop == Vox::COBBLE || drop == Vox::SAND;
    if (climb.k + 1 > PIT_PILLAR_MAX || !material || uid == Vox::BEDROCK || !_b.ground().solid_at(below) ||
        _b.ground().block_at(below) == Vox::BEDROCK || _dig_bad.contains(under) || _water_near(under) ||
        _stair_footing(under) || _protected(under) || _digs_refused(under) ||
        (!Items::required_kind(uid).empty() && _b.crafter().tool_for(uid) < 0))
        return false;
    _b.log("в яме у воды, а встать не на что - копаю на слой вниз, там стенки сухие");
    _start_dig({under}, "");
    return true;
}

int BotBuilder::_stair_gap(const GridCell& st) const {
    if (!_quarry) return 0;
    for (int k = 0; k <= _quarry->step; ++k) {
        const GridCell c = _quarry_col(k);
        if (c.face != st.face || c.i != st.i || c.j != st.j) continue;
        const int gap = c.y - st.y;
        return gap > 0 && gap <= STAIR_GAP_MAX ? gap : 0;
    }
    return 0;
}

GridCell BotBuilder::_stair_gap_near(const GridCell& st) const {
    if (!_quarry || !_in_quarry_at(st)) return NO_CELL;
    GridCell best = NO_CELL;
    int best_d = 0;
    for (int k = 0; k <= _quarry->step; ++k) {
        const GridCell col = _quarry_col(k);
        if (col.face != st.face) continue;
        const int d = std::abs(col.i - st.i) + std::abs(col.j - st.j);
        if (d == 0 || d > STAIR_GAP_NEAR || (best != NO_CELL && d >= best_d)) continue;
        // The floor under the step's stand within a drop, open all the way
        // up to the head over the step.
        GridCell floor = NO_CELL;
        for (int y = col.y + 1; y >= col.y - STAIR_GAP_MAX; --y) {
            const GridCell c{col.face, col.i, col.j, y};
            if (_b.ground().solid_at(c)) break;
            if (y < col.y && _b.ground().solid_at({col.face, col.i, col.j, y - 1})) floor = c;
        }
        if (floor == NO_CELL || std::abs(floor.y - st.y) > STAIR_GAP_MAX) continue;
        // Only where the blocks for it are carried and may be set there.
        if (_pit_material(col.y - floor.y) < 0 || _pit_pillar_given_up(floor) || _digs_refused(floor) ||
            _protected(floor))
            continue;
        if (const auto w = _pit_walked.find(floor); w != _pit_walked.end() && w->second.n >= PIT_WALKS_MAX) continue;
        best = floor;
        best_d = d;
    }
    return best;
}

bool BotBuilder::_pit_pillar(const GridCell& st, int blocks) {
    int k = 0;
    if (blocks > 0) {
        // The server sets no block where it digs none, and no pillar goes up on a house's ground.
        if (_pit_pillar_given_up(st) || _digs_refused(st) || _protected(st)) return false;
        // A height given leaves the sides unlooked at.
        if (_pit_material(blocks) < 0) return false;
        for (int y = st.y + 1; y <= st.y + blocks + 2; ++y)
            if (_b.ground().solid_at({st.face, st.i, st.j, y})) return false;
        k = blocks;
    }
    GridCell base = st;
    if (k == 0) {
        const auto [from, climb] = _pit_base(st);
        // One step up leads on from here and the floor leads out of the pit:
        // the walk failed for another reason, and a pillar would not mend it.
        if (!climb.carried || (climb.step_up && _pit_open)) return false;
        base = from;
        k = climb.k;
    }
    const Resume walk{_b.walker().goal(), _b.walker().after(), _b.walker().goal_radius()};
    _pillar = Pillar{base, k, 0, 0.0, NO_CELL, false, 0.0, false, 0, _pit_material(k), walk};
    _b.log(engine::strf(blocks > 0 ? "в шахте нет ступеньки - ставлю блоки под себя (%d бл.)"
                                    : "в яме, а ступеньку не прорубить - ставлю блоки под себя (%d бл.)",
                         k));
    // The pillar state walks along its floor onto the base; a base a step up
    // is walked to, as the step takes a jump.
    if (base.y > st.y) _b.walker().go_to(BotGround::cell_centre(base), "pillar", 0.3);
    else _b.enter("pillar");
    return true;
}

bool BotBuilder::_pit_pillar_given_up(const GridCell& c) const {
    const auto it = _pit_pillar_bad.find(c);
    if (it == _pit_pillar_bad.end()) return false;
    const double since = _b.now() - it->second;
    return since >= 0.0 && since <= PIT_PILLAR_BAD_FOR;
}

bool BotBuilder::_pit_pillar_up(const GridCell& st) {
    if (_pit_pillar_given_up(st) || _digs_refused(st) || _protected(st)) return false;
    // A rim in reach beside is the ordinary pillar's, or the bag is short of
    // it; this one is for a rim beyond every pillar's reach only.
    if (_pit_base(st).second.k > 0) return false;
    // Walls all round the floor walked from here: on a pillar's top or a
    // ledge over open ground the way on is down, never higher.
    std::unordered_set<GridCell> walked;
    if (_pit_floor(st, nullptr, &walked).open) return false;
    const auto on_floor = [&walked](const GridCell& c, int i, int j) {
        for (int dy = -3; dy <= 1; ++dy)
            if (walked.contains({c.face, i, j, c.y + dy})) return true;
        return false;
    };
    for (const GridCell& c : walked)
        for (const auto& s : SIDES) {
            const int i = c.i + s[0], j = c.j + s[1];
            if (!on_floor(c, i, j) && !_b.ground().solid_at({c.face, i, j, c.y + 1})) return false;
        }
    // The highest pillar the bag holds the blocks for and the column over
    // the feet has room for, with the head on its top and the jump.
    int k = 0;
    for (int h = 1; h <= PIT_PILLAR_MAX; ++h) {
        if (_b.ground().solid_at({st.face, st.i, st.j, st.y + h + 2}) || _pit_material(h) < 0) break;
        k = h;
    }
    if (k == 0 || _b.ground().solid_at({st.face, st.i, st.j, st.y + 1}) ||
        _b.ground().solid_at({st.face, st.i, st.j, st.y + 2}))
        return false;
    const Resume walk{_b.walker().goal(), _b.walker().after(), _b.walker().goal_radius()};
    _pillar = Pillar{st, k, 0, 0.0, NO_CELL, false, 0.0, false, 0, _pit_material(k), walk};
    _b.log(engine::strf("в яме, а до края не достать - ставлю блоки под себя, сколько влезет (%d бл.)", k));
    _b.enter("pillar");
    return true;
}

bool BotBuilder::_digs_refused(const GridCell& c) const {
    // The server's own rules: no block is dug or set in the landing square,
    // nor on ground another player has claimed.
    const glm::dvec3 at = BotGround::cell_centre(c);
    return (_b.online() && SpawnGuard::contains(at)) || (_b.world() && !_b.world()->may_touch(at));
}

GridCell BotBuilder::_pit_high_point(const GridCell& st) const {
    const PitFloor floor = _pit_floor(st, nullptr);
    return floor.open ? NO_CELL : floor.high;
}

BotBuilder::PitFloor BotBuilder::_pit_floor(const GridCell& st, const std::function<bool(const GridCell&)>& good,
                                            std::unordered_set<GridCell>* walked) const {
    // Walked as the hero walks: a step up of one layer, drops of up to three.
    PitFloor out;
    std::deque<GridCell> open{st};
    std::unordered_set<GridCell> seen{st};
    GridCell best = st;
    while (!open.empty()) {
        const GridCell c = open.front();
        open.pop_front();
        for (const auto& s : SIDES) {
            const int i = c.i + s[0], j = c.j + s[1];
            if (unsigned(i) >= unsigned(Geom::COLS) || unsigned(j) >= unsigned(Geom::COLS)) continue;
            // A floor that leads out of the box is no pit: the walk failed for
            // another reason, and a climb here would only send it round again.
            if (std::abs(i - st.i) > PIT_WALK || std::abs(j - st.j) > PIT_WALK) {
                out.open = true;
                return out;
            }
            for (int dy = 1; dy >= -3; --dy) {
                const GridCell n{c.face, i, j, c.y + dy};
                if (!_pit_stand(n)) continue;
                // A step up needs the head room above the cell left.
                if (dy > 0 && _b.ground().solid_at({c.face, c.i, c.j, c.y + 2})) break;
                if (seen.insert(n).second) {
                    open.push_back(n);
                    if (n.y > best.y) best = n;
                    // Breadth first: the first good cell is the nearest.
                    if (good && out.good == NO_CELL && good(n)) out.good = n;
                }
                break;
            }
        }
    }
    if (best.y > st.y) out.high = best;
    if (walked) *walked = std::move(seen);
    return out;
}

bool BotBuilder::_pit_stand(const GridCell& c) const {
    if (_b.ground().block_at(c) != Vox::WATER) return _b.walker().free_stand(c);
    // The bottom of a pool is no stand: the body floats up out of it, and no
    // step is cut beside it for the water. The pool's top is, and a dry wall
    // over it is a wall a step is cut into.
    if (_b.ground().block_at({c.face, c.i, c.j, c.y + 1}) != Vox::AIR) return false;
    return _b.path_finder().standable(c) && !_b.path_finder().blocked.contains(c);
}

void BotBuilder::_keep_gap(const GridCell& st, const std::vector<GridCell>& cells, bool held) {
    std::vector<GridCell> own;
    for (const GridCell& c : cells)
        if (_home_has(c)) own.push_back(c);
    if (own.empty()) return;
    std::unordered_set<GridCell> floor;
    // Held fast, the floor walks out through the way the body cannot take,
    // and so reads open: the gap is kept while the bot stands about the hold
    // or anywhere in its house, or the build laid the wall again from in
    // there at once and the next hold cut it anew.
    if (held) floor = _held_floor(st);
    else if (_pit_floor(st, nullptr, &floor).open) return;
    if (_b.now() - _gap_t > GAP_FOR || _gap_t > _b.now()) {
        _gap.clear();
        _gap_floor.clear();
    }
    _gap_t = _b.now();
    _gap.insert(_gap.end(), own.begin(), own.end());
    _gap_floor.insert(floor.begin(), floor.end());
}

std::unordered_set<GridCell> BotBuilder::_held_floor(const GridCell& st) const {
    std::unordered_set<GridCell> out;
    for (int di = -HELD_NEAR; di <= HELD_NEAR; ++di)
        for (int dj = -HELD_NEAR; dj <= HELD_NEAR; ++dj)
            for (int dy = -1; dy <= 1; ++dy) out.insert({st.face, st.i + di, st.j + dj, st.y + dy});
    const HousePlan& h = _home;
    if (h.site.face != st.face) return out;
    for (int i = h.site.i; i < h.site.i + h.w; ++i)
        for (int j = h.site.j; j < h.site.j + h.d; ++j)
            for (int y = h.site.y; y <= h.site.y + BotPlans::BIG_H_CEILING + 2; ++y) out.insert({st.face, i, j, y});
    return out;
}

bool BotBuilder::_gap_held(const GridCell& c) const {
    if (_gap.empty() || _b.now() - _gap_t > GAP_FOR || _gap_t > _b.now()) return false;
    if (std::find(_gap.begin(), _gap.end(), c) == _gap.end()) return false;
    return _gap_floor.contains(_b.ground().stand_now());
}
