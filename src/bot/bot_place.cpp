// Placing with the hero's own hands: the next planned cell, a cell to stand
// on from which the hero's view ray puts a block exactly there, the turn of
// the view, the place action, and the wait until the block stands (online,
// until the server's broadcast). Props go the same way through a use errand.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/block_placer.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/world_reach.h"
#include "props/placed_prop.h"
#include "world/block_ray.h"
#include "world/world.h"

namespace {

constexpr double FIRST_PAUSE = 0.2;
constexpr int SPOT_SEARCHES = 6;
constexpr int SPOT_RANGE = 4;
constexpr int SPOT_CANDIDATES = 30;
constexpr double SPOT_SLACK = 0.4;
constexpr int SPOT_PATH_CHECKS = 4;
// Stands weighed against each other by the cells they reach, and the walk
// that one more cell in reach is worth.
constexpr int SPOT_CHOICES = 6;
constexpr double SPOT_METRES_PER_CELL = 1.0;
// Two reaches: nearer than this, a path search that runs out finds no way.
constexpr double SPOT_NEAR_WALK = 12.0;
// Layers below the house floor and a stand from which the bot stands in a pit.
constexpr int PIT_BELOW = 2;
// The aim test's own bound on the eye's distance from the cell's centre.
constexpr double AIM_SLACK = 0.6;
// A walk ends within half a cell of its stand's centre; the stand's aims
// and room were judged from the centre, so the body steps there before it
// gives the stand up.
constexpr double CENTRE_NEAR = 0.05;
constexpr double CENTRE_LIMIT = 2.0;
constexpr double AIM_LIMIT = 8.0;
constexpr int JUMPS_MAX = 6;
constexpr double USE_LIMIT = 10.0;
constexpr double USE_PRESS_GAP = 1.2;
constexpr double USE_LAST_WAIT = 4.0;
constexpr int SPOT_LAYERS[] = {0, -1, 1, -2, 2, 3, 4, 5, 6, 7};

bool on_floor(Player* p) { return p && p->body() && p->body()->is_on_floor(); }

std::string cells_text(const std::vector<GridCell>& cells, size_t first) {
    std::string out;
    for (size_t k = 0; k < cells.size() && k < first; ++k)
        out += engine::strf("%s(%d, %d, %d, %d)", out.empty() ? "" : " ", cells[k].face, cells[k].i, cells[k].j,
                            cells[k].y);
    return out;
}

// A cube prop (a work table, a furnace) nearer along the aim than the block
// face takes the block on its own side: the hands set it beside the prop,
// wherever the bot meant it, and the bag loses it for nothing.
bool prop_takes_block(Player& p, const GridCell& c) {
    if (!p.hands()) return false;
    const ViewTarget prop = p.hands()->reach().cube_prop_aim();
    return prop && prop->prev != c;
}

}  // namespace

// ---------------------------------------------------------------- picking a cell

void BotBuilder::_do_build(double) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    // The pause lets a body that just walked or jumped come to rest; after a
    // block that it set standing still there is nothing to wait for, and
    // the pause would cost a fifth of a second for every block of a house.
    if (_b.state_time() < FIRST_PAUSE && _b.now() - _set_still_at > FIRST_PAUSE) return;
    // A build goes from cell to cell without the house step: the bed is
    // asked for between two cells as well.
    if (_early_bed()) return;
    // The corners' bricks as their courses come due, between two cells too.
    if (_corner_bricks()) return;
    // The fill's dirt before the floor over it, between two cells too.
    if (_fill_ahead()) return;
    // The furnace and its panes between two cells too: with the walls'
    // blocks in the bag a build runs for minutes without the house step,
    // and the furnace went down only after the last wall, a quarter of an
    // hour of panes before the house could end.
    if (const std::vector<GridCell> missing = _missing(); _furnace_ahead(missing) || _panes_ahead(missing)) return;
    // The bricks' furnaces likewise: a bag of bricks lasts minutes of
    // laying, and the furnaces went cold with their boxes full meanwhile.
    if (_bricks_ahead()) return;
    const int phase = _phase_now();
    GridCell pick = _bed_corner_pick(phase);
    const bool corner = pick != NO_CELL;
    if (!corner)
        for (const GridCell& c : _cells)
            if (_buildable_now(c, phase)) {
                pick = c;
                break;
            }
    if (pick == NO_CELL) {
        const std::vector<GridCell> missing = _missing();
        if (missing.empty()) {
            _b.next();
            return;
        }
        std::vector<GridCell> failed;
        for (const GridCell& c : missing) {
            auto it = _skip.find(c);
            if (it != _skip.end() && it->second >= FAILS_SKIP && _supported(c) && _have_block(_planned(c)))
                failed.push_back(c);
        }
        if (!failed.empty() && !_have_any_for(missing)) {
            if (!_retried) {
                // One more round for everything, in case the ground around changed.
                _skip.clear();
                _retried = true;
                return;
            }
            _b.log(engine::strf("ОТЧЁТ: не смог поставить %d блоков: %s", int(failed.size()),
                                 cells_text(failed, 6).c_str()));
            std::erase_if(_cells, [&failed](const GridCell& c) {
                return std::find(failed.begin(), failed.end(), c) != failed.end();
            });
            for (const GridCell& c : failed) _pillar_fetched.erase(c);
            _retried = false;
        }
        _b.next();
        return;
    }
    if (_planned(pick) == Vox::PLANKS && _spare(Vox::PLANKS) <= 0) {
        const int k = _b.crafter().recipe(Vox::PLANKS, Vox::LOG);
        if (k >= 0 && p->inv.try_craft(k)) ++_b.stats["crafted"];
    }
    // The next cell in order when the bot can set it from where it stands,
    // else a later cell of the same phase that it can: a walk to a stand for
    // the next cell leaves it where most of the cells after that one are out
    // of reach, so every walk would lay two or three blocks.
    // The bed's corner is walked to: a later cell laid from here instead
    // would put it off again.
    const GridCell here = _placeable_here(pick) ? pick : corner ? NO_CELL : _next_from_here(pick, phase);
    if (here != NO_CELL) {
        _cell = here;
        _spot = NO_CELL;
        _aim_jump = false;
        _b.enter("aim");
        return;
    }
    if (pick != _last_cell) {
        _last_cell = pick;
        _bad_spots.clear();
        _moves = 0;
    }
    _cell = pick;
    _go_to_spot();
}

