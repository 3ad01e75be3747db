// Scaffolds: where a wall or roof cell is out of reach from every standing
// cell, the bot raises a pillar of one or two blocks under its own feet by
// jump-and-place and builds from its top. Every scaffold block is kept in
// the home file and dug away, highest first, once the plan's blocks stand.
// Down on the land below a site banked up over it, the same jump-and-place
// raises a step against the bank, left standing as the way back up.
#include <algorithm>
#include <map>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_path.h"
#include "bot/bot_plans.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/block_placer.h"
#include "player/player.h"

namespace {

constexpr int PILLAR_LAYERS[] = {1, 0, 2, 6};
constexpr double PILLAR_LIMIT = 30.0;
// The pillar's base is walked onto facing it within this cosine (about 35 degrees).
constexpr double BASE_FACING = 0.82;
// Jumps whose block never came before the pillar is given up.
constexpr int PLACE_TRIES = 3;
constexpr int PILLAR_MATERIALS[] = {Vox::DIRT, Vox::COBBLE, Vox::PLANKS};
// Layers below the house's own ground from which the land round it is a bank to step up.
constexpr int BANK_BELOW = 2;
// Path searches one look for a step up the bank may spend.
constexpr int BANK_CHECKS = 16;
// Columns off the house's ground box within which the bot looks for a step up the bank.
constexpr int BANK_NEAR = 8;
constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// Plan blocks that stand where they are put and come back whole when dug,
// so a spare one serves as a scaffold too. Sand is never one: it is loose
// ground, not a block to raise a pillar from; panes are kept for windows.
constexpr int SPARE_MATERIALS[] = {Vox::LOG, Vox::STONE_BRICK, Vox::BRICK};
// Dirt dug for a scaffold when the bag holds nothing to raise one from.
constexpr int FETCH_DIRT = 2;

}  // namespace

int BotBuilder::_pillar_block(int at_least, int cobble_kept) const {
    for (int b : PILLAR_MATERIALS) {
        const int kept = b == Vox::COBBLE ? cobble_kept : 0;
        if (_b.crafter().count(ItemId(b)) - kept >= at_least) return b;
    }
    return -1;
}

int BotBuilder::_scaffold_block(int at_least) const {
    // Spare blocks only: a scaffold raised from the cobble its own target
    // still wants leaves nothing to lay from its top, and the bot leaves it
    // for the quarry and finds it of no use when back.
    const std::map<int, int> need = _need_counts(_missing());
    const auto spare = [&](int b) {
        const auto it = need.find(b);
        // Cobble is laid only beyond what the bag keeps back.
        const int kept = b == Vox::COBBLE ? 2 + _cobble_keep : 0;
        return _b.crafter().count(ItemId(b)) - (it == need.end() ? 0 : it->second) - kept;
    };
    for (int b : PILLAR_MATERIALS)
        if (spare(b) >= at_least) return b;
    for (int b : SPARE_MATERIALS)
        if (spare(b) >= at_least) return b;
    return -1;
}

bool BotBuilder::_keep_free(const GridCell& s) const {
    for (const PlanProp& p : _bp.props) {
        if (p.stand != NO_CELL && p.stand.i == s.i && p.stand.j == s.j) return true;
        if (p.cell.i == s.i && p.cell.j == s.j) return true;
        // Nor where the bed's other half goes.
        for (const GridCell& c : _bed_sides(p))
            if (c.i == s.i && c.j == s.j) return true;
    }
    const GridCell& d = _bp.door_out;
    if (d != NO_CELL && std::abs(d.i - s.i) <= 1 && std::abs(d.j - s.j) <= 2) return true;
    // Nor in front of a doorway of the plan (two open layers above the floor
    // under a planned lintel): a pillar there shuts the room behind it, with
    // the bot on top of the pillar inside.
    static constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& side : SIDES) {
        const GridCell low{s.face, s.i + side[0], s.j + side[1], _site.y + 1};
        if (!_blk.contains(low) && !_blk.contains({low.face, low.i, low.j, low.y + 1}) &&
            _blk.contains({low.face, low.i, low.j, low.y + 2}))
            return true;
    }
    return false;
}

