// Earthwork with the hero's own mining: a queue of cells broken one by one,
// the stair quarry cut near the house for cobble (one column along and one
// layer down a step) with short tunnels to ore it can see, and the way out.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_scan.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr double HEAD_LIMIT = 25.0;
constexpr int MOVES_MAX = 4;
// A cell struck only from a guard's ground is looked at again this much later.
constexpr double DIG_WAIT = 60.0;
constexpr int QUEUE_MAX = 12;
constexpr int LOWEST_STEP = 6;
constexpr int ORE_DETOURS = 12;
constexpr int ORE_SEEN = 2;
constexpr int ORE_SEEN_SCANNER = 5;
constexpr int QUARRY_R[] = {7, 10, 14, 19, 25};
constexpr int QUARRY_DIRS[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr int QUARRY_SIDE[] = {0, 3, -3};
constexpr int DIG_STAND_LAYERS[] = {0, -1, 1, -2, 2, -3};
// Props this near the cell dug are kept out of the dig's aim.
constexpr double DIG_PROPS_NEAR = 10.0;
// Another bot's sand spot is walked to from farther than this and nearer than that.
constexpr double SHARED_SAND_NEAR = 20.0;
constexpr double SHARED_SAND_FAR = 400.0;
// Empty sand searches in a round, and the pause before the next round, which
// walks on farther out: given up for good after one round, the house stood
// without its panes for the rest of the hour.
constexpr int SAND_SEARCHES = 6;
constexpr double SAND_PAUSE = 120.0;
// The stands of the next search passed over at most when barred, and how
// near one the walk out ends.
constexpr int SAND_STANDS_PASSED = 6;
constexpr double SAND_STAND_NEAR = 8.0;

}  // namespace

void BotBuilder::_start_dig(std::vector<GridCell> cells, const std::string& after) {
    _dig_q = std::move(cells);
    // Surface sand dug for any errand (a quarry's top, a pit) is sand the
    // others' searches can come for: only the sand errand's own spot went on
    // the record, and the bots that dug their sand out of the ground about
    // them never told the one that had none. Sand on the house's own ground
    // is not told of: the others would come to dig about this house.
    for (const GridCell& c : _dig_q)
        if (_b.ground().block_at(c) == Vox::SAND && _b.ground().block_at({c.face, c.i, c.j, c.y + 1}) == Vox::AIR &&
            !_protected(c)) {
            _sand_spot = BotGround::cell_centre(c);
            break;
        }
    _dig_after = after;
    _dig_no_way.clear();
    _b.enter("dig");
}

bool BotBuilder::_water_near(const GridCell& c) const {
    for (const GridCell& n : BotHouse::neighbors(c))
        if (_b.ground().block_at(n) == Vox::WATER) return true;
    return false;
}