bool BotBuilder::_buildable_now(const GridCell& c, int phase) const {
    if (_b.ground().solid_at(c) || _gap_held(c) || _corner_held(c) || _fill_held(c)) return false;
    auto it = _skip.find(c);
    if (it != _skip.end() && it->second >= FAILS_SKIP) return false;
    return _have_block(_planned(c)) && _phase_of(c) <= phase && _supported(c) && !_guard_kept(c) &&
           !_roof_held(c, phase);
}

bool BotBuilder::_roof_held(const GridCell& c, int phase) const {
    if (_site == NO_CELL || c.face != _site.face || !_bp.big) return false;
    const PlanOffset o{c.i - _site.i, c.j - _site.j, c.y - _site.y};
    const auto open = [this, phase](const GridCell& n) {
        if (!_still_planned(n) || _b.ground().solid_at(n) || _phase_of(n) > phase || !_have_block(_planned(n)))
            return false;
        const auto it = _skip.find(n);
        return it == _skip.end() || it->second < FAILS_SKIP;
    };
    if (!BotPlans::is_gable(_bp.role)) {
        // A flat roof's wall corner on the ceiling's layer: over land two
        // layers below the house's ground it is out of reach from outside,
        // and seen only from the ceiling, walked onto from the hatch. It
        // waits for the ceiling, or it was failed from every stand and given
        // up.
        constexpr int W = BotPlans::BIG_W - 1, D = BotPlans::BIG_D - 1;
        if (o.h != BotPlans::BIG_H_CEILING || (o.a != 0 && o.a != W) || (o.b != 0 && o.b != D)) return false;
        for (int a = 1; a < W; ++a)
            for (int b = 1; b < D; ++b)
                if (open(BotPlans::cell(_site, a, b, o.h))) return true;
        return false;
    }
    // The roof cell beside a gable end waits for the end's own cell: laid
    // first, it shut that one in, seen from then on only from outside,
    // where the land beyond the gable may lie too low for any stand.
    const bool roof = o.b >= 0 && o.b < BotPlans::BIG_D && o.h == BotPlans::GABLE[o.b];
    if (roof)
        for (const int end : {0, BotPlans::BIG_W - 1})
            if (std::abs(o.a - end) == 1) {
                const GridCell n = BotPlans::cell(_site, end, o.b, o.h);
                if (open(n) && _supported(n)) return true;
            }
    if (const auto it = _roof_sight.find(c); it != _roof_sight.end() && open(it->second)) return true;
    for (const PlanOffset& out : BotPlans::roof_outside(o)) {
        const GridCell n = BotPlans::cell(_site, out);
        if (!open(n)) continue;
        // Not yet supported is no reason to go first: a roof row is laid
        // from its gable end inward, each cell resting on the one before,
        // so a cell beside one still to lay comes due once that one stands.
        if (_supported(n)) return true;
        for (const GridCell& m : BotHouse::neighbors(n))
            if (m != c && open(m)) return true;
    }
    return false;
}

bool BotBuilder::_placeable_here(const GridCell& c) const {
    // Unless that already failed for this cell since the last block or walk:
    // a body that sways on a stair edge finds an aim one frame and loses it
    // the next, and a prop in the way of one cell stands in the way of its
    // neighbours too.
    const Player* p = _b.player();
    return !_here_bad.contains(c) && !BlockPlacer::overlaps_player(c, p->position_d(), p->up_vector()) &&
           BotHouse::aim_place(_reader(), p->camera_position(), c, _reach());
}

GridCell BotBuilder::_next_from_here(const GridCell& first, int phase) const {
    const glm::dvec3 cam = _b.player()->camera_position();
    const double far = _reach() + AIM_SLACK;
    // The lowest empty plan cell of each column: a cell laid over one would
    // shut it in, so the plan's bottom-up order holds within a column.
    std::unordered_map<GridCell, int> lowest;
    for (const GridCell& c : _cells) {
        if (_b.ground().solid_at(c)) continue;
        auto [it, fresh] = lowest.try_emplace(GridCell{c.face, c.i, c.j, 0}, c.y);
        if (!fresh) it->second = std::min(it->second, c.y);
    }
    // `first` is the first cell in plan order that may be laid now, so every
    // other one comes after it.
    for (const GridCell& c : _cells) {
        if (c == first || glm::distance(BotGround::cell_centre(c), cam) > far || !_buildable_now(c, phase)) continue;
        auto low = lowest.find(GridCell{c.face, c.i, c.j, 0});
        if (low != lowest.end() && low->second < c.y) continue;
        if (_placeable_here(c)) return c;
    }
    return NO_CELL;
}