bool BotBuilder::_try_pillar(const GridCell& t) {
    Player* p = _b.player();
    // The limit counts the pillar about to go up: near it only a one-block
    // column still fits, and none at all once it is reached.
    const int room = std::min(2, SCAFFOLD_MAX - int(_scaffold.size()));
    if (!p || _site == NO_CELL || _pillar_bad.contains(t) || room < 1) return false;
    if (t.y - _site.y < 3) return false;
    // Once dirt was fetched for this target, whatever pillar material the
    // bag holds: without dirt near by that is the plan's own blocks.
    // Not from the cobble a sharp stone is kept back for: a scaffold of it
    // is dug back with a stone tool only.
    const int tool_cobble = _b.crafter().tool_cobble();
    int material = _pillar_fetched.contains(t) ? _pillar_block(2, tool_cobble) : _scaffold_block();
    if (material < 0 && _pillar_fetched.contains(t)) return false;
    const auto read = _reader();
    struct Column {
        GridCell base;
        int k;
        double cost;
    };
    std::vector<Column> columns;
    for (int di = -2; di <= 2; ++di)
        for (int dj = -2; dj <= 2; ++dj) {
            if (di == 0 && dj == 0) continue;
            GridCell s0 = NO_CELL;
            for (int dy : PILLAR_LAYERS) {
                const GridCell s{t.face, t.i + di, t.j + dj, _site.y + dy};
                if (!_b.walker().free_stand(s) || _blk.contains(s) || _blk.contains({s.face, s.i, s.j, s.y + 1}) ||
                    _keep_free(s))
                    continue;
                // Nor where no walk may go (a wreck guard's ground): the walk
                // there was refused, and the same scaffold asked for again.
                if (!_b.walk_barred(BotGround::cell_centre(s), "pillar").empty()) continue;
                s0 = s;
                break;
            }
            if (s0 == NO_CELL) continue;
            for (int k = 1; k <= room; ++k) {
                const GridCell top{s0.face, s0.i, s0.j, s0.y + k};
                if (_b.ground().solid_at(top) || _b.ground().solid_at({top.face, top.i, top.j, top.y + 1}) ||
                    _b.ground().solid_at({top.face, top.i, top.j, top.y + 2}))
                    break;
                const glm::dvec3 eye = _eye_at(top);
                if (!BotHouse::aim_place(read, eye, t, _reach()) &&
                    !BotHouse::aim_place(read, eye + glm::normalize(eye) * JUMP_RISE, t, _reach()))
                    continue;
                columns.push_back({s0, k, glm::distance(BotHouse::floor_point(top), p->position_d()) + 3.0 * k});
                break;
            }
        }
    std::stable_sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.cost < b.cost; });
    // The cheapest base the bot can walk to: one behind a wall would hold the
    // bot pressing against it until the pillar's time runs out.
    // A base the searches told nothing of is taken only when no base is
    // known to be reachable.
    GridCell best = NO_CELL, unknown = NO_CELL;
    int best_k = 0, unknown_k = 0;
    bool wide = false;
    SpotChecks checks;
    for (const Column& c : columns) {
        const SpotWay way = _walkable_spot(c.base, checks);
        if (_is_way(way)) {
            best = c.base;
            best_k = c.k;
            wide = way == SpotWay::WIDE_WAY;
            break;
        }
        if (way == SpotWay::UNKNOWN && unknown == NO_CELL) {
            unknown = c.base;
            unknown_k = c.k;
        }
    }
    if (best == NO_CELL && unknown != NO_CELL) {
        best = unknown;
        best_k = unknown_k;
        wide = true;
    }
    if (best == NO_CELL) {
        _pillar_bad.insert(t);
        return false;
    }
    if (material < 0) {
        // A scaffold would serve but the bag holds nothing to spare that
        // holds (sand alone, or the plan's own blocks): dirt from near by,
        // once for this target, and the cell is tried again after the dig.
        // Without dirt near, the plan's blocks as before.
        const bool dug = _get_dirt(FETCH_DIRT);
        // A shovel made first is no fetch yet.
        if (dug && _b.state != "dig") return true;
        if (dug) {
            _pillar_fetched.insert(t);
            _b.log(engine::strf("подмости не из чего ставить - копаю землю (до %d,%d,%d)", t.i - _site.i,
                                 t.j - _site.j, t.y - _site.y));
            return true;
        }
        material = _pillar_block(2, tool_cobble);
        if (material < 0) {
            // Nor those: stone from the quarry, once for this target. Failed
            // for want of a scaffold block, a top corner was given up within
            // seconds, nothing else being left to lay, and the house stood
            // finished without it.
            const bool quarried = _get_stone(FETCH_DIRT + best_k);
            // A tool made first is no fetch yet.
            if (quarried && _b.state != "quarry") return true;
            _pillar_fetched.insert(t);
            if (quarried)
                _b.log(engine::strf("подмости не из чего ставить - иду за камнем (до %d,%d,%d)", t.i - _site.i,
                                     t.j - _site.j, t.y - _site.y));
            return quarried;
        }
        _pillar_fetched.insert(t);
    }
    // Nor from the target's own last blocks: the bot on top would have
    // nothing to lay and leave for more, and find the pillar of no use when
    // back. The stone comes first then.
    const int want = _planned(t);
    const int left = _b.crafter().count(ItemId(material)) - best_k;
    const bool starves = material == want && (want == Vox::COBBLE   ? left <= 2 + _cobble_keep
                                              : want == Vox::PLANKS ? left <= 0 && _b.crafter().count(Vox::LOG) <= 0
                                                                    : left <= 0);
    if (starves) return want == Vox::COBBLE && _get_stone(best_k + 1);
    _pillar = Pillar{best, best_k, 0, 0.0, t, false, 0.0, false, 0, material, std::nullopt};
    _b.log(engine::strf("ставлю подмости (%d бл.) - иначе не достать до %d,%d,%d", best_k, t.i - _site.i,
                         t.j - _site.j, t.y - _site.y));
    if (_b.ground().stand_now() == best) _b.enter("pillar");
    else if (wide) _b.walker().go_wide(BotGround::cell_centre(best), "pillar", 0.3);
    else _b.walker().go_to(BotGround::cell_centre(best), "pillar", 0.3);
    return true;
}