void BotBuilder::_do_dig(double delta) {
    Player* p = _b.player();
    World* w = _b.world();
    if (!p || !w) return;
    _b.body().key(engine::Key::W, false);
    while (!_dig_q.empty()) {
        const GridCell h = _dig_q.front();
        const int id = _b.ground().block_at(h);
        if (Vox::is_solid(BlockId(id)) && id != Vox::BEDROCK && !_dig_bad.contains(h)) break;
        if (h == _dig_cell && id == Vox::AIR) ++_b.stats["dug"];
        _dig_q.erase(_dig_q.begin());
        _dig_cell = NO_CELL;
        _b.reset_state_time();
        _b.body().mouse(false);
    }
    if (_dig_q.empty()) {
        _b.body().mouse(false);
        _dig_no_way.clear();
        const std::string after = _dig_after;
        _dig_after.clear();
        if (after.empty()) _start_collect(p->position_d(), 6.0, false);
        else _b.enter(after);
        return;
    }
    const GridCell head = _dig_q.front();
    if (_water_near(head)) {
        _b.log("рядом вода - здесь не копаю");
        // Given up like any cell that cannot be dug: the work that queued it
        // (a scaffold's teardown, a dirt pit) would otherwise queue it again.
        _dig_bad.insert(head);
        _dig_q.clear();
        if (_quarry) _quarry->done = true;
        _b.body().mouse(false);
        _b.next();
        return;
    }
    // Where the world refuses the hero every dig (the landing square, a
    // neighbour's claim) each blow came back refused with a notice, several
    // a second until the head's time ran out: the cell is given up at once.
    if (_b.state_time() > HEAD_LIMIT || _digs_refused(head)) {
        _b.body().mouse(false);
        _dig_bad.insert(head);
        return;
    }
    const int block = _b.ground().block_at(head);
    const std::string_view kind = Items::required_kind(block);
    const ItemId tool = _b.crafter().tool_for(block);
    if (!kind.empty() && tool < 0) {
        _b.body().mouse(false);
        const int serial = _b.serial();
        // Made on the spot (no state entered) counts as well: the next frame
        // digs with it.
        if (_make_tool(std::string(kind)) && (_b.serial() != serial || _b.crafter().tool_for(block) >= 0)) return;
        _b.log_once("nodig" + std::string(kind),
                     engine::strf("ОТЧЁТ: нечем копать «%s»", std::string(Vox::name(BlockId(block))).c_str()),
                     300.0);
        // The cells of that kind are given up, so that the work that queued
        // them goes on with the rest instead of queueing them again.
        for (const GridCell& c : _dig_q)
            if (Items::required_kind(_b.ground().block_at(c)) == kind) _dig_bad.insert(c);
        _dig_q.clear();
        _b.next();
        return;
    }
    if (tool >= 0) _b.crafter().hold(tool, 7);
    else _b.crafter().hold_hand();
    if (head != _dig_props_for) _mark_dig_props(head);
    const auto aim = BotHouse::aim_hit(_dig_reader(), p->camera_position(), head, _reach());
    if (!aim) {
        _b.body().mouse(false);
        if (!p->body() || !p->body()->is_on_floor()) return;
        _dig_elsewhere(head);
        return;
    }
    _dig_cell = head;
    if (_b.body().mouse_held()) {
        _b.body().snap(*aim);
        if (_prop_in_line()) {
            _b.body().mouse(false);
            _dig_no_way.insert(_b.ground().stand_now());
        }
        return;
    }
    if (_b.body().turn_aim(*aim, delta)) {
        _b.body().snap(*aim);
        p->update_target();
        if (!p->look().target() || p->look().target()->block != head) return;
        // The aim reads the blocks alone: a door, a chest or a bed standing in
        // the line would take the held tool's blows and come apart. The block
        // is struck from another stand instead.
        if (_prop_in_line()) {
            if (!p->body() || !p->body()->is_on_floor()) return;
            _dig_no_way.insert(_b.ground().stand_now());
            _dig_elsewhere(head);
            return;
        }
        _b.body().mouse(true);
    }
}

void BotBuilder::_mark_dig_props(const GridCell& head) {
    _dig_props.clear();
    _dig_props_for = head;
    World* w = _b.world();
    if (!w) return;
    const glm::dvec3 at = BotGround::cell_centre(head);
    for (engine::Node* n : w->children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (!prop || prop->is_queued_for_deletion() || glm::distance(prop->position, at) > DIG_PROPS_NEAR) continue;
        const glm::dvec3 up = glm::normalize(prop->position);
        const glm::dvec3 low = prop->position + up * 0.3;
        _dig_props.insert(Geom::block_at(low));
        if (prop->item == ItemIds::DOOR) _dig_props.insert(Geom::block_at(low + up));
        if (prop->item == ItemIds::BED) {
            const glm::dvec3 x = prop->basis[0];
            _dig_props.insert(Geom::block_at(low + x * 0.5));
            _dig_props.insert(Geom::block_at(low - x * 0.5));
        }
    }
}