std::vector<GridCell> BotBuilder::_cells_near(const GridCell& t, double within) const {
    const int phase = _phase_now();
    const glm::dvec3 ct = BotGround::cell_centre(t);
    std::vector<GridCell> out;
    for (const GridCell& c : _cells)
        if (glm::distance(BotGround::cell_centre(c), ct) <= within && _buildable_now(c, phase)) out.push_back(c);
    return out;
}

int BotBuilder::_reached_from(const glm::dvec3& eye, const std::vector<GridCell>& cells) const {
    const auto read = _reader();
    const double far = _reach() + AIM_SLACK;
    int n = 0;
    for (const GridCell& c : cells)
        if (glm::distance(BotGround::cell_centre(c), eye) <= far && BotHouse::aim_place(read, eye, c, _reach())) ++n;
    return n;
}

void BotBuilder::_go_to_spot() {
    Player* p = _b.player();
    _b.walker().mark_furniture();
    if (++_moves > SPOT_SEARCHES) {
        _moves = 0;
        if (_try_pillar(_cell)) return;
        _cell_fail("не нашёл, откуда поставить");
        _b.enter("build");
        return;
    }
    const GridCell t = _cell;
    const int floor = _site != NO_CELL ? _site.y : t.y;
    const glm::dvec3 ct = BotGround::cell_centre(t);
    struct Cand {
        GridCell c;
        double d;
    };
    // A gable roof cell over the ceiling that the picking may not lay yet
    // (a later phase, a row that waits for the one outside it) is free to
    // stand in or put the head into: the eave's corner at the gable, and the
    // wall's top corner under it, are seen only from the roof row beside
    // them, still to lay. So is a floor or fill cell that may not be laid
    // yet (its block not in the bag, the fill under it still open): a bot in
    // it stands on the ground, and the deep fill of a hollow in the middle
    // of the site is seen only from the floor cells at its rim, the ring
    // round them bearing the walls to come and the land outside too low to
    // look over it. Any other planned cell is kept clear, and so are those
    // over the walls' tops: a bot on a wall's edge found no way down.
    const int phase = _phase_now();
    const bool gable = _site != NO_CELL && _bp.big && BotPlans::is_gable(_bp.role);
    const auto keep_clear = [&](const GridCell& c) {
        if (!_blk.contains(c) || _b.ground().solid_at(c)) return false;
        const int a = c.i - _site.i, b = c.j - _site.j;
        const bool over_ceiling = gable && c.face == _site.face && c.y - _site.y > BotPlans::BIG_H_CEILING && a >= 1 &&
                                  a <= BotPlans::BIG_W - 2 && b >= 1 && b <= BotPlans::BIG_D - 2;
        const bool ground = _site != NO_CELL && c.face == _site.face && c.y <= _site.y;
        return !(over_ceiling || ground) || _buildable_now(c, phase);
    };
    // The stands whose column lies `lo` to `hi` cells off the target's
    // (the larger of the two offsets; 0 is the target's own column), nearest
    // the bot first.
    const auto stands = [&](int lo, int hi) {
        std::vector<Cand> out;
        for (int di = -hi; di <= hi; ++di)
            for (int dj = -hi; dj <= hi; ++dj) {
                if (std::max(std::abs(di), std::abs(dj)) < lo) continue;
                for (int dy : SPOT_LAYERS) {
                    const GridCell s{t.face, t.i + di, t.j + dj, floor + dy};
                    if (_bad_spots.contains(s) || keep_clear(s) || !_b.walker().free_stand(s)) continue;
                    // A stand where a guard would rise or shoot is no stand: the
                    // walk there is refused, and the bot rested and came back.
                    if (!_b.walk_barred(BotHouse::floor_point(s), "aim").empty()) continue;
                    const GridCell below{s.face, s.i, s.j, s.y - 1};
                    if (_blk.contains(below) && _phase_of(below) > 1) continue;
                    const GridCell head{s.face, s.i, s.j, s.y + 1};
                    if (keep_clear(head)) continue;
                    if (glm::distance(_eye_at(s), ct) > _reach() + SPOT_SLACK) continue;
                    out.push_back({s, glm::distance(BotHouse::floor_point(s), p->position_d())});
                }
            }
        std::stable_sort(out.begin(), out.end(), [](const Cand& a, const Cand& b) { return a.d < b.d; });
        return out;
    };
    std::vector<Cand> cands = stands(1, SPOT_RANGE);
    const auto read = _reader();
    // The stands in [from, to) of the nearest-first list: the plain ones
    // first, the best of the nearest few by the cells they also reach, then
    // those that reach the cell only in a jump. A stand known to be
    // reachable is walked to at once (true); the first one the searches
    // told nothing of is kept in `unknown`.
    std::optional<std::pair<GridCell, bool>> unknown;
    const auto take = [&](size_t from, size_t to) {
        std::vector<Cand> plain;
        std::vector<Cand> others;
        for (size_t k = from; k < to; ++k)
            (BotHouse::aim_place(read, _eye_at(cands[k].c), t, _reach()) ? plain : others).push_back(cands[k]);
        // Of the nearest stands that reach the cell, the one that also reaches
        // the most of the cells to lay next: a walk costs more than the blocks
        // laid from its end, so a stand a few steps farther pays.
        const size_t ranked = std::min(plain.size(), size_t(SPOT_CHOICES));
        if (ranked > 1) {
            const std::vector<GridCell> next = _cells_near(t, 2.0 * (_reach() + AIM_SLACK));
            for (size_t k = 0; k < ranked; ++k)
                plain[k].d -= SPOT_METRES_PER_CELL * _reached_from(_eye_at(plain[k].c), next);
            std::stable_sort(plain.begin(), plain.begin() + ranked,
                             [](const Cand& a, const Cand& b) { return a.d < b.d; });
        }
        SpotChecks checks;
        for (const Cand& c : plain) {
            const SpotWay way = _walkable_spot(c.c, checks);
            if (_is_way(way)) {
                _walk_to_spot(c.c, false, way == SpotWay::WIDE_WAY);
                return true;
            }
            if (way == SpotWay::UNKNOWN && !unknown) unknown = {c.c, false};
        }
        for (const Cand& c : others) {
            const glm::dvec3 eye = _eye_at(c.c);
            if (!BotHouse::aim_place(read, eye + glm::normalize(eye) * JUMP_RISE, t, _reach())) continue;
            const SpotWay way = _walkable_spot(c.c, checks);
            if (_is_way(way)) {
                _walk_to_spot(c.c, true, way == SpotWay::WIDE_WAY);
                return true;
            }
            if (way == SpotWay::UNKNOWN && !unknown) unknown = {c.c, true};
        }
        return false;
    };
    const size_t n = std::min(cands.size(), size_t(SPOT_CANDIDATES));
    if (take(0, n)) return;
    // The nearest stands all lie on the wrong side of a wall or a ceiling
    // when the bot comes from outside to a roof cell, or from the floor to
    // a gable: the ones on the top stair and the ceiling that reach it lie
    // farther down the list. They are looked at before the cell is failed,
    // and only then: the search stays as short as before wherever a near
    // stand serves.
    if (take(n, cands.size())) return;
    // Down below a banked site with no walk up to the door, the stands on
    // and in the house are out of every walk's reach: a step up the bank
    // first.
    if (_bank_step()) return;
    // One the searches told nothing of is walked to only when no stand is
    // known to be reachable, and the walk replans on the way.
    if (unknown) {
        _walk_to_spot(unknown->first, unknown->second, true);
        return;
    }
    // The gable's top under the ridge's end over the hatch is seen from one
    // stand only: the ceiling just past the hatch, in a jump, five cells
    // along the ridge; the ridge cell beside it, once the rest of the ridge
    // stands, only from the foot of the stair under it, in its own column.
    // Those stands (the ring one cell beyond the usual ones, and the
    // target's own column) are looked at before a scaffold is asked for or
    // the cell failed, and only then, so wherever a nearer stand serves the
    // search is what it was.
    cands = stands(SPOT_RANGE + 1, SPOT_RANGE + 1);
    const std::vector<Cand> under = stands(0, 0);
    cands.insert(cands.end(), under.begin(), under.end());
    std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.d < b.d; });
    if (take(0, std::min(cands.size(), size_t(SPOT_CANDIDATES)))) return;
    if (unknown) {
        _walk_to_spot(unknown->first, unknown->second, true);
        return;
    }
    if (_try_pillar(t) || _open_roof_beside(t)) return;
    _cell_fail("неоткуда дотянуться");
    _b.enter("build");
}

