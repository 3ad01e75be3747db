// The seven role steps that run when nothing higher on the ladder is due,
// the friend's greeting, the raider's crate run, and the small questions
// about other players and the town that the steps ask. A role step never
// waits: it starts one piece of work and returns.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/role_rules.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "planet/vox.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "structures/ruins.h"
#include "world/world.h"

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr int MAX_SHELTERS = 3;
// Distance from the town centre at which the builder picks the ground for its shelters.
constexpr double SHELTER_R = 64.0;
// Used twice when a crate is judged: as the radiation dose that is accepted whatever the health,
// and as the health to be left after paying a larger one.
constexpr double RAD_SAFE = 7.0;
constexpr double RAD_R = 75.0;
// How far ahead on the _now clock a crate the raider failed to reach is passed over.
constexpr double CRATE_SKIP = 1800.0;

// Takes out the part of v along up, leaving the part along the ground. It needs up at unit length:
// with up (0,1,0), (3,4,0) becomes (3,0,0).
glm::dvec3 flat_of(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

// The choice of a crate and the skip list must build the same key, so both go through here. A
// crate without a ruin as parent is known by its place to a tenth, so two within the same tenth
// share a key.
std::string crate_key(const RuinCrate& c) {
    if (const auto* r = dynamic_cast<const Ruins*>(c.parent())) return r->looted_key(c.index);
    return engine::strf("%.1f:%.1f:%.1f", c.place.x, c.place.y, c.place.z);
}

}  // namespace

// ---------------------------------------------------------------- town and peers

bool Bot::online() const { return !_o.offline && _links.net && _links.net->is_net(); }


// Offline the bot's own position stands in for the town, so anything measured from it is measured
// from the bot. Online and outside a colony, the spawn direction is scaled to the bot's distance
// from the planet's centre: the point lies at the bot's height, not on the ground there.
glm::dvec3 Bot::_town_center() {
    const glm::dvec3 me = _p ? _p->position_d() : glm::dvec3(0.0);
    if (!online()) return me;
    if (in_colony()) return _colony_center();
    return SpawnGuard::dir() * glm::length(me);
}

glm::dvec3 Bot::_town_edge(double angle, double distance) { return RoleRules::edge(_town_center(), angle, distance); }

bool Bot::_in_town_pos(const glm::dvec3& pos) const { return online() && SpawnGuard::contains(pos); }

// No network, an unknown id and a row still without a state all give nullopt, so callers have one
// case to handle.
std::optional<glm::dvec3> Bot::_peer_pos(int peer) const {
    if (!_links.net) return std::nullopt;
    const auto it = _links.net->peers.find(peer);
    // A row whose first state has not come yet stands at the planet's centre.
    if (it == _links.net->peers.end() || glm::length(glm::dvec3(it->second.pos)) < 1.0) return std::nullopt;
    return glm::dvec3(it->second.pos);
}

// Infinity for a peer without a position makes any "nearer than" test fail without a check of its
// own.
double Bot::_peer_dist(int peer) const {
    const auto pos = _peer_pos(peer);
    if (!pos || !_p) return std::numeric_limits<double>::infinity();
    return glm::distance(*pos, _p->position_d());
}

void Bot::_face_peer(int peer, double delta) {
    const auto pos = _peer_pos(peer);
    if (!pos || !_p) return;
    _body.turn_to(*pos - _p->position_d(), delta, 4.0);
    _body.pitch_to(0.0, delta);
}

// Walks the whole table, as it is keyed by id. If two rows share a nick, the first in table order
// wins; -1 means nobody.
int Bot::peer_of(const std::string& nick) const {
    if (!_links.net) return -1;
    for (const auto& [id, row] : _links.net->peers)
        if (row.nick == nick) return id;
    return -1;
}


// ---------------------------------------------------------------- dispatch

bool Bot::_role_step() {
    // The role methods return nothing, so a change of _serial during the call is the sign that one
    // of them started something.
    const int serial = _serial;
    if (_o.role == "builder") _role_builder();
    else if (_o.role == "warrior") _role_warrior();
    else if (_o.role == "miner") _role_miner();
    else if (_o.role == "farmer") _role_farmer();
    else if (_o.role == "friend") _role_friend();
    else if (_o.role == "explorer") _role_explorer();
    else if (_o.role == "raider") _role_raider();
    else _wander();
    return _serial != serial;
}

void Bot::_wander() { enter(_rng.randf() < 0.45 ? "walk" : "rest"); }

// ---------------------------------------------------------------- builder