BotHouse::BlockReader BotBuilder::_dig_reader() const {
    const BotHouse::BlockReader read = _reader();
    if (_dig_props.empty()) return read;
    // A prop's cells read as stone, so that no aim runs through them.
    const std::unordered_set<GridCell>* props = &_dig_props;
    return [read, props](int f, int i, int j, int y) {
        return props->contains(GridCell{f, i, j, y}) ? int(Vox::STONE) : read(f, i, j, y);
    };
}

bool BotBuilder::_prop_in_line() const {
    Player* p = _b.player();
    return p && p->hands() && p->hands()->reach().pod_in_reach() != nullptr;
}

void BotBuilder::_dig_elsewhere(const GridCell& head) {
    if (++_dig_moves > MOVES_MAX) {
        _dig_bad.insert(head);
        return;
    }
    const GridCell s = _dig_stand(head);
    // Struck only from a guard's ground: the cell waits there for the
    // burn-down, neither given up for good nor walked to.
    if (s == NO_CELL && _dig_stand(head, true) != NO_CELL) {
        _dig_wait[head] = _b.now() + DIG_WAIT;
        _dig_q.erase(_dig_q.begin());
        return;
    }
    if (s == NO_CELL) {
        const GridCell above{head.face, head.i, head.j, head.y + 1};
        const int aid = _b.ground().block_at(above);
        const bool queued = std::find(_dig_q.begin(), _dig_q.end(), above) != _dig_q.end();
        if (Vox::is_solid(BlockId(aid)) && aid != Vox::BEDROCK && !_dig_bad.contains(above) && !queued &&
            !_protected(above) && _dig_q.size() < size_t(QUEUE_MAX))
            _dig_q.insert(_dig_q.begin(), above);
        else _dig_bad.insert(head);
        return;
    }
    if (s == _b.ground().stand_now()) _dig_moves += 2;
    _b.walker().go_to(BotGround::cell_centre(s), "dig", 0.45);
}

bool BotBuilder::_dig_waits(const GridCell& c) const {
    const auto it = _dig_wait.find(c);
    return it != _dig_wait.end() && it->second > _b.now();
}

GridCell BotBuilder::_dig_stand(const GridCell& c, bool refused_too) const {
    Player* p = _b.player();
    if (!p) return NO_CELL;
    const_cast<Bot&>(_b).walker().mark_furniture();
    const auto read = _dig_reader();
    GridCell best = NO_CELL;
    double best_d = 1e18;
    for (int di = -3; di <= 3; ++di)
        for (int dj = -3; dj <= 3; ++dj)
            for (int dy : DIG_STAND_LAYERS) {
                const GridCell s{c.face, c.i + di, c.j + dj, c.y + dy};
                if (s == c || !_b.walker().free_stand(s) || _dig_no_way.contains(s)) continue;
                if (!refused_too && _walk_refused(s)) continue;
                if (!BotHouse::aim_hit(read, _eye_at(s), c, _reach())) continue;
                const double d = glm::distance(BotHouse::floor_point(s), p->position_d());
                if (d < best_d) {
                    best_d = d;
                    best = s;
                }
            }
    return best;
}

// ---------------------------------------------------------------- the quarry

GridCell BotBuilder::_quarry_col(int k) const {
    const QuarryRecord& q = *_quarry;
    return {q.start.face, q.start.i + q.di * k, q.start.j + q.dj * k, q.start.y - k};
}

bool BotBuilder::_stair_footing(const GridCell& c) const {
    if (!_quarry) return false;
    for (int k = 0; k <= _quarry->step + 1; ++k) {
        const GridCell col = _quarry_col(k);
        if (c == GridCell{col.face, col.i, col.j, col.y - 1}) return true;
    }
    return false;
}