BotBuilder::SpotWay BotBuilder::_walkable_spot(const GridCell& s, SpotChecks& checks) {
    // A stand the path cannot reach (behind the bot's own walls, on a roof
    // with no way up) would cost a whole walk that ends elsewhere, again and
    // again for every cell near it; it is ruled out before the walk instead
    // when the search saw every cell the bot can walk to.
    if (_b.ground().stand_now() == s) return SpotWay::WAY;
    if (checks.paths >= SPOT_PATH_CHECKS) return SpotWay::NO_WAY;
    ++checks.paths;
    Player* p = _b.player();
    _b.walker().mark_furniture();
    const BotPath& path = _b.path_finder();
    const glm::dvec3 from = p->position_d(), to = BotGround::cell_centre(s);
    const auto reaches = [&](const std::vector<glm::dvec3>& way) {
        return !way.empty() && path.stand_cell(way.back()) == s;
    };
    if (reaches(path.find(from, to))) return SpotWay::WAY;
    // A search cut off by its limit proves nothing either way: the bot down
    // a quarry far from the site walked on toward a stand on a ledge no step
    // climbs onto. Once a choice it is asked again with the wide walk's
    // reach, which sees all but the widest ground to its end.
    const double far = glm::distance(BotHouse::floor_point(s), p->position_d());
    bool cut = path.last_cut_off();
    if (cut && !checks.wide_spent) {
        checks.wide_spent = true;
        if (reaches(path.find(from, to, BotWalker::WIDE_REACH))) return SpotWay::WIDE_WAY;
        cut = path.last_cut_off();
    }
    if (cut) {
        // Still cut off. Within a short walk of the stand that tells enough:
        // a way there would have been found long before the search spread
        // over the open ground all round, so any way is a detour many times
        // the walk, and the stand (on a ledge, behind the bot's own walls)
        // is ruled out. Farther off nothing is known: the stand is kept, and
        // walked to when no stand is known to be reachable.
        if (far > SPOT_NEAR_WALK) return SpotWay::UNKNOWN;
        _bad_spots.insert(s);
        return SpotWay::NO_WAY;
    }
    // The search saw every cell the bot can walk to, and none was the stand.
    // From the floor of a pit or the quarry, two layers or more below the
    // house floor and the stand, and farther off, that tells nothing yet:
    // the walk's own way out of a pit (back up the stair, steps cut, a
    // pillar) takes the bot up, and the search from up there tells. Every
    // cell of the house failed from down there would otherwise be given up.
    const GridCell here = _b.ground().stand_now();
    const int floor = _site != NO_CELL ? _site.y : s.y;
    const bool below = here != NO_CELL && here.face == s.face && here.y <= floor - PIT_BELOW && here.y <= s.y - PIT_BELOW;
    if (below && far > SPOT_NEAR_WALK) return SpotWay::UNKNOWN;
    // Nor does one from a floor of a few cells no step leads off (the top of
    // a pillar raised out of a pit, a shaft): every stand but those of that
    // floor is out of reach from there. The walk to the stand hops down or
    // cuts a step out first, and the search from the ground tells; judged
    // from a top, every cell of the house in sight was given up.
    if (_shut_in(here)) return SpotWay::UNKNOWN;
    _bad_spots.insert(s);
    return SpotWay::NO_WAY;
}