void Bot::_role_builder() {
    // While _work is "shelter", each call goes to the building step first. Once that has nothing
    // more to do the job is closed, and the same call may go on to the next shelter.
    if (_work == "shelter") {
        if (_build_step()) return;
        // Cells no stand reaches, or wood to be had only from the house's
        // share with no tree to fell: the shelter stays as it stands, and
        // is not reported done.
        if (_builder->missing().empty()) log(engine::strf("навес готов (%d-й)", int(_shelters.size())));
        else
            log(engine::strf("ОТЧЁТ: навес (%d-й) оставлен недостроенным (%d из %d)", int(_shelters.size()),
                             _builder->built(), int(_builder->cells().size())));
        // The plan goes back to the house before the save, so that the builder is no longer on the
        // shelter's plan when the home is written.
        _work.clear();
        _use_home_plan();
        _save_home();
    }
    if (online() && int(_shelters.size()) < MAX_SHELTERS) {
        // The count of shelters picks the bearing, a third of a turn apart: 0.4 rad for the first,
        // about 2.49 for the second and 4.59 for the third.
        const glm::dvec3 spot = _town_edge(double(_shelters.size()) * TAU / 3.0 + 0.4, SHELTER_R);
        if (glm::distance(_p->position_d(), spot) > 14.0) {
            _walker.go_to(spot, "", 6.0);
            return;
        }
        // _work has to be set before the survey is asked for, because the survey refuses any other
        // work. If it is refused, the mark is cleared again, or the next call would take the
        // building branch with no shelter begun.
        _work = "shelter";
        if (_start_shelter_survey()) return;
        _work.clear();
    }
    _wander();
}

// ---------------------------------------------------------------- warrior

void Bot::_role_warrior() {
    // An iron axe is tried only when there is none and some metal is in the bag. Result 0 goes
    // straight on to the patrol, 1 ends the step here, and any other result patrols without the
    // axe.
    if (_crafter.count(ItemIds::AXE_IRON) <= 0 && (_crafter.count(ItemIds::METAL_FRAGMENT) > 0 || _crafter.count(ItemIds::IRON_INGOT) > 0)) {
        const int r = _crafter.craft_item(ItemIds::AXE_IRON);
        if (r == 0) log("сделал топор - теперь есть чем драться");
        else if (r == 1) return;
    }
    ++_patrol_k;
    const std::vector<glm::dvec3> points =
        RoleRules::patrol_points(online(), _town_center(), home_centre, is_night());
    // This must stay ahead of the modulo below, which would divide by zero on an empty list.
    if (points.empty()) {
        _wander();
        return;
    }
    // The counter only grows and is wrapped here, so the list may change length between calls, as
    // from day to night: 5 with four points gives index 1, with three points index 2.
    _walker.go_to(points[size_t(_patrol_k) % points.size()], "rest", 4.0);
}

// ---------------------------------------------------------------- miner

void Bot::_role_miner() {
    const int ores = _crafter.count(Vox::IRON_ORE) + _crafter.count(Vox::COPPER_ORE) + _crafter.count(Vox::GOLD_ORE);
    // Ore the furnace would refuse kept the miner walking to it and back,
    // frame after frame, while the quarry stood idle.
    if (const auto furnace = _furnace_pos(); furnace && ((ores >= 3 && _furnace_takes_ore()) || _furnace_output())) {
        _smelt_at(*furnace);
        return;
    }
    // The tool is asked for only after the furnace, which needs none. On ERRAND a walk is already
    // under way, and starting the quarry now would replace it.
    switch (_stone_tool()) {
        case ToolReady::IN_BAG: break;
        case ToolReady::ERRAND: return;
        case ToolReady::NONE:
            log_once("no_pick", "ОТЧЁТ: шахтёру нечем копать", 600.0);
            _wander();
            return;
    }
    // A newly opened quarry is started in this same call; only a failure to open one leaves the
    // miner wandering.
    if (!_quarry_open()) {
        if (!_quarry_new(true)) {
            _wander();
            return;
        }
        log("начинаю новую шахту");
    }
    _start_quarry();
}

// ---------------------------------------------------------------- farmer and garden