bool BotBuilder::_home_dig(const GridCell& c) const {
    return std::find(_home.dig.begin(), _home.dig.end(), c) != _home.dig.end() ||
           std::find(_scaffold.begin(), _scaffold.end(), c) != _scaffold.end();
}

bool BotBuilder::_quarry_new(bool deep) {
    if (_site == NO_CELL) return false;
    const HouseBlueprint bp = BotPlans::blueprint(_b.options().role);
    const int ci = _site.i + bp.w / 2, cj = _site.j + bp.d / 2;
    const int cols = deep ? QuarryRecord::DEEP : QuarryRecord::SHALLOW;
    struct Cand {
        int i, j, di, dj;
    };
    std::vector<Cand> cands;
    for (int r : QUARRY_R)
        for (const auto& d : QUARRY_DIRS)
            for (int off : QUARRY_SIDE) cands.push_back({ci + d[0] * r - d[1] * off, cj + d[1] * r + d[0] * off, d[0], d[1]});
    // The house's own columns and their border are never quarried.
    std::set<std::pair<int, int>> own;
    for (const auto& [a, b] : BotPlans::ground_cells(_b.options().role))
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 1; ++z) own.insert({_site.i + a + x, _site.j + b + z});
    const int from = _quarry ? _quarry->n : 0;
    World* w = _b.world();
    for (size_t t = 0; t < cands.size(); ++t) {
        const size_t idx = (size_t(from) + t) % cands.size();
        const Cand& c = cands[idx];
        if (_quarry_used.contains({c.i, c.j})) continue;
        bool bad = false;
        for (int kk = 0; kk <= std::min(cols, 24) + 1 && !bad; ++kk) {
            const int i = c.i + c.di * kk, j = c.j + c.dj * kk;
            // A stair into a guard's ground is one the walks down it are refused on.
            const GridCell top{_site.face, i, j, _site.y};
            if (own.contains({i, j}) || _protected(top) || _walk_refused(top)) bad = true;
            else if (w && !w->may_touch(BotGround::cell_centre({_site.face, i, j, _site.y}))) bad = true;
        }
        if (bad) continue;
        const GridCell s = _b.path_finder().stand_cell(BotGround::cell_centre({_site.face, c.i, c.j, _site.y}));
        if (s == NO_CELL || _water_near({s.face, s.i, s.j, s.y - 1})) continue;
        // The stand looked for under the column can be the floor of a pit
        // there: a stair begun down in it leads on down from a floor no walk
        // leads out of. The bot walked and hopped down to it, and when the
        // stair met water it was shut in with every next stair of the same
        // pit, one after another. Only a start below the site's layer is
        // looked at: ground ringed by water is no pit for a quarry.
        if (s.y < _site.y && !_pit_floor(s, nullptr).open) continue;
        // The server breaks nothing in the landing square's column nor on
        // another's claim. A stair whose top is clear of them can still reach
        // under them far down (the column narrows toward the core), and would
        // end there after a long swing at rock it may not break: every column
        // it will cut is looked at, down to the lowest layer.
        bool refused = false;
        for (int kk = 1; kk <= cols && s.y - kk >= LOWEST_STEP && !refused; ++kk)
            for (int dy = 0; dy <= 2 && !refused; ++dy)
                refused = _digs_refused({s.face, s.i + c.di * kk, s.j + c.dj * kk, s.y - kk + dy});
        if (refused) continue;
        _quarry_used.insert({c.i, c.j});
        QuarryRecord q;
        q.start = s;
        q.di = c.di;
        q.dj = c.dj;
        q.max = cols;
        q.n = int(idx) + 1;
        _quarry = q;
        _save_home();
        return true;
    }
    return false;
}

OreRules::Work BotBuilder::_ore_work() const {
    return {.role = _b.options().role,
            .role_job = _b.job == "role",
            .rocket_busy = _b.rocket_busy(),
            .ore_hunt = _b.fitout().ore_hunt(),
            .metal_wanted = _b.fitout().metal_wanted(),
            .metal_errand = _b.now() < _b.fitout().metal_errand_until()};
}

