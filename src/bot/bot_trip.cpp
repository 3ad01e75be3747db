// Colony trips: the explorer flies its rocket from the home planet to the
// colony with the crew standing inside. The pilot (state "board") walks up
// the ramp and the ladder, sits, waits for the crew, sets the course and
// launches; a crew member (state "ride") answers a seated pilot's call,
// stands on the lower deck through the flight and walks out after the
// landing. Both drive the ship only with the hero's keys, and meet only
// through the ship and the shared records.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/walkway_plan.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "items/items.h"
#include "net/net.h"
#include "planet/geom.h"
#include "player/player.h"
#include "sky/ship.h"
#include "sky/solar_system.h"
#include "world/world.h"

namespace {

using F = ShipFrame;

// One stop of a walk in the ship's own axes, with the floor height in y. Arrival is judged on x
// and z alone, so y does not decide it. An empty action means "go on to the next point"; any other
// word tells the step function what to do on arrival.
struct RoutePoint {
    glm::dvec3 p;
    const char* action;
};

// The order is a contract with _do_board(), which jumps to points by number: on the way in, 3 is
// the foot of the ladder and 4 the seat, and 0 to 2 have no action. A point added or removed here
// means changing those numbers too. Any leg other than "in" gets the way out.
std::vector<RoutePoint> board_route(const std::string& leg, const CrewRules::Ramp& r) {
    if (leg == "in")
        return {{{0.0, F::DECK1, r.end_z + 1.0}, ""},
                {{0.0, F::DECK1, F::R_OUT + 1.6}, ""},
                {{0.0, F::DECK1, F::R_OUT - 0.2}, ""},
                {{0.0, F::DECK1, -0.75}, "climb"},
                {{0.75, F::DECK2, 0.0}, "sit"}};
    return {{{0.95, F::DECK2, -0.9}, ""},
            {{0.0, F::DECK2, -1.05}, "drop"},
            {{0.0, F::DECK1, 0.2}, ""},
            {{0.0, F::DECK1, F::R_OUT - 0.2}, ""},
            {{0.0, F::DECK1, r.end_z + 1.2}, "done"}};
}

// As with the pilot's route, _do_ride() relies on the numbering: point 3 of the way in is the
// rider's own spot, and a rider already inside is sent straight to it.
std::vector<RoutePoint> ride_route(const std::string& leg, const CrewRules::Ramp& r, const glm::dvec3& spot) {
    if (leg == "in")
        return {{{0.0, F::DECK1, r.end_z + 1.0}, ""},
                {{0.0, F::DECK1, F::R_OUT + 1.6}, ""},
                {{0.0, F::DECK1, F::R_OUT - 0.2}, ""},
                {spot, "wait"}};
    return {{{0.0, F::DECK1, F::R_OUT - 0.2}, ""}, {{0.0, F::DECK1, r.end_z + 1.2}, "done"}};
}

// Distance across the deck, with height left out, so a bot on a slope or a step still counts as
// having reached a point.
double flat_dist(const glm::dvec3& a, const glm::dvec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Both signs are needed: a ship that is idle but not landed, or landed but in another phase,
// counts as flying for pilot and rider alike.
bool standing(const Ship& s) { return s.phase == Ship::PHASE_IDLE && s.landed; }

// The server reads a standing ship that its driver's client moved a little
// (a rider stepping aboard pushes it) as flying until it stands still again,
// which is a push or two. A real take-off stays off the stand far longer.
constexpr double FLIGHT_SURE = 2.0;

}  // namespace

// ---------------------------------------------------------------- ship questions

bool Bot::in_colony() const { return online() && _world && planet_index() != CrewRules::HOME_PLANET; }

// Looks the colony up by name in the planet table; the ship system passed in is not consulted. The
// result is compared with the system's target_index(), so both must number the planets alike. -1
// means that no planet has the name, and the pilot then gives up the trip.
int Bot::colony_index(const SolarSystem&) {
    for (size_t i = 0; i < std::size(PlanetTable::PLANETS); ++i)
        if (PlanetTable::PLANETS[i].name == CrewRules::COLONY_NAME) return int(i);
    return -1;
}

// A ship is the bot's own if it carries the bot's account or stands within 4 of the pad. Offline
// the account is 0, which matches no owner here, so only the pad counts. The first match among the
// world's children wins, not the nearest one.
Ship* Bot::_my_ship() const {
    if (!_world) return nullptr;
    const auto pad = _pad_pos();
    const int64_t acc = online() ? _links.net->account : 0;
    for (engine::Node* n : _world->children()) {
        auto* s = dynamic_cast<Ship*>(n);
        if (!s || s->is_queued_for_deletion()) continue;
        if ((acc != 0 && s->owner_acc == acc) || (pad && glm::distance(s->pos(), *pad) <= 4.0)) return s;
    }
    return nullptr;
}

// Finds the ship node for a position taken from a shared record. The search starts from a best
// distance of 8, so a ship 8 or more away is not returned, and null means that none is close
// enough.
Ship* Bot::_ship_near(const glm::dvec3& pos) const {
    if (!_world) return nullptr;
    Ship* best = nullptr;
    double best_d = 8.0;
    for (engine::Node* n : _world->children())
        if (auto* s = dynamic_cast<Ship*>(n); s && !s->is_queued_for_deletion()) {
            const double d = glm::distance(s->pos(), pos);
            if (d < best_d) {
                best_d = d;
                best = s;
            }
        }
    return best;
}

// The first number is the crew aboard, the second the whole crew, both counted only from records
// no older than RECORD_AGE.
std::pair<int, int> Bot::_crew_status() {
    const CrewRules::Count c =
        CrewRules::count(_board->fresh(_o.bot_name, server_key(), planet_index(), CrewRules::RECORD_AGE));
    return {c.aboard, c.crew};
}

// For the pilot this begins with the leg "crew", while the rocket still stands: from then until he
// leaves the seat he counts as in flight. A rider counts only while the ship is really off its
// stand, and without the FLIGHT_SURE delay, so a short push shows here at once.
bool Bot::_in_flight() const {
    if (state == "board" && _board_rec) {
        const std::string& l = _board_rec->leg;
        return l == "crew" || l == "aim" || l == "fly" || l == "landed";
    }
    if (state == "ride" && _ride && _ride->leg == "wait") {
        const auto* s = dynamic_cast<const Ship*>(_ride->ship.get());
        return s && !standing(*s);
    }
    return false;
}

// A rider never has in_ship to show for it, as he stands on the deck, so his leg "wait" serves as
// the sign.
bool Bot::_aboard() const {
    if (_p && _p->in_ship) return true;
    return state == "ride" && _ride && _ride->leg == "wait";
}

// The transpose stands in for the inverse, which holds only while the ship's basis is a pure
// rotation; a scaled basis would break this and the round trip with _from_ship().
glm::dvec3 Bot::_to_ship(const Ship& ship, const glm::dvec3& world_pos) const {
    return glm::transpose(ship.basis_d()) * (world_pos - ship.pos());
}

glm::dvec3 Bot::_from_ship(const Ship& ship, const glm::dvec3& local) const {
    return ship.pos() + ship.basis_d() * local;
}

// Measures the ground from a point 6 up in front of the ramp. Positions are counted from the
// planet's centre, so the ground's height in ship terms is a difference of radii: with the ship at
// 1000 and the ground at 998, low is -2. A negative radius means no ground was found, and the ramp
// then takes its default shape.
CrewRules::Ramp Bot::_ramp_of(const Ship& ship) const {
    if (_world) {
        const glm::dvec3 probe = _from_ship(ship, {0.0, 6.0, F::R_OUT + 3.5});
        const double r = _world->ground_radius_below(probe);
        if (r >= 0.0) {
            const double low = r - glm::length(ship.pos());
            return CrewRules::ramp(&low);
        }
    }
    return CrewRules::ramp(nullptr);
}

// True when the ramp's surface is more than 1.4 above the feet and the bot is within 1 of its
// middle line. With the feet at 0, a surface at 1.5 means the bot is below the ramp, and one at
// 1.2 means it is stepping onto it. Both walks answer by going back to point 0.
bool Bot::_under_ramp(const Ship& ship) const {
    const glm::dvec3 l = _to_ship(ship, _p->position_d());
    return std::abs(l.x) < 1.0 && _ramp_of(ship).y_at(l.z) > l.y - F::FEET + 1.4;
}

// Press and release fall in the same call, so the key is never left held for the next frame.
void Bot::_tap(engine::Key k) {
    _body.key(k, true);
    _body.key(k, false);
}

// ---------------------------------------------------------------- preparations

bool Bot::_fill_up() {
    if (_p->hunger() >= 16.0) return false;
    for (ItemId f : {ItemIds::COOKED_POTATO, ItemIds::APPLE, ItemIds::POTATO, ItemIds::MUSHROOM}) {
        if (_crafter.count(f) <= 0 || !_crafter.hold(f)) continue;
        _body.pitch_to(0.6, 1.0);
        _p->place_block();
        enter("rest");
        return true;
    }
    return false;
}

// True means the crafting is still under way and the caller must come back later. Each call that
// gets past the check uses up one of four tries, finished or not, so a bed that cannot be made
// delays the trip but does not stop it.
bool Bot::_spare_bed() {
    if (_crafter.count(ItemIds::BED) > 0 || _bed_tries >= 4) return false;
    ++_bed_tries;
    const int r = _crafter.craft_item(ItemIds::BED);
    if (r == 0) {
        log("сделал кровать в дорогу - поставлю её первой на новом месте");
        return false;
    }
    return r == 1;
}

// Eats on the move, without a change of state, unlike _fill_up(), which goes to "rest". The timer
// keeps running down while the bot is full, so it eats as soon as hunger() falls below 14. After a
// meal it waits 6 seconds, and 10 if no food was at hand.
void Bot::_snack(double delta) {
    _snack_t -= delta;
    if (_snack_t > 0.0 || _p->in_ship || _p->hunger() >= 14.0) return;
    for (ItemId f : {ItemIds::COOKED_POTATO, ItemIds::APPLE, ItemIds::POTATO, ItemIds::MUSHROOM}) {
        if (_crafter.count(f) <= 0 || !_crafter.hold(f)) continue;
        _body.pitch_to(0.6, 1.0);
        _p->place_block();
        _snack_t = 6.0;
        return;
    }
    _snack_t = 10.0;
}

// ---------------------------------------------------------------- the rocket and the walkway

bool Bot::_walkway_step() {
    BotBuilder& b = *_builder;
    // Raising or cutting the ground is building work: the house's plan
    // builder lays the walkway's plan, then the home plan is the plan again.
    if (_work == "walk") {
        if (b.build_step()) return true;
        _walkway_end();
        return false;
    }
    // The ground before the ramp is looked at once per process.
    if (_walk_done || !_rocket_ready || in_colony()) return false;
    const Ship* s = _my_ship();
    if (!s) return false;
    // Set before the plan is made, so ground that needs no work is not examined again. With no
    // ship found the flag stays clear and the next call tries once more.
    _walk_done = true;
    const std::optional<HousePlan> plan = _walkway_plan(*s);
    if (!plan) return false;
    log(engine::strf("трап висит над склоном - ровняю землю перед ракетой (%d блоков, срезать %d)",
                      int(plan->blocks.size()), int(plan->dig.size())));
    _work = "walk";
    b.use_plan(*plan);
    if (b.build_step()) return true;
    _walkway_end();
    return false;
}

// missing() and site() speak of the plan in use, so both are read before the home plan is put
// back; after use_plan() they would describe the house. The report gives the cells as offsets from
// the site, or as plain grid numbers when there is no site.
void Bot::_walkway_end() {
    BotBuilder& b = *_builder;
    // The builder also stops when it can get no more blocks for the cells
    // left: the walkway is done only when every one of them stands.
    const std::vector<GridCell> left = b.missing();
    const GridCell site = b.site() == BotPath::NO_CELL ? GridCell{} : b.site();
    _work.clear();
    b.use_plan(b.home());
    if (left.empty()) {
        log("дорожка к трапу готова");
        return;
    }
    std::string cells;
    for (const GridCell& c : left) cells += engine::strf(" %d,%d,%d", c.i - site.i, c.j - site.j, c.y - site.y);
    log(engine::strf("ОТЧЁТ: дорожка к трапу не готова - нет %d блоков (у дома%s)", int(left.size()), cells.c_str()));
}

// The three functions let the planner see the world: ship coordinates to grid cells, the block in
// a cell, and whether the home plan claims it. They hold the ship by reference and must not
// outlive this call.
std::optional<HousePlan> Bot::_walkway_plan(const Ship& ship) const {
    WalkwayPlan::Ground g;
    g.cell_at = [this, &ship](const glm::dvec3& local) { return Geom::block_at(_from_ship(ship, local)); };
    g.block = [this](const GridCell& c) { return _ground.block_at(c); };
    g.home_has = [this](const GridCell& c) { return _builder->home_has(c); };
    return WalkwayPlan::make(_ramp_of(ship), g);
}

// Tests a site before anything is built, always with the explorer's plan, whatever this bot's
// role. With no pad in the plan or no world to measure, there is nothing to object to and the
// answer is yes.
bool Bot::pad_ramp_ok(const GridCell& site) const {
    const HousePlan plan = BotPlans::world_plan("explorer", site);
    if (!plan.pad || !_world) return true;
    const World* w = _world;
    return WalkwayPlan::pad_ramp_ok(*plan.pad, [w](const glm::dvec3& p) { return w->ground_radius_below(p); });
}

// ---------------------------------------------------------------- the pilot

bool Bot::_board_step() {
    if (_o.role != "explorer" || !_rocket_ready || in_colony() || is_night() || _now < _board_next) return false;
    Ship* s = _my_ship();
    if (!s) return false;
    // Food and bed come before the record is made, so a true here leaves no half-begun trip: a
    // later call starts again from the checks above.
    if (_fill_up() || _spare_bed()) return true;
    _board_rec = Board{};
    _board_rec->leg = "in";
    log("ракета готова - сажусь и зову экипаж в колонию");
    _walker.go_to(_from_ship(*s, _ramp_of(*s).foot()), "board", 1.6);
    return true;
}

// The first two failures put the next try off by 120 seconds, the third and later ones by 1800.
// This destroys the Board record, so callers must return at once and not touch their reference to
// it.
void Bot::_board_fail(const std::string& why) {
    _body.release_all();
    ++_board_fails;
    _board_next = _now + (_board_fails >= 3 ? 1800.0 : 120.0);
    log(engine::strf("ОТЧЁТ: не вышло с ракетой (%s)", why.c_str()));
    Ship* s = _my_ship();
    // The pilot gets up only if the ship stands or is gone; in the air he keeps his seat.
    if (_p->in_ship && (!s || standing(*s))) _tap(engine::Key::R);
    _board_rec.reset();
    publish();
    next();
}

// Runs the legs in order: "in", "wait_seat", "crew", "aim", "fly", "landed", "out". Each leg up to
// "landed" handles its own frame and returns; the code at the end serves the two walks. b.t is the
// time in the current leg or walking step, so each change of either must set it to zero.
void Bot::_do_board(double delta) {
    Ship* s = _my_ship();
    if (!s || !_board_rec) {
        _board_rec.reset();
        _body.release_all();
        next();
        return;
    }
    Board& b = *_board_rec;
    b.t += delta;
    const bool seated = _p->in_ship;
    if ((b.leg == "crew" || b.leg == "aim" || b.leg == "fly") && !seated) return _board_fail("из кресла выкинуло");
    // The seat is taken some time after the key press and shows only as in_ship, hence a leg of
    // its own with a limit of 6 seconds.
    if (b.leg == "wait_seat") {
        if (seated) {
            log(engine::strf("ОТЧЁТ: сел в кресло пилота - жду экипаж (до %d мин)", int(CrewRules::CREW_WAIT / 60.0)));
            b.leg = "crew";
            b.chk = 0.0;
            b.t = 0.0;
            publish();
        } else if (b.t > 6.0) {
            _board_fail("кресло не пускает");
        }
        return;
    }
    if (b.leg == "crew") {
        const auto aim = [&b](int aboard) {
            b.leg = "aim";
            b.crew = aboard;
            b.t = 0.0;
            b.tab_t = 0.0;
            b.tabs = 0;
        };
        // A crash guard walking up to the ship shoots its pilot and crew
        // through the hull, and in a few bursts: the seated pilot died there
        // waiting out the crew's count. The take-off carries away whoever
        // stands aboard; the rest keep out of the guard's ground.
        if (_guard_coming() || _guard_hurts()) {
            const auto [a, n] = _crew_status();
            log(engine::strf("ОТЧЁТ: к ракете идёт охрана челнока - взлетаю сейчас (на борту %d из %d)", a, n));
            return aim(a);
        }
        b.chk -= delta;
        if (b.chk > 0.0) return;
        b.chk = 3.0;
        const auto [a, n] = _crew_status();
        log_once("crew_wait", engine::strf("жду экипаж: на борту %d из %d", a, n), 30.0);
        // b.t has run since the pilot sat down and is not reset by the 3-second checks, so it is
        // the full waiting time that the launch rule needs. SHORT differs from a full crew only in
        // the report.
        const CrewRules::Launch go = CrewRules::launch(a, n, b.t, is_night());
        if (go == CrewRules::Launch::WAIT) return;
        if (go == CrewRules::Launch::SHORT)
            log(engine::strf("ОТЧЁТ: экипаж не собрался за %d мин (на борту %d из %d) - лечу с теми, кто есть",
                              int(CrewRules::CREW_WAIT / 60.0), a, n));
        return aim(a);
    }
    if (b.leg == "aim") {
        SolarSystem* sys = s->system;
        _dest = sys ? colony_index(*sys) : -1;
        if (_dest < 0) return _board_fail(engine::strf("на табло нет планеты %s", CrewRules::COLONY_NAME));
        // TAB is pressed until the wanted planet is the target, at least 0.4 seconds apart so that
        // the change can show. The target is compared before the count, so a twelfth press that
        // works still counts; if it does not, the trip fails after about 5 seconds.
        if (sys->target_index() != _dest) {
            b.tab_t -= delta;
            if (b.tab_t > 0.0) return;
            if (b.tabs >= 12) return _board_fail(engine::strf("курс на %s не выставляется", CrewRules::COLONY_NAME));
            ++b.tabs;
            b.tab_t = 0.4;
            _tap(engine::Key::TAB);
            return;
        }
        _tap(engine::Key::Z);
        const TargetInfo info = sys->target_info();
        log(engine::strf("ОТЧЁТ: взлетаю! Курс - %s, %.0f км, со мной %d", info.name.c_str(), info.dist / 1000.0,
                          b.crew));
        b.leg = "fly";
        b.up = false;
        b.t = 0.0;
        publish();
        return;
    }
    if (b.leg == "fly") {
        // b.up remembers that the ship has left its stand. Standing again means a landing only in
        // the colony. Elsewhere failure waits until 15 seconds after the launch: a ship that
        // twitches and stands at 3 seconds gets more time, while one that comes down at home after
        // 300 fails at once.
        if (!standing(*s)) {
            b.up = true;
            log_once("flying", "лечу: " + s->status_text(), 20.0);
        } else if (b.up || b.t > 10.0) {
            if (in_colony()) {
                log(engine::strf("ОТЧЁТ: сели на %s! Колония основана", _world->planet_name().c_str()));
                b.leg = "landed";
                b.t = 0.0;
                publish();
                return;
            }
            if (b.t > 15.0) return _board_fail("ракета не взлетела");
        }
        if (b.t > 900.0) log_once("long_flight", engine::strf("ОТЧЁТ: полёт идёт уже %.0f мин", b.t / 60.0), 300.0);
        return;
    }
    if (b.leg == "landed") {
        // The pilot stays at least 6 seconds, then up to 60 while the records still show crew
        // aboard. Riders begin to leave after a little over 3 seconds on the ground.
        if (b.t < 6.0) return;
        if (_crew_status().first > 0 && b.t < 60.0) return;
        _tap(engine::Key::R);
        log("встаю с кресла, выхожу в колонию");
        b.leg = "out";
        b.k = 0;
        b.t = 0.0;
        publish();
        return;
    }
    // The walks of the legs "in" and "out".
    const CrewRules::Ramp ramp = _ramp_of(*s);
    const std::vector<RoutePoint> route = board_route(b.leg, ramp);
    if (b.k >= int(route.size())) {
        _board_rec.reset();
        _body.release_all();
        next();
        return;
    }
    // The limit is for one step, not the whole walk, since advance() clears the clock. Walking to
    // the ladder and climbing it are one step and share the 25 seconds.
    if (b.t > 25.0) return _board_fail(engine::strf("застрял на шаге %d (%s)", b.k, b.leg.c_str()));
    const glm::dvec3 local = _to_ship(*s, _p->position_d());
    const double feet = local.y - F::FEET;
    // A bot already within the hull skips the ramp: on the upper deck it goes to the seat, on the
    // lower one to the ladder. The upper deck must be tested first, because feet that high pass
    // the lower test as well.
    if (b.leg == "in" && b.k == 0 && std::hypot(local.x, local.z) < F::R_IN) {
        if (feet > F::DECK2 - 0.4) b.k = 4;
        else if (feet > F::DECK1 - 0.4) b.k = 3;
    }
    const RoutePoint& pt = route[size_t(b.k)];
    const std::string action = pt.action;
    auto advance = [&] {
        ++b.k;
        b.t = 0.0;
    };
    // Faces the wall with the ladder and holds W and SPACE until the feet are 0.15 above the upper
    // deck, so that it does not let go below the edge. W stays down for the walk to the seat.
    if (b.climbing) {
        _body.turn_to(_from_ship(*s, {0.0, local.y, -F::R_IN}) - _p->position_d(), delta, 6.0);
        _body.key(engine::Key::W, true);
        _body.key(engine::Key::SPACE, true);
        if (feet > F::DECK2 + 0.15) {
            _body.key(engine::Key::SPACE, false);
            b.climbing = false;
            advance();
        }
        return;
    }
    // On the upper floor the bot walks towards the opening; once off the floor it lets go of W and
    // holds SHIFT. The descent ends with the feet less than 0.3 above the lower deck, where SHIFT
    // must be released before walking on.
    if (b.down) {
        const bool floor = _p->body() && _p->body()->is_on_floor();
        if (floor && feet > F::DECK2 - 0.3) {
            _body.key(engine::Key::SHIFT, false);
            _body.turn_to(_from_ship(*s, {0.0, local.y, -1.05}) - _p->position_d(), delta, 6.0);
            _body.key(engine::Key::W, true);
        } else {
            _body.key(engine::Key::W, false);
            _body.key(engine::Key::SHIFT, true);
        }
        if (feet < F::DECK1 + 0.3) {
            _body.key(engine::Key::SHIFT, false);
            b.down = false;
            advance();
        }
        return;
    }
    if (action == "sit" && _p->ship_in_reach()) {
        _body.key(engine::Key::W, false);
        _tap(engine::Key::E);
        b.leg = "wait_seat";
        b.t = 0.0;
        return;
    }
    // The action read above stays right after this reset, since points 0, 1 and 2 all have an
    // empty one. The target point does change, which is why it is read from the route again below.
    if (b.leg == "in" && (b.k == 1 || b.k == 2) && _under_ramp(*s)) {
        b.k = 0;
        b.t = 0.0;
    }
    const double d = flat_dist(local, route[size_t(b.k)].p);
    // Too far from the foot of the ramp for a straight walk, so the path finder takes over, at
    // most three times; after that the bot walks straight and the 25-second limit decides.
    if (b.leg == "in" && b.k == 0 && d > 4.0 && b.re < 3) {
        ++b.re;
        _walker.go_to(_from_ship(*s, ramp.foot()), "board", 1.6);
        return;
    }
    if (d < (action == "done" ? 1.0 : 0.35)) {
        _body.key(engine::Key::W, false);
        if (action == "drop") b.down = true;
        else if (action == "climb") b.climbing = true;
        else if (action == "sit") {
            if (!_p->ship_in_reach()) return _board_fail("не дотянуться до кресла");
            _tap(engine::Key::E);
            b.leg = "wait_seat";
            b.t = 0.0;
        } else if (action == "done") {
            _board_rec.reset();
            _body.release_all();
            publish();
            next();
        } else {
            advance();
        }
        return;
    }
    _ship_walk(*s, route[size_t(b.k)].p, delta);
}

// One frame of walking straight to a point in the ship. The aim is set at the bot's own height, so
// it turns without looking up or down. It does not release W: the caller must do that on arrival.
double Bot::_ship_walk(Ship& ship, const glm::dvec3& point, double delta) {
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 local = _to_ship(ship, me);
    const glm::dvec3 aim = _from_ship(ship, {point.x, local.y, point.z});
    _body.turn_to(aim - me, delta, 6.0);
    _body.pitch_to(0.0, delta);
    _body.key(engine::Key::SHIFT, false);
    _body.key(engine::Key::W, true);
    const double feet = local.y - F::FEET;
    if (_p->body() && _p->body()->is_on_floor() && std::abs(local.x) < 0.9) {
        // Looks 0.6 ahead along the ramp. A rise between 0.3 and 1.35 calls for a jump: 0.5 is
        // jumped, 0.2 is simply walked up, and 1.5 is too high to try.
        const double ahead = local.z + (point.z >= local.z ? 0.6 : -0.6);
        const double rise = _ramp_of(ship).y_at(ahead) - feet;
        if (rise > 0.3 && rise < 1.35) _body.jump();
    }
    _check_t += delta;
    // Less than 0.15 covered since the last check, 0.7 seconds or more ago, means the bot is
    // stuck, and a jump may free it.
    if (_check_t >= 0.7) {
        _check_t = 0.0;
        if (glm::distance(me, _last_pos) < 0.15) _body.jump();
        _last_pos = me;
    }
    return flat_dist(local, point);
}

// ---------------------------------------------------------------- the crew

bool Bot::_crew_step() {
    if (!online() || !CrewRules::crew_role(_o.role) || in_colony() || is_night() || _ride) return false;
    if (_now < _crew_next || _now < _ride_next) return false;
    _crew_next = _now + 10.0;
    const auto r = _board->rocket_of(_o.bot_name, server_key(), planet_index(), _p->position_d(), 3000.0);
    if (!r || !r->seated || r->go || !r->ship) return false;
    Ship* s = _ship_near(*r->ship);
    if (!s) return false;
    if (_fill_up() || _spare_bed()) return true;
    log_once("crew_call", engine::strf("ОТЧЁТ: %s зовёт в колонию - иду к ракете", r->name.c_str()), 600.0);
    _ride = Ride{};
    _ride->leg = "in";
    _ride->ship = s;
    _ride->spot = CrewRules::spot_of(_o.bot_name);
    _walker.go_to(_from_ship(*s, _ramp_of(*s).foot()), "ride", 1.6);
    return true;
}

// Needs a live _ride. Resetting k and t matters, as both still hold values from the earlier leg
// and would start the way out at the wrong point.
void Bot::_ride_out(const std::string& why) {
    log(why);
    _ride->leg = "out";
    _ride->k = 0;
    _ride->t = 0.0;
    publish();
}

void Bot::_do_ride(double delta) {
    // The ship is looked up afresh each frame; if it is gone, the ride ends here before anything
    // uses it.
    Ship* s = _ride ? dynamic_cast<Ship*>(_ride->ship.get()) : nullptr;
    if (!s) {
        _ride.reset();
        _body.release_all();
        next();
        return;
    }
    Ride& r = *_ride;
    r.t += delta;
    const glm::dvec3 local = _to_ship(*s, _p->position_d());
    const double feet = local.y - F::FEET;
    const bool inside = std::hypot(local.x, local.z) < F::R_IN && feet > F::DECK1 - 0.5 && feet < F::DECK2;
    if (r.leg == "wait") {
        _body.release_all();
        const bool flying = !standing(*s);
        if (flying) {
            r.up_t += delta;
            // A push of half a second is dropped, as up_t returns to zero once the ship stands.
            // After 2 seconds in a row the flight is taken as real, and flew then stays set.
            if (r.up_t < FLIGHT_SURE && !r.flew) return;
            r.flew = true;
            r.land_t = 0.0;
            log_once("crew_fly", "летим: " + s->status_text(), 30.0);
            return;
        }
        r.up_t = 0.0;
        // The ship must stand for more than 3 seconds without a break, since each flying frame
        // clears land_t. A bounce on landing therefore starts the count again.
        if (r.flew) {
            r.land_t += delta;
            if (r.land_t > 3.0) {
                if (in_colony())
                    _ride_out(engine::strf("ОТЧЁТ: прилетели на %s - выхожу, буду строиться здесь",
                                           _world->planet_name().c_str()));
                else _ride_out("ОТЧЁТ: ракета вернулась - выхожу");
            }
            return;
        }
        // A rider pushed out of the hull before the flight walks back to his spot. Arriving there
        // clears wait_t, so the long wait below starts over.
        if (!inside) {
            r.leg = "in";
            r.k = 3;
            r.t = 0.0;
            return;
        }
        r.chk -= delta;
        if (r.chk <= 0.0) {
            r.chk = 5.0;
            const auto k = _board->rocket_of(_o.bot_name, server_key(), planet_index(), _p->position_d(), 3000.0);
            // Each miss adds 5 and one good record clears the sum, so it takes 13 misses in a row
            // (65, over the limit of 60) to leave. A single lost record does no harm.
            if (!k || !(k->seated || k->go)) r.nos += 5.0;
            else r.nos = 0.0;
            if (r.nos > 60.0) {
                _ride_next = _now + 60.0;
                return _ride_out("исследователь ушёл из кресла - выхожу из ракеты");
            }
        }
        r.wait_t += delta;
        if (r.wait_t > CrewRules::CREW_WAIT + 600.0) {
            _ride_next = _now + 600.0;
            _ride_out("ОТЧЁТ: ракета так и не взлетела - выхожу");
        }
        return;
    }
    const CrewRules::Ramp ramp = _ramp_of(*s);
    const std::vector<RoutePoint> route = ride_route(r.leg, ramp, r.spot);
    // Applied every frame, so it also overrides a retry that has set k back to 0 while the bot is
    // inside.
    if (r.leg == "in" && inside) r.k = 3;
    if (r.k >= int(route.size())) {
        _ride.reset();
        _body.release_all();
        next();
        return;
    }
    if (r.t > 25.0) {
        // Three slow steps are forgiven, each with a jump and a fresh start from point 0; the
        // fourth ends the ride. The count covers the way in and the way out together.
        ++r.fails;
        if (r.fails > 3) {
            log(engine::strf("ОТЧЁТ: не смог %s ракеты", r.leg == "in" ? "войти в" : "выйти из"));
            _ride_next = _now + 120.0;
            _ride.reset();
            _body.release_all();
            publish();
            next();
            return;
        }
        r.k = 0;
        r.t = 0.0;
        _body.jump();
        return;
    }
    if (r.leg == "in" && (r.k == 1 || r.k == 2) && _under_ramp(*s)) {
        r.k = 0;
        r.t = 0.0;
    }
    const RoutePoint& pt = route[size_t(r.k)];
    const std::string action = pt.action;
    const double d = flat_dist(local, pt.p);
    if (r.leg == "in" && r.k == 0 && d > 4.0 && r.re < 3) {
        ++r.re;
        _walker.go_to(_from_ship(*s, ramp.foot()), "ride", 1.6);
        return;
    }
    if (d < (action == "done" ? 1.0 : 0.35)) {
        _body.key(engine::Key::W, false);
        if (action == "wait") {
            _body.release_all();
            log("в ракете, жду взлёта");
            r.leg = "wait";
            r.t = 0.0;
            r.wait_t = 0.0;
            publish();
        } else if (action == "done") {
            _ride.reset();
            _body.release_all();
            publish();
            next();
        } else {
            ++r.k;
            r.t = 0.0;
        }
        return;
    }
    _ship_walk(*s, pt.p, delta);
}