void Bot::_role_farmer() {
    if (_garden_step(true)) return;
    // Counts calls that get past the garden, not seconds: the 60 set below means sixty such calls
    // before the next delivery.
    _deliver_t -= 1.0;
    constexpr int KEEP = 6;
    if (_food_points() > KEEP + 10 && _deliver_t <= 0.0 && online()) {
        // Set before a chest is looked for, so a search that finds none also waits its turn.
        _deliver_t = 60.0;
        std::optional<glm::dvec3> chest =
            _board->chest_of(_o.bot_name, server_key(), planet_index(), "public_chest", _p->position_d(), 300.0);
        if (!chest) chest = own_chest();
        if (chest) {
            start_chest_job(*chest, "give_food");
            return;
        }
    }
    // With a home, the food must lie within 40 m of the house as well as of the bot, which keeps
    // the farmer from being drawn off from one find to the next.
    if (const auto* food = dynamic_cast<const engine::Node3D*>(_find_food(40.0));
        food && (!home_centre || glm::distance(glm::dvec3(food->position), *home_centre) <= 40.0)) {
        _walker.go_to(glm::dvec3(food->position), "forage", 1.6);
        return;
    }
    enter(_rng.randf() < 0.3 ? "walk" : "rest");
}

// A yes uses up the turn by moving the next one 30 ahead, so ask only when about to act on it. A
// no, at night or without a home, changes nothing.
bool Bot::_garden_due() {
    if (_now < _garden_next || is_night() || !home_centre) return false;
    _garden_next = _now + 30.0;
    return true;
}

bool Bot::_garden_step(bool farmer) {
    const std::vector<GridCell> beds = _garden_beds();
    if (beds.empty()) return false;
    // Ripe plants come off before any bed is worked.
    for (const GridCell& b : beds) {
        // The bed is the soil cell; the plant stands in the cell over it, which is also where the
        // walk goes.
        const GridCell above{b.face, b.i, b.j, b.y + 1};
        engine::Node* plant = _ripe_potato_at(above);
        if (!plant) continue;
        _food_node = plant;
        _walker.go_to(BotGround::cell_centre(above), "harvest", 1.8);
        return true;
    }
    return _garden_plant_step(beds, farmer);
}

// ---------------------------------------------------------------- friend

void Bot::_role_friend() {
    const int peer = _newcomer();
    if (peer >= 0) {
        _greet_peer = peer;
        // Marked as greeted at the start, so a peer the bot fails to reach is noted too. A
        // greeting that succeeds renews the time.
        _greeted[_links.net->peers.at(peer).nick] = _now;
        enter("greet");
        return;
    }
    constexpr int KEEP = 10;
    if (const auto chest = _public_chest(); chest && _food_points() > KEEP + 4) {
        start_chest_job(*chest, "give_food");
        return;
    }
    if (online() && _rng.randf() < 0.5) {
        _walker.go_to(_town_edge(_rng.randf_range(0.0, TAU), _rng.randf_range(40.0, 56.0)), "rest", 4.0);
        return;
    }
    if (home_centre) _walker.go_to(*home_centre, "rest", 5.0);
    else enter("rest");
}

int Bot::_newcomer() {
    if (!online() || !_p) return -1;
    std::vector<PeerRow> rows;
    for (const auto& [id, row] : _links.net->peers) rows.push_back({id, row.nick, _peer_pos(id)});
    return RoleRules::newcomer(rows, _town_center(), _p->position_d(), _greeted, _now,
                               [this](const std::string& n) { return is_bot_name(n); });
}

ItemId Bot::_best_spare_food() {
    return RoleRules::spare_food(_food_points(), [this](ItemId i) { return _crafter.count(i); });
}