bool BotBuilder::_wants_ore() const { return OreRules::wants_ore(_ore_work()); }

bool BotBuilder::_stone_enough() {
    const OreRules::Work work = _ore_work();
    // An ore hunt digs on until it has its metal, whatever the cobble.
    if (work.ore_hunt) return false;
    const int cobble = _b.crafter().count(Vox::COBBLE);
    if (_stone_want > 0) {
        if (cobble < _stone_want) return false;
        _stone_want = 0;
    }
    // A miner's quarry, and an explorer's while its rocket is under way, are dug for ore.
    if (OreRules::wants_ore(work)) return false;
    return cobble >= _plan_stone_wanted();
}

int BotBuilder::_plan_stone_wanted() const {
    const std::map<int, int> need = _need_counts(_missing());
    const auto of = [&need](int block) { return need.contains(block) ? need.at(block) : 0; };
    const bool furnace_to_make = _prop_by_tag("furnace") && !_furnace() && _b.crafter().count(Vox::FURNACE) <= 0;
    const Player* p = _b.player();
    const int carry = _b.crafter().count(Vox::COBBLE) + (p ? p->inv.bag_room(Vox::COBBLE) : 0);
    return OreRules::stone_wanted(of(Vox::COBBLE), of(Vox::STONE_BRICK), furnace_to_make, carry);
}

bool BotBuilder::_stone_trip_open() const {
    Player* p = _b.player();
    // What the stair is dug for: a wish for stone, else the plan's (a wish
    // once met is cleared and the stair digs on for the plan).
    if (!p || !_quarry || _quarry->done) return false;
    if (_b.crafter().count(Vox::COBBLE) >= std::max(_stone_want, _plan_stone_wanted())) return false;
    const glm::dvec3 me = p->position_d();
    return glm::distance(me, BotGround::cell_centre(_quarry_col(_quarry->step))) < glm::distance(me, _home_center());
}

void BotBuilder::_leave_pit() {
    if (_site != NO_CELL) _b.walker().go_to(_home_center(), "", 3.0);
    else if (_quarry) _b.walker().go_to(BotGround::cell_centre(_quarry->start), "", 1.5);
    else _b.next();
}

std::vector<int> BotBuilder::_ores_sought() const {
    if (_wants_ore()) return {Vox::IRON_ORE, Vox::COPPER_ORE, Vox::GOLD_ORE};
    std::vector<int> out;
    // The tunnel's rock is cobble for the house as well: a detour for the
    // jackhammer's ore costs little more than the turn to it.
    const PickRules::Stock s = _pick_stock();
    if (s.has_pick || !_long_dig()) return out;
    for (int ore : {int(Vox::IRON_ORE), int(Vox::COPPER_ORE)})
        if (PickRules::ore_short(s, ItemId(ore))) out.push_back(ore);
    return out;
}