bool BotBuilder::_bank_step() {
    Player* p = _b.player();
    const GridCell st = _b.ground().stand_now();
    if (!p || _site == NO_CELL || _bp.door_out == NO_CELL || st == NO_CELL || st.face != _site.face ||
        st.y > _site.y - BANK_BELOW)
        return false;
    // Beside the house: from farther off the walk's own way up (a pit's
    // step or pillar) comes first, and the searches from there tell nothing.
    const BotZones::Zone z = BotZones::zone_of(_bp.role, _site);
    if (st.i < z.i0 - BANK_NEAR || st.i > z.i1 + BANK_NEAR || st.j < z.j0 - BANK_NEAR || st.j > z.j1 + BANK_NEAR)
        return false;
    // Bases ruled out from another stand may be walked to from this one.
    if (st != _bank_from) _bank_bad.clear();
    _bank_from = st;
    const BotPath& path = _b.path_finder();
    _b.walker().mark_furniture();
    const auto reaches = [&path](const glm::dvec3& from, const GridCell& s) {
        const std::vector<glm::dvec3> way = path.find(from, BotGround::cell_centre(s));
        return !way.empty() && path.stand_cell(way.back()) == s;
    };
    if (reaches(p->position_d(), _bp.door_out)) return false;
    // The bank's top: a stand on the house's own ground at the foot of the
    // floor or on it; the step's base: the stand in the column beside it,
    // two layers or more lower, with room over it for the pillar and a jump.
    // Off the house's own columns the step stands in the bot's own yard,
    // never on another's ground.
    struct Step {
        GridCell base, top;
        int k;
        double d;
    };
    std::vector<Step> steps;
    const auto own = BotPlans::ground_cells(_bp.role);
    const auto is_own = [&own, this](int i, int j) {
        return std::find(own.begin(), own.end(), std::pair{i - _site.i, j - _site.j}) != own.end();
    };
    for (const auto& [a, b] : own) {
        GridCell top = NO_CELL;
        for (int h : {0, 1})
            if (const GridCell c = BotPlans::cell(_site, a, b, h); _b.walker().free_stand(c)) {
                top = c;
                break;
            }
        if (top == NO_CELL) continue;
        for (const auto& s : SIDES) {
            const int i = top.i + s[0], j = top.j + s[1];
            if (is_own(i, j)) continue;
            for (int k = 1; k <= PIT_PILLAR_MAX; ++k) {
                const GridCell base{top.face, i, j, top.y - k - 1};
                if (_b.ground().solid_at({base.face, i, j, base.y + 1})) break;
                if (!_b.walker().free_stand(base)) continue;
                bool room = true;
                for (int y = base.y + 1; y <= base.y + k + 2 && room; ++y)
                    room = !_b.ground().solid_at({base.face, i, j, y});
                if (room && !_bank_bad.contains(base) && !_pit_pillar_given_up(base) &&
                    !_zones.protects_others(_b, _site, _shelters, base) && !_digs_refused(base) &&
                    _pit_material(k) >= 0)
                    steps.push_back(
                        {base, top, k, glm::distance(BotHouse::floor_point(base), p->position_d()) + 2.0 * k});
                break;
            }
        }
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Step& x, const Step& y) { return x.d < y.d; });
    // A few searches each time: the nearest base the bot walks to whose top
    // walks on to the door. One that fails either is not looked at again.
    int checks = 0;
    for (const Step& s : steps) {
        if (checks >= BANK_CHECKS) break;
        ++checks;
        if (!reaches(BotGround::cell_centre(s.top), _bp.door_out) ||
            (st != s.base && !reaches(p->position_d(), s.base))) {
            _bank_bad.insert(s.base);
            continue;
        }
        const Resume walk{BotGround::cell_centre(s.top), "build", 0.35};
        _pillar = Pillar{s.base, s.k, 0, 0.0, NO_CELL, false, 0.0, false, 0, _pit_material(s.k), walk};
        _b.log(engine::strf("дом выше земли вокруг - ставлю ступеньку к нему (%d бл.)", s.k));
        if (st == s.base) _b.enter("pillar");
        else _b.walker().go_to(BotGround::cell_centre(s.base), "pillar", 0.3);
        return true;
    }
    return false;
}