// Runs over and over while the state is "greet": approach, face the peer, then drop up to two
// pieces of food. It ends by giving up or by going to rest, and both clear _greet_peer.
void Bot::_do_greet(double delta) {
    const auto pos = _peer_pos(_greet_peer);
    std::string nick = "?";
    if (_links.net)
        if (const auto it = _links.net->peers.find(_greet_peer); it != _links.net->peers.end()) nick = it->second.nick;
    if (!pos || _state_t > 40.0) {
        // W may still be held from an earlier frame's approach.
        _body.release_all();
        log(engine::strf("ОТЧЁТ: не смог подойти к игроку %s", nick.c_str()));
        _greet_peer = -1;
        next();
        return;
    }
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 up = _body.up();
    const double flat = glm::length(flat_of(*pos - me, up));
    if (flat > 3.0) {
        _greet_path_t -= delta;
        // The first test makes a fresh path at the start whatever time an earlier greeting left in
        // _greet_path_t. After that the path is renewed every 3 s, since the peer moves.
        if (_state_t < 0.2 || _greet_path_t <= 0.0) {
            _greet_path_t = 3.0;
            _path = _pathf->find(me, *pos);
            // The index belongs to the path just replaced and has to restart with it.
            _wp = 0;
        }
        while (_wp < _path.size() && glm::length(flat_of(_path[_wp] - me, up)) < 0.45) ++_wp;
        if (_wp < _path.size()) {
            const glm::dvec3 to = _path[_wp] - me;
            _body.turn_to(to, delta, 6.0);
            // Jumps only for a waypoint that is higher and close. One a metre up and a metre ahead
            // is 1.41 m off, so the jump comes just after the bot has moved nearer.
            if (glm::dot(to, up) > 0.2 && glm::length(to) < 1.4) _body.jump();
        } else {
            // With no path, or one walked to its end, the bot heads straight for the peer.
            _body.turn_to(*pos - me, delta, 6.0);
        }
        _body.key(engine::Key::W, true);
        return;
    }
    _body.key(engine::Key::W, false);
    _body.turn_to(*pos - me, delta, 4.0);
    _body.pitch_to(0.0, delta);
    // The time runs from the start of the greeting, not from arrival: after a 5 s approach the
    // food falls at once, while a bot that began beside the peer faces it for 2 s first.
    if (_state_t <= 2.0) return;
    _greeted[nick] = _now;
    int left = 0;
    for (int k = 0; k < 2; ++k) {
        // Chosen anew for each piece, because the one just dropped changes what can be spared. A
        // negative id means nothing can.
        const ItemId food = _best_spare_food();
        if (food < 0) break;
        _let_fall(food, false);
        ++left;
    }
    log(engine::strf("встретил игрока %s%s", nick.c_str(),
                      left > 0 ? engine::strf(", оставил ему еды: %d", left).c_str() : ""));
    _greet_peer = -1;
    enter("rest");
}

// ---------------------------------------------------------------- explorer

void Bot::_role_explorer() {
    // The first of these that finds work ends the step; the later ones are then not asked.
    if (_rocket_step() || _walkway_step() || _board_step()) return;
    if (!home_centre) {
        _wander();
        return;
    }
    const glm::dvec3 home = *home_centre;
    const glm::dvec3 me = _p->position_d();
    if (!_trip) {
        const double a = _rng.randf_range(0.0, TAU);
        const glm::dvec3 u = glm::normalize(home);
        Trip t;
        // The planet's centre is the origin, so the normalised home position is "up" there, and
        // turning a tangent about it by a gives a random bearing along the ground.
        t.dir = RoleRules::turned(RoleRules::tangent(u), u, a);
        t.max = _rng.randf_range(140.0, 300.0);
        _trip = t;
        log(engine::strf("ухожу в разведку на %.0f м", t.max));
    }
    // A reference into the optional: after the reset() below it must not be used, hence the return
    // right behind it.
    Trip& t = *_trip;
    const double from_home = glm::distance(me, home);
    if (t.back) {
        if (from_home <= 10.0) {
            _trip.reset();
            enter("rest");
            return;
        }
        _walker.go_to(home, "", 6.0);
        return;
    }
    // Thirteen legs may be started before the count turns the trip back. A straight 300 m takes
    // twelve legs of 25 m, so a trip that swerves or is blocked may end by the count, short of its
    // distance.
    if (from_home >= t.max || (_state_t > 0.0 && t.tries > 12)) {
        t.back = true;
        double best = 400.0;
        bool found = false;
        for (engine::Node* n : _world->children())
            if (const auto* r = dynamic_cast<const Ruins*>(n)) {
                const double d = glm::distance(r->centre, me);
                if (d <= best) {
                    best = d;
                    found = true;
                }
            }
        if (found) log(engine::strf("ОТЧЁТ: разведка: руины в %.0f м отсюда", best));
        log(engine::strf("дошёл на %.0f м от дома, возвращаюсь", from_home));
        enter("rest");
        return;
    }
    ++t.tries;
    const glm::dvec3 up = _body.up();
    // The bearing was fixed at home, and "up" changes over the curve of the planet, so it is laid
    // flat again at each leg. Where it points nearly straight up or down nothing is left to
    // normalise, and any tangent serves.
    glm::dvec3 d = flat_of(t.dir, up);
    if (glm::length(d) < 1e-9) d = RoleRules::tangent(up);
    // The swerve, up to about 23 degrees either way, is taken from the trip's unchanged bearing,
    // so the swerves do not add up into a circle.
    d = RoleRules::turned(glm::normalize(d), up, _rng.randf_range(-0.4, 0.4));
    _walker.go_to(me + d * 25.0, "", 4.0);
}

// ---------------------------------------------------------------- raider