std::vector<GridCell> BotBuilder::_ore_tunnel(const GridCell& cur, const std::vector<int>& ores) {
    std::vector<GridCell> out;
    // A scanner shows ore farther into the rock.
    const int r = _b.crafter().count(ItemIds::SCANNER) > 0 ? ORE_SEEN_SCANNER : ORE_SEEN;
    const glm::dvec3 eye = _eye_at(cur);
    GridCell ore = NO_CELL;
    double best = 1e18;
    for (int dy = -r; dy <= r + 1; ++dy)
        for (int di = -r; di <= r; ++di)
            for (int dj = -r; dj <= r; ++dj) {
                const GridCell c{cur.face, cur.i + di, cur.j + dj, cur.y + dy};
                const int id = _b.ground().block_at(c);
                if (std::find(ores.begin(), ores.end(), id) == ores.end() || _dig_bad.contains(c)) continue;
                const double d = glm::distance(BotGround::cell_centre(c), eye);
                if (d > r + 0.6 || d > _reach() - 0.3) continue;
                if (d < best) {
                    best = d;
                    ore = c;
                }
            }
    if (ore == NO_CELL) return out;
    // Ore on another player's land or in a house zone is never dug, nor ore
    // the stair stands on: a step without its floor is two layers below the
    // next, and the way back up is gone.
    if (_protected(ore) || _stair_footing(ore) ||
        (_b.world() && !_b.world()->may_touch(BotGround::cell_centre(ore)))) {
        _dig_bad.insert(ore);
        return out;
    }
    const glm::dvec3 to = BotGround::cell_centre(ore);
    const double dist = glm::distance(eye, to);
    const int steps = int(dist / 0.15) + 1;
    for (int k = 0; k <= steps; ++k) {
        const glm::dvec3 pt = eye + (to - eye) * (double(k) / steps);
        const GridCell c = Geom::block_at(pt);
        if (c == ore) break;
        if (std::find(out.begin(), out.end(), c) != out.end() || !_b.ground().solid_at(c)) continue;
        if (_b.ground().block_at(c) == Vox::BEDROCK || _dig_bad.contains(c) || _protected(c) || _stair_footing(c) ||
            (_b.world() && !_b.world()->may_touch(BotGround::cell_centre(c)))) {
            _dig_bad.insert(ore);
            return {};
        }
        out.push_back(c);
        if (out.size() > 6) {
            _dig_bad.insert(ore);
            return {};
        }
    }
    out.push_back(ore);
    return out;
}