void BotBuilder::_walk_to_spot(const GridCell& s, bool jump, bool wide) {
    _here_bad.clear();
    _spot = s;
    _aim_jump = jump;
    if (_b.ground().stand_now() == s) _b.enter("aim");
    else if (wide) _b.walker().go_wide(BotGround::cell_centre(s), "aim", 0.35);
    else _b.walker().go_to(BotGround::cell_centre(s), "aim", 0.35);
}

void BotBuilder::_cell_fail(const std::string& reason) { _fail_cell(_cell, reason); }

void BotBuilder::_fail_cell(const GridCell& c, const std::string& reason) {
    const int n = ++_skip[c];
    ++_b.stats["fails"];
    // Told of once: in the round for everything before a drop, the cells
    // that fail again are told of by the drop's own line; nor is a cell
    // told of again when the round laid another and the next round fails it.
    if (n == FAILS_SKIP && !_retried && _told.insert(c).second)
        _b.log(engine::strf("ОТЧЁТ: блок %s не ставится (%s)", _cell_text(c).c_str(), reason.c_str()));
}

bool BotBuilder::_hands_refuse(const GridCell& c, int block) {
    Player* p = _b.player();
    if (!p || !p->hands()) return false;
    // Where the hero stands is for the aim to mend; the cell itself is not.
    const BlockPlacer::Refusal why = p->hands()->placer().plain_refusal(c, block);
    if (why != BlockPlacer::Refusal::TAKEN && why != BlockPlacer::Refusal::PROP_IN_CELL) return false;
    if (why == BlockPlacer::Refusal::PROP_IN_CELL) _prop_held.insert(c);
    _skip[c] = std::max(_skip[c], FAILS_SKIP - 1);
    _fail_cell(c, why == BlockPlacer::Refusal::TAKEN ? "в клетке уже другой блок" : "клетку занимает постройка");
    return true;
}

// ---------------------------------------------------------------- aiming and placing

void BotBuilder::_do_aim(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    _b.body().key(engine::Key::SHIFT, false);
    if (_cell == NO_CELL || _b.ground().solid_at(_cell)) {
        _b.enter("build");
        return;
    }
    if (_b.state_time() > AIM_LIMIT) {
        _cell_fail("долго не получалось навести прицел");
        _b.enter("build");
        return;
    }
    const int block = _planned(_cell);
    if (!_b.crafter().hold(ItemId(block))) {
        const int k = _b.crafter().recipe(Vox::PLANKS, Vox::LOG);
        if (!(block == Vox::PLANKS && _b.crafter().count(Vox::LOG) > 0 && k >= 0 && p->inv.try_craft(k) &&
              _b.crafter().hold(ItemId(block)))) {
            _b.next();
            return;
        }
    }
    if (_hands_refuse(_cell, block)) {
        _b.enter("build");
        return;
    }
    const auto aim = BotHouse::aim_place(_reader(), p->camera_position(), _cell, _reach());
    const bool floor = on_floor(p);
    // Off its stand's centre the body may miss the cell with its view ray
    // or stand in the cell's way, where no block is ever put.
    const bool in_way = aim && BlockPlacer::overlaps_player(_cell, p->position_d(), p->up_vector());
    if (floor && (!aim || in_way) && _step_onto_spot(delta)) return;
    if (aim && floor) {
        if (_b.body().turn_aim(*aim, delta)) {
            _b.body().snap(*aim);
            if (prop_takes_block(*p, _cell)) {
                // Another stand, as when no aim is found from this one.
                if (_spot != NO_CELL) _bad_spots.insert(_spot);
                else _here_bad.insert(_cell);
                _b.enter("build");
                return;
            }
            _try_place();
        }
        return;
    }
    if (!_aim_jump) {
        if (!floor) return;
        // A walk that ended short of its stand counts against the cell: the
        // next search finds the stands beside the one given up, behind the
        // same wall or up the same ledge, and walk after walk to and fro
        // cost minutes for one block. Three such walks put the cell aside
        // and the bot lays the others; the round for the cells put aside
        // comes back to it once the walls around have changed. A walk that
        // ended down a pit says nothing of the cell: the way up out of the
        // pit comes first.
        if (_spot != NO_CELL && _short_of_spot()) _cell_fail("не дошёл до места, откуда дотянуться");
        if (_spot != NO_CELL) _bad_spots.insert(_spot);
        else _here_bad.insert(_cell);
        _b.enter("build");
        return;
    }
    if (!floor) {
        if (aim) {
            _b.body().snap(*aim);
            _try_place();
        }
        return;
    }
    if (_b.body().turn_aim(BotGround::cell_centre(_cell) - p->camera_position(), delta) && !_b.body().jumping() &&
        _b.state_time() > 0.3) {
        if (++_jumps > JUMPS_MAX) {
            if (_try_pillar(_cell) || _open_roof_beside(_cell)) return;
            _cell_fail("не достал и в прыжке");
            _b.enter("build");
            return;
        }
        if (_b.body().jump()) ++_b.stats["jumps"];
    }
}