void Bot::_role_raider() {
    if (_p->health() >= 18.0 && _p->hunger() >= 12.0) {
        if (engine::Node* c = _nearest_crate(500.0)) {
            _crate = c;
            // Counts the repeated approaches to this one crate in _do_raid, so it starts afresh
            // with each choice.
            _raid_tries = 0;
            _walker.go_to(static_cast<RuinCrate*>(c)->place, "raid", 1.2);
            return;
        }
    }
    // Only low health leads to rest; a raider that is merely hungry, or finds no crate, wanders.
    if (_p->health() < 18.0) enter("rest");
    else _wander();
}

engine::Node* Bot::_nearest_crate(double r) {
    if (!_world || !_p) return nullptr;
    const glm::dvec3 me = _p->position_d();
    // Every crate of a ruin lies within 27 m of its centre, where the dose of
    // leaving is above 7: a healthy raider takes the dose it can pay and still
    // keep 7 health.
    const double limit = std::max(RAD_SAFE, _p->health() - RAD_SAFE);
    RuinCrate* best = nullptr;
    double best_d = r;
    for (engine::Node* n : _world->children()) {
        const auto* ruin = dynamic_cast<const Ruins*>(n);
        if (!ruin) continue;
        for (RuinCrate* c : ruin->crates) {
            if (!c || c->open) continue;
            const auto skip = _crate_skip.find(crate_key(*c));
            // An entry whose time has passed stays in the map but no longer counts.
            if (skip != _crate_skip.end() && skip->second > _now) continue;
            // At 20 health the limit is 13, at 18 it is 11, and from 14 down it stays at 7.
            if (_rad_dose(c->place) > limit) continue;
            const double d = glm::distance(c->place, me);
            if (d < best_d) {
                best_d = d;
                best = c;
            }
        }
    }
    return best;
}

void Bot::_skip_crate() {
    // The key is read from the crate itself, so it must be taken before the handle is dropped. A
    // crate already gone leaves no entry.
    if (const auto* crate = dynamic_cast<RuinCrate*>(_crate.get())) _crate_skip[crate_key(*crate)] = _now + CRATE_SKIP;
    _crate = {};
}

void Bot::_do_raid(double delta) {
    auto* crate = dynamic_cast<RuinCrate*>(_crate.get());
    const glm::dvec3 me = _p->position_d();
    // A crate that no longer exists ends the raid just as an opened one does.
    if (!crate || crate->open) {
        log("забрал добычу из ящика в руинах");
        _crate = {};
        const Ruins* near = nullptr;
        for (engine::Node* n : _world->children())
            if (const auto* r = dynamic_cast<const Ruins*>(n))
                if (!near || glm::distance(r->centre, me) < glm::distance(near->centre, me)) near = r;
        if (!near) {
            enter("rest");
            return;
        }
        const glm::dvec3 away = me - near->centre;
        const double d = glm::length(away);
        // At the very centre of the ruin there is no direction away from it, and dividing by d
        // would fail.
        const glm::dvec3 dir = d > 1e-6 ? away / d : RoleRules::tangent(_body.up());
        // Aims 8 m beyond the radiation zone, and at least 8 m on: from 20 m the walk is 63 m, out
        // to 83; from 80 m it is 8 m, out to 88.
        _walker.go_to(me + dir * std::max(RAD_R + 8.0 - d, 8.0), "rest", 6.0);
        return;
    }
    if (_state_t > 20.0) {
        log("ОТЧЁТ: до ящика в руинах не добрался");
        // Without the skip, the next search could pick the same crate again at once.
        _skip_crate();
        next();
        return;
    }
    const double dist = glm::distance(crate->place, me);
    // Holds only just after the state is entered, when a walk has ended well short. The new walk
    // leads back into "raid", so the count is what stops it from repeating without end.
    if (_state_t < 0.05 && dist > 8.0 && _raid_tries < 2) {
        ++_raid_tries;
        _walker.go_to(crate->place, "raid", 1.2);
        return;
    }
    const glm::dvec3 up = _body.up();
    _body.turn_to(flat_of(crate->place - me, up), delta, 6.0);
    // Nothing here opens the crate: the bot presses up to it, within 0.3 m over the ground, and
    // the raid goes on until the crate shows as open or the time runs out.
    _body.key(engine::Key::W, glm::length(flat_of(crate->place - me, up)) > 0.3);
    _body.key(engine::Key::SHIFT, true);
    _check_t += delta;
    const double moved = glm::distance(me, _last_pos);
    _last_pos = me;
    if (_check_t >= 1.0 && moved < 0.2) {
        _check_t = 0.0;
        _body.jump();
    }
}