void BotBuilder::_quarry_step() {
    Player* p = _b.player();
    if (!p || !_quarry || _quarry->done) {
        _b.next();
        return;
    }
    QuarryRecord& q = *_quarry;
    const int k = q.step;
    if (k >= q.max || q.start.y - k - 1 < LOWEST_STEP) q.done = true;
    if (q.done || (_stone_enough() && _b.options().role != "miner")) {
        _stone_want = 0;
        _save_home();
        _leave_pit();
        return;
    }
    const auto give_up = [&] {
        _b.log("ОТЧЁТ: карьер дальше не копается - начну новый");
        q.done = true;
        _save_home();
        _leave_pit();
    };
    const GridCell cur = _quarry_col(k);
    // A wreck came down by the stair: its guard's ground takes the steps
    // that lie in it, and the walk down them is refused. Another stair is
    // begun outside it instead of resting by this one until the burn-down.
    if (_walk_refused(cur) || _walk_refused(_quarry_col(k + 1))) {
        _b.log("карьер упёрся в охрану челнока - начну новый");
        q.done = true;
        _save_home();
        _leave_pit();
        return;
    }
    // The last step's column is dug out before the stair goes on: a dig cut
    // short (the night, a meal, a request) or sand fallen in leaves rock
    // where the walk down ends, and the next column would be queued where no
    // stand reaches it. A cell it may not dig ends the quarry here. A meal
    // comes in bites and the ladder decides after each, so the dig-out is
    // itself cut short and begun again; a few times a step only: a dig that
    // ends with the rock still there (no tool for it, say) would otherwise
    // send the bot between the two states for ever. Rock still there after
    // the last of them ends the quarry as well: the walk down to a column of
    // rock has no cell to end on, and from the top of a long stair it gave
    // out a few steps short, took the way back up and down again, for as
    // long as the stair was worked.
    if (q.redug != k) {
        q.redug = k;
        q.redigs = 0;
    }
    if (k > 0) {
        std::vector<GridCell> rock;
        for (int dy : {2, 1, 0}) {
            const GridCell c{cur.face, cur.i, cur.j, cur.y + dy};
            if (!_b.ground().solid_at(c)) continue;
            const bool foreign = _protected(c) && !_home_dig(c);
            if (_dig_bad.contains(c) || _b.ground().block_at(c) == Vox::BEDROCK || foreign) {
                give_up();
                return;
            }
            rock.push_back(c);
        }
        if (!rock.empty() && q.redigs >= QuarryRecord::REDIGS) {
            give_up();
            return;
        }
        if (!rock.empty()) {
            ++q.redigs;
            _start_dig(std::move(rock), "quarry");
            return;
        }
    }
    if (k > 0 && glm::distance(p->position_d(), BotGround::cell_centre(cur)) > 3.5 && !q.walked) {
        q.walked = true;
        _b.walker().go_to(BotGround::cell_centre(cur), "quarry", 1.2);
        return;
    }
    q.walked = false;
    // The jackhammer's ingots came to hand while the stair was dug: the
    // rest of it is cut with the tool, made at the house (the trip is taken
    // up again from there).
    if (_pick_calls_home()) {
        _b.log("слитки для отбойного молотка готовы - схожу за ним к дому");
        _leave_pit();
        return;
    }
    for (const GridCell& c : q.cells)
        if (_b.ground().solid_at(c) && _dig_bad.contains(c)) {
            give_up();
            return;
        }
    if (q.ores_k < ORE_DETOURS) {
        std::vector<GridCell> tunnel = _ore_tunnel(cur, _ores_sought());
        if (!tunnel.empty()) {
            ++q.ores_k;
            _start_dig(std::move(tunnel), "quarry");
            return;
        }
    }
    q.ores_k = 0;
    const GridCell nxt = _quarry_col(k + 1);
    // No floor under the next step (a cave or a pool the stair broke into):
    // dug out, it is a drop into the hollow, and from down there the step
    // above it was out of reach. The stair ends on the last step with a floor.
    if (!_b.ground().solid_at({nxt.face, nxt.i, nxt.j, nxt.y - 1})) {
        give_up();
        return;
    }
    std::vector<GridCell> cells;
    for (int y = nxt.y + 3, n = 0; n < 4 && _b.ground().block_at({nxt.face, nxt.i, nxt.j, y}) == Vox::SAND; ++y, ++n)
        cells.insert(cells.begin(), GridCell{nxt.face, nxt.i, nxt.j, y});
    for (int dy : {2, 1, 0}) cells.push_back({nxt.face, nxt.i, nxt.j, nxt.y + dy});
    // Rock the server will not let go of ends the stair here, before any swing at it.
    for (const GridCell& c : cells)
        if (_digs_refused(c)) {
            give_up();
            return;
        }
    for (const GridCell& c : cells)
        if (_protected(c) && !_home_dig(c)) {
            _b.log("карьер упёрся в чужой дом - начну новый");
            q.done = true;
            _save_home();
            _leave_pit();
            return;
        }
    q.cells = cells;
    q.step = k + 1;
    _start_dig(std::move(cells), "quarry");
}

// ---------------------------------------------------------------- sand

bool BotBuilder::_get_sand(int n) {
    if (_b.crafter().tool_for(Vox::SAND) < 0) {
        if (!_make_tool("dirt")) {
            _b.log_once("nosandtool", "ОТЧЁТ: нечем копать песок (нужна лопата)", 600.0);
            return false;
        }
        if (_b.crafter().tool_for(Vox::SAND) < 0) return true;
    }
    if (_no_sand > SAND_SEARCHES) {
        if (_b.now() < _sand_again_at) {
            _b.log_once("nosand", "ОТЧЁТ: песка рядом нет - окна пока без стекла", 900.0);
            return false;
        }
        // Another round, farther out, with another bot's sand looked at first.
        _no_sand = 1;
    }
    _sand_want = n;
    // After a search of its own came up empty, sand another bot found is
    // worth the walk.
    if (_no_sand >= 1)
        if (const auto spot = _shared_sand()) {
            const glm::dvec3 me = _b.player()->position_d();
            _b.log(engine::strf("иду за песком туда, где его нашли другие (%.0f м)", glm::distance(*spot, me)));
            _b.walker().go_to(*spot, "sand", 6.0);
            return true;
        }
    _b.enter("sand");
    return true;
}