void BotBuilder::_do_pillar(double delta) {
    Player* p = _b.player();
    if (!p) return;
    if (!_pillar) {
        _b.next();
        return;
    }
    Pillar& pl = *_pillar;
    pl.t += delta;
    const GridCell c{pl.base.face, pl.base.i, pl.base.j, pl.base.y + pl.n};
    // Given up: a house target is not tried again, nor a pit's way out from that stand for a while.
    const auto give_up = [this] {
        const bool pit = _pillar->walk.has_value();
        if (pit) {
            std::erase_if(_pit_pillar_bad, [this](const auto& e) { return !_pit_pillar_given_up(e.first); });
            _pit_pillar_bad[_pillar->base] = _b.now();
        } else {
            _pillar_bad.insert(_pillar->target);
        }
        _pillar.reset();
        _b.body().release_all();
        if (pit) _b.next();
        else _b.enter("build");
    };
    if (pl.t > PILLAR_LIMIT) {
        _b.log("ОТЧЁТ: подмости не встали");
        give_up();
        return;
    }
    if (pl.n >= pl.k) {
        const std::optional<Resume> walk = pl.walk;
        _pillar.reset();
        _b.body().release_all();
        if (walk) {
            _b.walker().go_to(walk->goal, walk->after, walk->r);
            return;
        }
        _bad_spots.clear();
        _b.enter("build");
        return;
    }
    if (_b.ground().solid_at(c)) {
        if (!pl.walk && std::find(_scaffold.begin(), _scaffold.end(), c) == _scaffold.end()) {
            _scaffold.push_back(c);
            _save_home();
        }
        ++pl.n;
        pl.jumped = false;
        pl.asked = false;
        pl.unset = 0;
        return;
    }
    const bool floor = p->body() && p->body()->is_on_floor();
    const glm::dvec3 u = _b.body().up();
    if (floor) {
        const glm::dvec3 off = BotGround::cell_centre(c) - p->position_d();
        const glm::dvec3 flat = off - u * glm::dot(off, u);
        if (glm::length(flat) > 0.25) {
            _b.body().turn_to(flat, delta, 8.0);
            // Turned toward the base first: W held while facing elsewhere
            // walks the body off where it stands, the rim of a hole it
            // hangs out over among them.
            glm::dvec3 fwd = p->look().forward();
            fwd -= u * glm::dot(fwd, u);
            const bool facing =
                glm::length(fwd) > 1e-6 && glm::dot(glm::normalize(fwd), glm::normalize(flat)) > BASE_FACING;
            _b.body().key(engine::Key::W, facing);
            return;
        }
        _b.body().key(engine::Key::W, false);
        if (pl.jumped && pl.t - pl.landed_t > 0.6) pl.jumped = false;
        if (!pl.jumped) {
            // A block asked for on a jump that never came (the server said
            // the cell is taken) is asked for on a few jumps more, not on
            // every jump until the time runs out.
            if (pl.asked && ++pl.unset >= PLACE_TRIES) {
                _b.log("ОТЧЁТ: подмости не встали");
                give_up();
                return;
            }
            pl.asked = false;
            // The material chosen is held down to its last block: the choice
            // asks for two of it, and a pillar of two would fail at the second.
            const int mat = pl.material >= 0 && _b.crafter().count(ItemId(pl.material)) > 0 ? pl.material
                            : pl.walk ? _pillar_block()
                                      : _scaffold_block(1);
            if (mat < 0 || !_b.crafter().hold(ItemId(mat))) {
                give_up();
                return;
            }
            pl.jumped = true;
            pl.landed_t = pl.t;
            if (_b.body().jump()) ++_b.stats["jumps"];
        }
        return;
    }
    // In the air: once the feet clear the cell's top, put the block under
    // them, once a jump. Online the cell stays air until the server's answer
    // comes, and a place asked again every frame till then was refused as a
    // cell already taken.
    if (pl.asked) return;
    const double feet = glm::length(p->position_d()) - 0.9;
    if (feet < Geom::layer_radius(c.y + 1) + 0.03) return;
    const auto aim = BotHouse::aim_place(_reader(), p->camera_position(), c, _reach());
    if (!aim) return;
    _b.body().snap(*aim);
    p->update_target();
    if (p->look().target() && p->look().target()->prev == c && !BlockPlacer::overlaps_player(c, p->position_d(), u)) {
        p->place_block();
        pl.asked = true;
    }
}

bool BotBuilder::_scaffold_cleanup() {
    std::erase_if(_scaffold, [this](const GridCell& c) { return !_b.ground().solid_at(c); });
    // A block the digging gave up on (no tool for it, out of every reach) is
    // not queued again: the dig would drop it at once and end, and the house
    // step would start this teardown over and over. It stays recorded, so a
    // restarted bot, whose given-up cells are forgotten, tries it once more.
    std::vector<GridCell> cells;
    for (const GridCell& c : _scaffold)
        if (!_dig_bad.contains(c) && !_dig_waits(c)) cells.push_back(c);
    if (cells.empty()) return false;
    std::stable_sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) { return a.y > b.y; });
    _b.log(engine::strf("разбираю подмости (%d бл.)", int(cells.size())));
    _start_dig(std::move(cells), "");
    return true;
}
