// Arrival on another planet: the bot forgets the old planet's house and
// marks, clears away from the rocket (its pilot's land) on a bearing of its
// own, and a bot whose server home is still on the old planet sets down the
// bed it carried as a camp near the rocket, so that it wakes in the colony.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_house.h"
#include "bot/role_rules.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "planet/geom.h"
#include "player/player.h"
#include "sky/ship.h"
#include "world/world.h"

namespace {

struct Offset {
    int x, y;
    double len;
};

// The camp offsets, nearest first; equal lengths keep the scan order.
const std::vector<Offset>& camp_offsets() {
    // Built once, on the first call, so the 11 by 11 scan and the sort are not repeated for each
    // camp search.
    static const std::vector<Offset> list = [] {
        std::vector<Offset> out;
        for (int x = -5; x <= 5; ++x)
            for (int y = -5; y <= 5; ++y) {
                const double len = std::hypot(double(x), double(y));
                // Lengths count in cells. The ring leaves out the bot's own column and its eight
                // neighbours, since (1, 1) is only 1.41 long, and drops the corners of the square:
                // (3, 4) is exactly 5 and stays, (4, 4) is 5.66 and goes.
                if (len >= 2.0 && len <= 5.0) out.push_back({x, y, len});
            }
        std::stable_sort(out.begin(), out.end(), [](const Offset& a, const Offset& b) { return a.len < b.len; });
        return out;
    }();
    return list;
}

}  // namespace

void Bot::_new_planet() {
    log(engine::strf("я на планете %s - начинаю здесь с нуля", _world ? _world->planet_name().c_str() : "?"));
    // _colony_center falls back on home_centre, so a centre kept from the old planet would be
    // measured against positions on this one.
    home_centre.reset();
    _shelters.clear();
    _work.clear();
    _trip.reset();
    _crate = {};
    _greet_peer = -1;
    _wants.clear();
    // The places food was seen lie on the planet left behind.
    _food_seen = FoodSeen();
    _fitout.new_planet();
    _survey_fails = 0;
    _spread_n = 0;
    job = "home";
    // A GridCell is built from face, i, j and y with no planet in it, so cells barred on the old
    // planet would bar unrelated ground here.
    _pathf->blocked.clear();
    _pathf->shut.clear();
}

// The point the colony distances are measured from, by preference: an explorer's own ship, the
// rocket the board gives for this bot, the house centre, then the bot itself. In the last case the
// distance is 0, which _colony_spread takes as inside the claim and _camp_step as too close,
// unless the bot is an explorer.
glm::dvec3 Bot::_colony_center() {
    if (_o.role == "explorer")
        if (Ship* s = _my_ship()) return s->pos();
    const glm::dvec3 me = _p ? _p->position_d() : glm::dvec3(0.0);
    if (const auto r = _board->rocket_of(_o.bot_name, server_key(), planet_index(), me, 3000.0); r && r->ship)
        return *r->ship;
    if (home_centre) return *home_centre;
    return me;
}

// Returns true when it has sent the bot walking, false when there is nothing to clear away from or
// it has given up. An explorer never counts as inside the claim, so it moves only once
// _survey_fails is above 0.
bool Bot::_colony_spread() {
    if (!in_colony() || _survey_fails > 10) return false;
    const glm::dvec3 c = _colony_center();
    const glm::dvec3 me = _p->position_d();
    const bool in_claim = _o.role != "explorer" && glm::distance(me, c) < 30.0;
    if (!in_claim && _survey_fails == 0) return false;
    // Three calls in a row keep the same goal; the fourth counts as a failure and moves the goal,
    // so a spot that cannot be reached is not walked to for ever.
    if (++_spread_n >= 4) {
        _spread_n = 0;
        ++_survey_fails;
    }
    // Each failure adds 10 to the distance and 0.7 radians to the bearing. A builder whose name
    // hashes to 90 degrees starts at 36 and 1.57 rad, and after one failure tries 46 and 2.27 rad.
    // The name keeps a bot's first bearing the same each time and spreads different bots round the
    // rocket.
    const double dist = (_o.role == "explorer" ? 14.0 : 36.0) + 10.0 * _survey_fails;
    const double bearing =
        double(RoleRules::name_hash(_o.bot_name) % 360u) * std::numbers::pi / 180.0 + 0.7 * _survey_fails;
    const glm::dvec3 goal = RoleRules::edge(c, bearing, dist);
    // Being near the goal is not enough: 8 short of a goal at 36 is still 28 from the centre,
    // inside the claim's 30.
    if (glm::distance(me, goal) <= 8.0 && !in_claim) {
        _spread_n = 0;
        return false;
    }
    if (in_claim) log_once("claim", "у ракеты строить нельзя (это её участок) - отхожу дальше", 120.0);
    _walker.go_to(goal, "", 5.0);
    return true;
}