bool BotBuilder::_short_of_spot() const {
    const GridCell here = _b.ground().stand_now();
    if (here == NO_CELL || here == _spot) return false;
    const int floor = _site != NO_CELL ? _site.y : _spot.y;
    return here.face != _spot.face || here.y > floor - PIT_BELOW;
}

bool BotBuilder::_step_onto_spot(double delta) {
    Player* p = _b.player();
    if (_spot == NO_CELL || _b.state_time() > CENTRE_LIMIT || _b.ground().stand_now() != _spot) return false;
    const glm::dvec3 u = _b.body().up();
    const glm::dvec3 off = BotGround::cell_centre(_spot) - p->position_d();
    const glm::dvec3 flat = off - u * glm::dot(off, u);
    if (glm::length(flat) < CENTRE_NEAR) return false;
    _b.body().turn_to(flat, delta, 8.0);
    const glm::dvec3 fwd = p->look().forward();
    _b.body().key(engine::Key::W, glm::dot(glm::normalize(flat), fwd) > std::cos(0.5) * glm::length(fwd));
    return true;
}

bool BotBuilder::_try_place() {
    Player* p = _b.player();
    p->update_target();
    if (!p->look().target() || p->look().target()->prev != _cell) return false;
    if (BlockPlacer::overlaps_player(_cell, p->position_d(), p->up_vector())) return false;
    if (prop_takes_block(*p, _cell)) return false;
    // Asked again at the press: a prop may have been set there meanwhile.
    if (_hands_refuse(_cell, _planned(_cell))) {
        _b.enter("build");
        return true;
    }
    // A block the hands set or send leaves the bag at once (one the server
    // refuses comes back later); one that stays was refused here and never
    // went to the server, and no wait for its answer is begun.
    const ItemId held = p->inv.held_item();
    const int before = held >= 0 ? _b.crafter().count(held) : 0;
    p->place_block();
    if (held < 0 || _b.crafter().count(held) >= before) {
        _cell_fail("руки не поставили блок, на сервер он не ушёл");
        _b.enter("build");
        return true;
    }
    _pressed.press(_cell, _b.now());
    _b.enter("wait_block");
    return true;
}

void BotBuilder::watch_pressed() {
    _pressed.settle(
        _b.now(), CONFIRM_WAIT, [this](const GridCell& c) { return _b.ground().solid_at(c); },
        [this](const GridCell& c) { _fail_cell(c, "сервер не подтвердил блок"); });
}

void BotBuilder::_do_wait_block(double) {
    if (_b.ground().solid_at(_cell)) {
        ++_b.stats["placed"];
        _here_bad.clear();
        // A block laid since the round for everything: a cell given up later
        // gets a round of its own before it is dropped.
        _retried = false;
        _told.erase(_cell);
        // The scaffold's fetch was for this cell: a later need here (the
        // block knocked out) fetches again.
        _pillar_fetched.erase(_cell);
        _fill_again(_cell);
        if (on_floor(_b.player())) _set_still_at = _b.now();
        const int built = _built();
        if (built % 10 == 0 || built == int(_cells.size()))
            _b.log(engine::strf("строю %s: %d из %d", _title().c_str(), built, int(_cells.size())));
        _b.enter("build");
        return;
    }
    // The watch over pressed blocks has counted it as failed.
    if (!_pressed.contains(_cell)) _b.enter("build");
}

// ---------------------------------------------------------------- props

void BotBuilder::_start_prop(const PlanProp* record, bool early) {
    if (!record) {
        _b.next();
        return;
    }
    if (_b.crafter().count(record->item) <= 0) {
        // Made from the wood beyond the house's own log and plank cells: a
        // door or chest sawn from the porch's planks sent the bot for wood
        // again once the props were set. Short of it, the wood is cut first;
        // a bed set early, before the walls, is made from what there is.
        if (!early && _prop_wood_short(record->item) > 0 && _get_wood()) {
            _b.log_once("propwood" + record->tag,
                        engine::strf("ОТЧЁТ: на «%s» дерева сверх нужного стенам нет - сначала рублю",
                                     std::string(Items::name_of(record->item)).c_str()),
                        120.0);
            return;
        }
        const int serial = _b.serial();
        const int res = _b.crafter().craft_item(record->item);
        if (res == 1) return;
        if (res == 2) {
            if (_lack_material() && _b.serial() != serial) return;
            _props_bad.insert(record->tag);
            _b.log(engine::strf("ОТЧЁТ: не из чего сделать «%s» (нет «%s»)",
                                 std::string(Items::name_of(record->item)).c_str(),
                                 std::string(Items::name_of(_b.crafter().lack())).c_str()));
            _b.next();
            return;
        }
        if (res == 3) {
            _props_bad.insert(record->tag);
            _b.next();
            return;
        }
    }
    UseJob job;
    job.kind = "prop";
    job.item = record->item;
    job.cell = record->cell;
    job.stand = record->stand;
    job.tag = record->tag;
    job.mount = record->mount;
    job.early = early;
    if ((record->item == ItemIds::DOOR || record->item == ItemIds::BED) && record->stand != NO_CELL) {
        const int di = record->stand.i - record->cell.i, dj = record->stand.j - record->cell.j;
        if ((di == 0) != (dj == 0)) job.line = std::pair{di == 0 ? 0 : (di > 0 ? 1 : -1), dj == 0 ? 0 : (dj > 0 ? 1 : -1)};
    }
    start_use(job);
}