std::optional<glm::dvec3> BotBuilder::_shared_sand() const {
    if (!_b.online() || !_b.player()) return std::nullopt;
    return _b.board().chest_of(_b.options().bot_name, _b.server_key(), _b.planet_index(), "sand",
                               _b.player()->position_d(), SHARED_SAND_FAR, SHARED_SAND_NEAR);
}

void BotBuilder::_sand_begin() {
    _sand_rows = -BotScan::SAND_R;
    _sand_found.clear();
    _sand_base = _b.ground().stand_now();
}

void BotBuilder::_do_sand(double delta) {
    _b.body().key(engine::Key::W, false);
    _b.body().pitch_to(-0.2, delta);
    if (_sand_base == NO_CELL) {
        _b.enter("walk");
        return;
    }
    if (_sand_rows > BotScan::SAND_R) {
        _pick_sand();
        return;
    }
    BotScan::sand_rows(_reader(), _sand_base, _sand_rows, BotScan::SAND_ROWS, _sand_found);
    _sand_rows += BotScan::SAND_ROWS;
}

void BotBuilder::_pick_sand() {
    Player* p = _b.player();
    World* w = _b.world();
    if (!p || !w) return;
    if (_sand_found.empty()) {
        _b.log("песка рядом нет - иду искать дальше");
        _sand_missed();
        return;
    }
    const glm::dvec3 me = p->position_d();
    std::stable_sort(_sand_found.begin(), _sand_found.end(), [&me](const GridCell& a, const GridCell& b) {
        return glm::distance(BotGround::cell_centre(a), me) < glm::distance(BotGround::cell_centre(b), me);
    });
    std::vector<GridCell> take;
    for (const GridCell& c : _sand_found) {
        if (int(take.size()) >= _sand_want + 1) break;
        // Sand in a guard's ground waits for the burn-down: the walk to it
        // is refused, and the next look would pick the same sand again.
        if (!w->may_touch(BotGround::cell_centre(c)) || _protected(c) || _walk_refused(c)) continue;
        take.push_back(c);
    }
    if (take.empty()) {
        _sand_missed();
        return;
    }
    _no_sand = 0;
    _sand_far = 0;
    _sand_spot = BotGround::cell_centre(take.front());
    _dig_q = take;
    _dig_after.clear();
    _b.walker().go_to(_sand_spot, "dig", 3.5);
}

void BotBuilder::_sand_missed() {
    if (++_no_sand > SAND_SEARCHES) _sand_again_at = _b.now() + SAND_PAUSE;
    // The panes' early sand is no reason to leave the walls for a walk
    // round the country: after its one empty search the end's errand looks.
    if (_b.job == "home" && has_site()) {
        const std::vector<GridCell> missing = _missing();
        if (!missing.empty() && !_windows_left(missing) && !_panes_late(missing)) {
            _b.enter("walk");
            return;
        }
    }
    // The next search is made where the walk out ends: a stroll that ended
    // in the next decision took the bot home first, and every search was
    // made from beside the house, over the ground the last one had seen.
    // A stand in a guard's or a radiation zone is passed over.
    _b.walker().go_to(_search_stand(_sand_far, "sand"), "sand", SAND_STAND_NEAR);
}

glm::dvec3 BotBuilder::_search_stand(int& far, const std::string& after) const {
    const glm::dvec3 centre = has_site() ? _home_center() : _b.player()->position_d();
    glm::dvec3 stand = BotScan::sand_stand(centre, ++far);
    for (int k = 0; k < SAND_STANDS_PASSED && !_b.walk_barred(stand, after).empty(); ++k)
        stand = BotScan::sand_stand(centre, ++far);
    return stand;
}