bool Bot::_bed_elsewhere() const { return online() && _links.net->home_planet != planet_index(); }

// Reads the mark _place_camp_bed left behind: it stays true when the bed was still in the bag
// after the attempt.
bool Bot::_camp_failed() const { return _camp_pending; }

// One attempt per call, judged at the start of the next. A refused cell is barred and a 10 second
// wait begins, which also ends that call at the _camp_next check. After three counted failures a
// fourth refusal leaves _camp_pending set, and this step then keeps returning false.
bool Bot::_camp_step() {
    if (!in_colony() || !_bed_elsewhere() || _crafter.count(ItemIds::BED) <= 0) return false;
    if (_camp_failed()) {
        if (_camp_fails >= 3) return false;
        ++_camp_fails;
        _camp_pending = false;
        _camp_bad.insert(_camp_last);
        _camp_next = _now + 10.0;
    }
    if (_o.role != "explorer" && glm::distance(_p->position_d(), _colony_center()) < 28.0) return false;
    if (_now < _camp_next) return false;
    const GridCell cell = _camp_cell();
    // Finding no spot is not counted as a failure; the bot may have moved to better ground 15
    // seconds later.
    if (cell == BotPath::NO_CELL) {
        _camp_next = _now + 15.0;
        return false;
    }
    // Remembered before the attempt, so that the next call knows which cell to bar.
    _camp_last = cell;
    log("ставлю кровать у ракеты - просыпаться теперь буду здесь");
    _place_camp_bed(cell);
    enter("rest");
    return true;
}

// Takes the first offset that passes each check, so the camp is the nearest one to where the bot
// stands. Every column is tried at the bot's own height, then one lower, then one higher.
GridCell Bot::_camp_cell() {
    const GridCell st = _ground.stand_now();
    if (st == BotPath::NO_CELL || !_world) return BotPath::NO_CELL;
    std::vector<const Ship*> ships;
    for (engine::Node* n : _world->children())
        if (const auto* s = dynamic_cast<const Ship*>(n)) ships.push_back(s);
    for (const Offset& o : camp_offsets())
        for (int dy : {0, -1, 1}) {
            const GridCell c{st.face, st.i + o.x, st.j + o.y, st.y + dy};
            if (_camp_bad.count(c) || !BotHouse::stand(*_pathf, c)) continue;
            bool flat = true;
            // All four side neighbours must be standable at the same height, so the bed gets level
            // ground round it and not a ledge or a slope.
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                flat = flat && BotHouse::stand(*_pathf, GridCell{c.face, c.i + di, c.j + dj, c.y});
            if (!flat) continue;
            const glm::dvec3 ctr = BotGround::cell_centre(c);
            if (!_world->may_touch(ctr) || _in_town_pos(ctr)) continue;
            // Any ship counts here, not only the bot's own. This matters most for an explorer, who
            // skips the distance check in _camp_step and may stand right beside one.
            const bool by_ship = std::any_of(ships.begin(), ships.end(),
                                             [&](const Ship* s) { return glm::distance(s->pos(), ctr) < 6.0; });
            if (by_ship) continue;
            return c;
        }
    return BotPath::NO_CELL;
}