void BotBuilder::start_use(const UseJob& job) {
    _use = job;
    _use_tries = 0;
    _use_go();
}

bool BotBuilder::_lack_material() {
    if (_lack_depth >= 4) return false;
    ++_lack_depth;
    const ItemId lack = _b.crafter().lack();
    bool out = false;
    if (lack == Vox::STONE_BRICK) {
        if (_b.crafter().count(Vox::COBBLE) >= 4 + _b.crafter().tool_cobble()) {
            const int res = _b.crafter().craft_item(Vox::STONE_BRICK);
            if (res == 0) _b.enter("idle");
            out = res == 0 || res == 1;
        } else {
            out = _get_stone(8);
        }
    } else if (lack == Vox::METAL_BLOCK) {
        // The fragments an explorer keeps back for its launch pad become its blocks here.
        const int res = _b.crafter().craft_item(Vox::METAL_BLOCK);
        if (res == 0) _b.enter("idle");
        out = res == 0 || res == 1;
    } else if (lack == Vox::LOG || lack == Vox::PLANKS || lack == ItemIds::STICK) {
        out = _get_wood();
    } else if (lack == Vox::COBBLE) {
        out = _get_stone(8);
    } else if (lack == Vox::GLASS) {
        out = _get_glass(_b.crafter().count(Vox::GLASS) + 1);
    } else if (lack == Vox::SAND) {
        out = _get_sand(4);
    } else if (lack == Vox::DIRT) {
        out = _get_dirt(4);
    } else if (lack == ItemIds::GRASS_TUFT) {
        out = _get_dirt(6);
    } else if (lack == ItemIds::IRON_INGOT || lack == ItemIds::COPPER_INGOT || lack == ItemIds::GOLD_INGOT ||
               lack == ItemIds::METAL_FRAGMENT) {
        out = _b.fitout().get_metal(lack);
    } else if (lack == Vox::BRICK) {
        out = _get_brick(std::max(_b.fitout().brick_wanted(), 4));
    } else if (lack == ItemIds::SILICON_WAFER || lack == ItemIds::SILICON || lack == ItemIds::CHARCOAL) {
        out = _b.station_make(lack);
    } else if (lack == ItemIds::COPPER_WIRE) {
        const int res = _b.crafter().craft_item(ItemIds::COPPER_WIRE);
        if (res == 0) _b.enter("idle");
        out = res == 0 || res == 1 || (res == 2 && _lack_material());
    }
    --_lack_depth;
    return out;
}

void BotBuilder::_use_go() {
    Player* p = _b.player();
    if (!_use || !p) return;
    _b.walker().mark_furniture();
    UseJob& job = *_use;
    // A stand in a guard's ground is a walk the walker refuses: the bot
    // rested and chose the same stand again, for as long as the wreck lay
    // there. Such a stand is passed over, and a prop reached from nowhere
    // else waits for the burn-down.
    // The stand the bot is on takes no walk.
    const GridCell here = _b.ground().stand_now();
    const auto refused = [this, &here](const GridCell& s) { return s != here && _walk_refused(s); };
    if (job.stand != NO_CELL && BotHouse::stand(_b.path_finder(), job.stand) && !refused(job.stand)) {
        job.stand_used = job.stand;
        if (here == job.stand) _b.enter("use");
        else _b.walker().go_to(BotGround::cell_centre(job.stand), "use", 0.35);
        return;
    }
    std::vector<std::pair<int, int>> offs;
    if (job.line) {
        for (int k = 1; k <= 3; ++k) offs.push_back({job.line->first * k, job.line->second * k});
    } else {
        for (int di = -3; di <= 3; ++di)
            for (int dj = -3; dj <= 3; ++dj)
                if (di || dj) offs.push_back({di, dj});
    }
    GridCell best = NO_CELL;
    double best_d = 1e18;
    bool barred = job.stand != NO_CELL && refused(job.stand);
    for (const auto& [di, dj] : offs)
        for (int dy : {0, -1, 1, 2}) {
            const GridCell s{job.cell.face, job.cell.i + di, job.cell.j + dj, job.cell.y + dy};
            if (!_b.walker().free_stand(s)) continue;
            if (!_use_aim(_eye_at(s))) continue;
            if (refused(s)) {
                barred = true;
                break;
            }
            const double d = glm::distance(BotHouse::floor_point(s), p->position_d());
            if (d < best_d) {
                best_d = d;
                best = s;
            }
            break;
        }
    if (best == NO_CELL && barred) {
        _use_wait[job.cell] = _b.now() + USE_WAIT;
        _use.reset();
        _b.next();
        return;
    }
    // The yard table is the shovel's station: given up for good, the bot
    // carries it the whole hour and digs no dirt. Its spot walled by the
    // site's trees is freed by the cut, so it is tried again later.
    if (best == NO_CELL && job.kind == "prop" && job.tag == "table" && !job.early &&
        _table_later_tries < TABLE_LATER_TRIES) {
        ++_table_later_tries;
        _b.log_once("table_later", "«Верстак» пока неоткуда поставить - попробую позже", 60.0);
        _table_later = _b.now() + USE_WAIT;
        _use.reset();
        _b.next();
        return;
    }
    if (best == NO_CELL) {
        _use_fail("неоткуда дотянуться");
        return;
    }
    job.stand_used = best;
    if (here == best) _b.enter("use");
    else _b.walker().go_to(BotGround::cell_centre(best), "use", 0.35);
}

std::optional<glm::dvec3> BotBuilder::_use_aim(const glm::dvec3& eye) const {
    if (!_use) return std::nullopt;
    const UseJob& job = *_use;
    if (job.kind == "prop") {
        const GridCell n = job.mount ? *job.mount : GridCell{job.cell.face, job.cell.i, job.cell.j, job.cell.y - 1};
        return _aim_prop_face(eye, job.cell, n);
    }
    const GridCell above{job.cell.face, job.cell.i, job.cell.j, job.cell.y + 1};
    return BotHouse::aim_face(_reader(), eye, above, job.cell, _reach());
}

std::optional<glm::dvec3> BotBuilder::_aim_prop_face(const glm::dvec3& eye, const GridCell& t,
                                                     const GridCell& n) const {
    const glm::dvec3 ct = BotGround::cell_centre(t), cn = BotGround::cell_centre(n);
    if (glm::distance(eye, ct) > _reach() + 0.6) return std::nullopt;
    const glm::dvec3 nrm = glm::normalize(ct - cn);
    if (glm::dot(eye - (ct + cn) * 0.5, nrm) < 0.05) return std::nullopt;
    const auto read = _reader();
    for (const glm::dvec3& a : BotHouse::face_points(t, n)) {
        if (glm::distance(a, eye) > _reach() - 0.05) continue;
        const glm::dvec3 dir = glm::normalize(a - eye);
        if (!BotHouse::lookable(eye, dir)) continue;
        const auto hit = BlockRay::cast(eye, dir, _reach(), read);
        if (!BotHouse::same(hit, n, true) || !BotHouse::same(hit, t, false)) continue;
        // A placed prop standing in the line would take the use instead.
        bool blocked = false;
        for (engine::Node* node : _b.world()->children()) {
            auto* prop = dynamic_cast<PlacedProp*>(node);
            if (!prop) continue;
            const glm::dvec3 to = prop->position - eye;
            const double along = glm::dot(to, dir);
            if (along <= 0.1 || along >= glm::distance(a, eye)) continue;
            if (glm::length(to - dir * along) < 0.45) blocked = true;
        }
        if (!blocked) return dir;
    }
    return std::nullopt;
}

void BotBuilder::_do_use(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    if (!_use) {
        _b.next();
        return;
    }
    if (_use_done()) {
        _use_success();
        return;
    }
    if (_b.state_time() > USE_LIMIT) {
        _use_fail("долго не получалось");
        return;
    }
    const auto aim = _use_aim(p->camera_position());
    if (!aim) {
        if (_b.state_time() > 1.5 && on_floor(p)) {
            _use->stand = NO_CELL;
            if (++_use_tries >= 3) _use_fail("отсюда не достать");
            else _use_go();
        }
        return;
    }
    if (_b.crafter().count(_use->item) <= 0 && _use->pressed > -100.0) {
        if (_b.state_time() - _use->pressed < USE_LAST_WAIT) return;
        if (_prop_near_cell(_use->cell, _use->item)) _use_success();
        else _use_fail(engine::strf("нет «%s»", std::string(Items::name_of(_use->item)).c_str()));
        return;
    }
    if (!_b.crafter().hold(_use->item)) {
        _use_fail(engine::strf("нет «%s»", std::string(Items::name_of(_use->item)).c_str()));
        return;
    }
    if (!_b.body().turn_aim(*aim, delta)) return;
    _b.body().snap(*aim);
    if (_b.state_time() - _use->pressed < USE_PRESS_GAP) return;
    // A press the game would refuse for want of room for the bed's other
    // half: the early bed waits for it, the last one is given up.
    if (const PlanProp* bed = _use->item == ItemIds::BED ? _prop_by_tag(_use->tag) : nullptr;
        bed && !_bed_half_free(*bed)) {
        if (!_use->early) return _use_fail("рядом нет второй свободной клетки");
        _use.reset();
        _b.next();
        return;
    }
    p->update_target();
    if (!p->look().target()) return;
    _use->pressed = _b.state_time();
    p->place_block();
}

bool BotBuilder::_use_done() const {
    if (!_use) return false;
    if (_use->kind == "prop") return _prop_at(_use->cell, _use->item) != nullptr;
    if (_use->kind == "till") return _b.ground().block_at(_use->cell) == Vox::FARMLAND;
    if (_use->kind == "plant") return _b.plant_at({_use->cell.face, _use->cell.i, _use->cell.j, _use->cell.y + 1});
    return false;
}

void BotBuilder::_use_success() {
    if (_use && _use->kind == "prop")
        _b.log(engine::strf("поставил: %s", std::string(Items::name_of(_use->item)).c_str()));
    else if (_use && _use->kind == "till") _b.log("вскопал грядку тяпкой");
    else if (_use) _b.log("посадил картошку на грядку - созреет через 5 минут");
    _use.reset();
    _b.body().release_all();
    _b.next();
}

void BotBuilder::_use_fail(const std::string& reason) {
    if (_use && _use->kind == "prop") {
        // A bed tried ahead of the walls is tried again at the build's end.
        if (_use->early) _early_bed_off = true;
        else _props_bad.insert(_use->tag);
        _b.log(engine::strf("ОТЧЁТ: не смог поставить «%s» (%s)", std::string(Items::name_of(_use->item)).c_str(),
                             reason.c_str()));
    } else if (_use) {
        _plant_bad.insert(_use->cell);
    }
    _use.reset();
    _b.next();
}