void Bot::_place_camp_bed(const GridCell& cell) {
    // Set with the hero's own placing, as a player sets a bed; a bed still
    // in the bag afterwards means it was refused.
    const int before = _crafter.count(ItemIds::BED);
    // Set before the early returns, so that failing to hold the bed or to find an aim counts as a
    // refusal too.
    _camp_pending = true;
    if (!_crafter.hold(ItemIds::BED)) return;
    const auto read = [this](int f, int i, int j, int y) { return _world->get_block_ijy(f, i, j, y); };
    const GridCell floor{cell.face, cell.i, cell.j, cell.y};
    const auto dir = BotHouse::aim_place(read, _p->camera_position(), floor, 6.0);
    if (!dir) return;
    // The order matters: the view is turned first, then the target is refreshed from it, and only
    // then is the block placed.
    _body.snap(*dir);
    _p->update_target();
    _p->place_block();
    _camp_pending = _crafter.count(ItemIds::BED) >= before;
}

namespace {

// Water cells among a column and the four columns `step` away in i and j,
// in the given layers relative to the cell.
int water_around(const BotPath& cells, const GridCell& c, int step, std::initializer_list<int> layers) {
    int n = 0;
    // Five columns are read, so two layers give at most 10 and three give at most 15.
    for (const auto& [di, dj] : {std::pair{0, 0}, {step, 0}, {-step, 0}, {0, step}, {0, -step}})
        for (int dy : layers) n += cells.is_water(GridCell{c.face, c.i + di, c.j + dj, c.y + dy});
    return n;
}

}  // namespace

// Tries twelve directions, 30 degrees apart and 30 away, and prefers high ground with no water
// near. Each water cell costs as much as 6 of height: a cell at height 20 with two water cells
// scores about 8 and loses to a dry one at 10. The zero vector comes back when there is no player
// or no standable cell.
glm::dvec3 Bot::_dry_goal() {
    if (!_p) return glm::dvec3(0.0);
    const glm::dvec3 up = _body.up();
    const glm::dvec3 t = RoleRules::tangent(up);
    double best_score = -1e18;
    glm::dvec3 best(0.0);
    for (int k = 0; k < 12; ++k) {
        const glm::dvec3 p = _p->position_d() + RoleRules::turned(t, up, k * std::numbers::pi / 6.0) * 30.0;
        const GridCell c = _pathf->stand_cell(p);
        if (c == BotPath::NO_CELL) continue;
        const double score = c.y + _rng.randf() * 0.5 - 6.0 * water_around(*_pathf, c, 3, {-1, -2});
        if (score > best_score) {
            best_score = score;
            best = BotGround::cell_centre(c);
        }
    }
    return best;
}

// The same ring of twelve as _dry_goal, but 40 away and with water adding to the score. Height is
// ignored and cells with any radiation dose are skipped. With no water in sight the random part
// alone picks the direction; the zero vector again means no goal.
glm::dvec3 Bot::shore_goal() {
    if (!_p) return glm::dvec3(0.0);
    const glm::dvec3 up = _body.up();
    const glm::dvec3 t = RoleRules::tangent(up);
    double best_score = -1e18;
    glm::dvec3 best(0.0);
    for (int k = 0; k < 12; ++k) {
        const glm::dvec3 p = _p->position_d() + RoleRules::turned(t, up, k * std::numbers::pi / 6.0) * 40.0;
        const GridCell c = _pathf->stand_cell(p);
        if (c == BotPath::NO_CELL || _rad_dose(BotGround::cell_centre(c)) > 0.0) continue;
        const double score = _rng.randf() + 3.0 * water_around(*_pathf, c, 4, {-1, -2, 0});
        if (score > best_score) {
            best_score = score;
            best = BotGround::cell_centre(c);
        }
    }
    return best;
}
