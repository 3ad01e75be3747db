// Goals and walking: a job names a goal and the state to enter there; the
// bot plans a path over standable cells and walks it with the hero's keys,
// replanning, jumping and wiggling out of snags on the way.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot/survey_ring.h"
#include "bot/walk_ahead.h"
#include "world/item_ids.h"
#include "net/net.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr double WAYPOINT_FLAT = 0.45;
constexpr double WAYPOINT_TIMEOUT = 3.0;
constexpr double WALK_TIMEOUT = 45.0;
constexpr int MAX_LEGS = 8;
// A placing stand is a few metres from the house: a walk there that two
// legs did not finish leads round something the plan cannot see, and the
// placing picks another stand or another cell instead.
constexpr int STAND_LEGS = 2;
constexpr double STUCK_PERIOD = 0.5;
constexpr double STUCK_MOVE = 0.4;
constexpr double WIGGLE_TIME = 0.9;
// How often a walk looks for a straight way past the next waypoints.
constexpr double AHEAD_PERIOD = 0.25;
// A waypoint this near one of the doors is walked to, not cut past: the
// door is opened, and closed behind from the planned cells past it.
constexpr double AHEAD_DOOR = 2.8;
// The least move between two looks that counts as a body on the move.
constexpr double AHEAD_MOVED = 0.3;


double unsigned_angle(const glm::dvec3& a, const glm::dvec3& b) {
    const double la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9 || lb < 1e-9) return 0.0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0, 1.0));
}

}  // namespace

void Bot::_arrive() {
    const bool at_goal =
        _p && glm::distance(_p->position_d(), _walker.goal()) <= std::max(_walker.goal_radius(), 2.5) + 1.0;
    _builder->clear_escapes(at_goal);
    if (_dead_walk(at_goal)) return;
    const std::string after = _walker.after();
    _walker.clear_after();
    if (after.empty()) next();
    else enter(after);
}

bool Bot::_dead_walk(bool at_goal) {
    const glm::dvec3 me = _p ? _p->position_d() : glm::dvec3(0.0);
    if (at_goal || !_p || glm::distance(me, _walker.goal()) <= DEAD_GOAL) {
        _dead_walks = 0;
        return false;
    }
    const bool lately = now() - _dead_t <= DEAD_FOR && _dead_t <= now();
    _dead_t = now();
    if (_dead_walks > 0 && lately && glm::distance(me, _dead_pos) <= DEAD_NEAR) ++_dead_walks;
    else {
        _dead_walks = 1;
        _dead_pos = me;
    }
    if (_dead_walks < DEAD_WALKS_MAX) return false;
    _dead_walks = 0;
    // A pocket shut by leaves is cut out of; a rest there only waits for hunger.
    if (_builder->leaf_lane()) return true;
    log_once("deadwalk", "ОТЧЁТ: отсюда никуда не пройти - передохну и поищу снова", 120.0);
    _walker.clear_after();
    enter("rest");
    _state_t = -DEAD_REST;
    return true;
}

bool Bot::plan_path(bool new_goal, bool random_ok) {
    if (!_p) return false;
    const int attempts = random_ok ? 3 : 1;
    for (int a = 0; a < attempts; ++a) {
        if (new_goal || a > 0) _walker.set_goal(_pick_goal());
        _walker.mark_furniture();
        _pathf->guarded = guard_zones();
        if (_walker.after() != "wreck") {
            const std::vector<BotPath::Zone>& fires = fire_zones();
            _pathf->guarded.insert(_pathf->guarded.end(), fires.begin(), fires.end());
        }
        _hot_transit = false;
        BotFrameTrace::Scope t(_trace, "path");
        _path = _pathf->find(_path_start(), _walker.goal(), _reach());
        _radiation_transit();
        _wp = 0;
        _wp_t = 0.0;
        _wp_allow = 0.0;
        _ahead_t = 0.0;
        if (!_path.empty()) return true;
    }
    return false;
}

// A stroll's searches keep the ordinary reach, whatever the last errand's was.
int Bot::_reach() const { return state == "goto" ? _walker.reach() : BotPath::LIMIT; }

glm::dvec3 Bot::_path_start() const {
    const glm::dvec3 at = _p->position_d();
    const GridCell st = _ground.stand_now();
    const BlockCell own = Geom::block_at(at);
    if (st == BotPath::NO_CELL || (st.face == own.face && st.i == own.i && st.j == own.j)) return at;
    return BotGround::cell_centre(st);
}

void Bot::_radiation_transit() {
    // A way round a zone that never gets there may lose to a short cut
    // through its edge, when the dose on the way stays safe.
    if (_pathf->hot.empty() || _pathf->in_hot(_walker.goal())) return;
    const auto gap = [this](const std::vector<glm::dvec3>& path) {
        return path.empty() ? 1.0e18 : glm::distance(path.back(), _walker.goal());
    };
    const double first = gap(_path);
    if (first <= 6.0) return;
    _pathf->hot.clear();
    std::vector<glm::dvec3> through = _pathf->find(_path_start(), _walker.goal(), _reach());
    if (through.empty() || _path_dose(through) > BotRadiation::RAD_SAFE) return;
    if (!_path.empty() && gap(through) >= first - 4.0) return;
    _path = std::move(through);
    _hot_transit = true;
}

glm::dvec3 Bot::_pick_goal() {
    // A goal inside a radiation zone or a guard's is drawn again, up to six times.
    glm::dvec3 g = _pick_goal_raw();
    for (int k = 0; k < 6 && in_hot(g); ++k) g = _pick_goal_raw();
    return g;
}

glm::dvec3 Bot::_pick_goal_raw() {
    // A goal another job queued for this walk (the shore, for one).
    if (const glm::dvec3 g = _walker.take_next_goal(); g != glm::dvec3(0.0)) return g;
    const glm::dvec3 u = _body.up();
    const glm::dvec3 me = _p->position_d();
    // Out of the spawn town first, away from the landing point, unless the
    // bot's work keeps it there.
    const bool town_role = _o.role == "friend" || _o.role == "farmer" || _o.role == "warrior";
    if (!_o.offline && _links.net && SpawnGuard::contains(me) && (job == "home" || !town_role)) {
        const glm::dvec3 here = glm::normalize(me) - SpawnGuard::dir();
        glm::dvec3 away = here - u * glm::dot(here, u);
        if (glm::length(away) < 0.001) away = _p->look().forward();
        away = glm::angleAxis(_rng.randf_range(-0.6, 0.6), u) * glm::normalize(away);
        return me + away * _rng.randf_range(30.0, 50.0);
    }
    // A bot working its role strolls about its house, 4 to 12 m from the
    // centre, not off into the country it would have to walk back from.
    if (job == "role" && _builder->has_site()) {
        const glm::dvec3 hc = _builder->home_center();
        const glm::dvec3 hu = glm::normalize(hc);
        glm::dvec3 t = glm::cross(hu, std::abs(hu.y) >= 0.9 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0));
        t = glm::angleAxis(_rng.randf_range(0.0, 2.0 * M_PI), hu) * glm::normalize(t);
        return hc + t * _rng.randf_range(4.0, 12.0);
    }
    // A stroll: somewhere ahead, turned by up to ±2.2 radians, 8 to 28 m away.
    const glm::dvec3 dir = glm::angleAxis(_rng.randf_range(-2.2, 2.2), u) * _p->look().forward();
    return _p->position_d() + dir * _rng.randf_range(8.0, 28.0);
}

glm::dvec3 Bot::survey_goal(const std::vector<glm::dvec3>& crowd,
                            const std::function<bool(const glm::dvec3&)>& examined,
                            const std::function<bool(const glm::dvec3&)>& promising) {
    if (!_p) return glm::dvec3(0.0);
    // The colony's ground is judged by its water; in the spawn town the walk
    // out of it comes first.
    if (in_colony()) return _dry_goal();
    const glm::dvec3 me = _p->position_d();
    if (_in_town_pos(me)) return glm::dvec3(0.0);
    const double turn = _rng.randf_range(-0.6, 0.6);
    const glm::dvec3 g =
        SurveyRing::fresh_ground(me, _body.up(), _p->look().forward(), crowd, turn, _rng.randf_range(0.0, 12.0));
    // The look ahead is the dear test: each turn is judged once.
    bool found = false;
    const glm::dvec3 best = SurveyRing::clear_of(me, g, _body.up(), [&](const glm::dvec3& c) {
        found = !examined(c) && promising(c);
        return !found;
    });
    return found ? best : SurveyRing::clear_of(me, g, _body.up(), examined);
}

void Bot::_do_walk(double delta) {
    if (!_p) return;
    const glm::dvec3 me = _p->position_d();
    const bool going = state == "goto";
    // 1. Near enough to a given goal.
    if (going && _walker.goal_radius() > 0.0 && glm::distance(me, _walker.goal()) < _walker.goal_radius()) {
        _arrive();
        return;
    }
    if (_walk_stays(delta)) return;
    // 2. The path is used up, or the walk has lasted too long.
    if (_wp >= _path.size() || _state_t > WALK_TIMEOUT) {
        // A loose drop out of reach is left where it lies; it is worth no way out of a pit.
        const bool drop = _walker.after() == "collect";
        const bool short_of_goal = glm::distance(me, _walker.goal()) > std::max(_walker.goal_radius(), 2.5) + 2.0 ||
                                   (!drop && _walker.goal_above(_ground.stand_now()));
        if (going && _legs < (_walker.after() == "aim" ? STAND_LEGS : MAX_LEGS) && short_of_goal) {
            ++_legs;
            _state_t = 0.0;
            if (plan_path(false, false)) {
                _progress.new_leg();
                return;
            }
            // The path ran out short of the goal, at the cell nearest it that
            // the search could reach, and none leads on: as lost as a walk
            // that found no path where it began. Down a pit that is its floor's
            // edge under the rim; the walk "arrived" there and its follow-up
            // (a run at the food up on the rim) failed in its stead, the food
            // was given up, and the way out was never looked for.
            // The same goal gets a few such ways out, not endless ones:
            // after them the walk arrives where it ended and its follow-up
            // judges the goal, as a goal no way reaches is judged.
            if (!drop && _short_ways.take(_walker.goal(), _now)) {
                const int serial = _serial;
                _builder->no_path();
                if (_serial != serial) return;
            }
        }
        if (_wp >= _path.size()) ++stats["arrived"];
        if (going) _arrive();
        else next();
        return;
    }
    // 3. Wiggling free.
    if (_wiggle_t > 0.0) {
        _wiggle_t -= delta;
        _body.turn_to(_wiggle_dir, delta, 8.0);
        _body.key(engine::Key::W, true);
        if (_wiggle_t <= 0.0) {
            _wiggle_t = 0.0;
            _body.key(engine::Key::W, false);
            // The new path keeps the waypoint's clock: a body that wiggles
            // and is stuck again would otherwise never reach the waypoint
            // time-out and hold the walk for its 45 s and every extra leg.
            const double on_waypoint = _wp_t;
            if (plan_path(false, false)) _wp_t = on_waypoint;
        }
        return;
    }
    // 4. A wreck that fell after the plan lay across the way: walked on, the
    // bot passed its lying guard, which rose and shot it. The way is planned
    // anew round it.
    if (_walk_meets_guard(delta)) {
        plan_path(false, false);
        return;
    }
    // 5. The waypoint; over level open ground the grid's corners are cut.
    _ahead_t -= delta;
    if (_ahead_t <= 0.0) {
        _ahead_t = AHEAD_PERIOD;
        _walk_ahead();
    }
    const glm::dvec3 u = _body.up();
    const glm::dvec3 to = _path[_wp] - me;
    const double vert = glm::dot(to, u);
    const glm::dvec3 flat = to - u * vert;
    if (glm::length(flat) < WAYPOINT_FLAT && vert > -2.5 && vert < 0.3) {
        _stuck_hits = 0;
        ++_wp;
        _wp_t = 0.0;
        _wp_allow = 0.0;
        _close_door_behind();
        return;
    }
    // 6. Waypoint time-out.
    _wp_t += delta;
    if (_wp_t > WAYPOINT_TIMEOUT + _wp_allow) {
        ++_replans;
        if (_replans > 2 || !plan_path(false, !going)) {
            _replans = 0;
            if (going) _arrive();
            else next();
            return;
        }
        return;
    }
    _want_jump = false;
    _walk_steer(delta, flat, vert);
    _check_t += delta;
    if (_check_t >= STUCK_PERIOD) {
        _check_t = 0.0;
        _stuck_check(flat);
    }
    if (_p->block_at_feet() == Vox::WATER) _want_jump = true;
    if (_want_jump && _body.jump()) ++stats["jumps"];
}

bool Bot::_walk_stays(double delta) {
    const glm::dvec3 me = _p->position_d();
    if (!_progress.stays({me, _walker.goal(), WalkProgress::path_left(me, _path, _wp), now()}, delta)) return false;
    log_once("stays", "ОТЧЁТ: иду, а к цели не приближаюсь - ищу, как выбраться", 120.0);
    // A walk given up here has no path worth the name: the detour up the
    // stair or the pit escape, as for a walk that found none; or the ladder.
    const int serial = _serial;
    if (state == "goto") {
        _builder->body_held();
        _builder->no_path();
    }
    if (_serial != serial) return true;
    if (state == "goto") _arrive();
    else next();
    return true;
}

void Bot::_walk_ahead() {
    // Only a body on the move cuts ahead: one held fast walks the plan and
    // times out on it as before.
    const glm::dvec3 me = _p->position_d();
    const bool moving = glm::distance(me, _ahead_pos) >= AHEAD_MOVED;
    _ahead_pos = me;
    if (!moving || _stuck_hits > 0 || _wp + 1 >= _path.size()) return;
    size_t until = std::min(_path.size() - 1, _wp + WalkAhead::LOOK);
    for (PlacedProp* d : _doors())
        for (size_t k = _wp; k < until; ++k)
            if (glm::distance(d->position, _path[k]) <= AHEAD_DOOR) {
                until = k;
                break;
            }
    const size_t k = WalkAhead::farthest(*_pathf, me, _path, _wp, until);
    if (k <= _wp) return;
    // The waypoint clock keeps running, so a body held fast still times
    // out; it allows the walk to the waypoint cut to.
    _wp_allow = glm::distance(me, _path[k]) / std::max(_p->walk_speed, 1.0);
    _wp = k;
}

void Bot::_walk_steer(double delta, const glm::dvec3& flat, double vert) {
    const double ang = glm::length(flat) <= 0.01 ? 0.0 : unsigned_angle(_p->look().forward(), flat);
    _body.turn_to(flat, delta, 6.0);
    _body.pitch_to(-0.05, delta);
    _body.key(engine::Key::W, ang < 0.8);
    // The waypoints cut past on the way to the one ahead count by their metres.
    const size_t left = _path.size() - _wp + size_t(glm::length(flat));
    _body.key(engine::Key::SHIFT, left > 6 && ang < 0.2 && std::fmod(_state_t, 10.0) < 4.0);
    if (vert > 0.2 && glm::length(flat) < 1.4) _want_jump = true;
}

void Bot::_stuck_check(const glm::dvec3& flat) {
    const glm::dvec3 me = _p->position_d();
    const bool facing = unsigned_angle(_p->look().forward(), flat) < 0.8;
    if (glm::distance(me, _last_pos) < STUCK_MOVE && facing) {
        // A door in the way first: open it, or close an open one that a
        // body walks into, when the way ahead does not lead through it.
        bool door = false;
        if (_open_door_near(1.9)) {
            _door_opened_t = _now;
            door = true;
        } else if (_now - _door_opened_t > 5.0 && !_door_on_path()) {
            door = _close_door_near(1.8);
        }
        if (door) {
            _last_pos = me;
            return;
        }
        _want_jump = true;
        if (++_stuck_hits >= 4) {
            _stuck_hits = 0;
            const double side = _rng.randf() < 0.5 ? -1.0 : 1.0;
            const double a = side * _rng.randf_range(1.6, 2.6);
            _wiggle_dir = glm::angleAxis(a, _body.up()) * glm::normalize(flat);
            _wiggle_t = WIGGLE_TIME;
            ++_wiggles;
        }
        if (_wp < _path.size() && _pathf->stand_cell(_path[_wp]) == _ground.stand_now()) ++_wp;
    }
    _last_pos = me;
}

// ---------------------------------------------------------------- doors

std::vector<PlacedProp*> Bot::_doors() const {
    std::vector<PlacedProp*> out;
    if (!_world) return out;
    for (engine::Node* n : _world->children())
        if (auto* prop = dynamic_cast<PlacedProp*>(n); prop && prop->item == ItemIds::DOOR) out.push_back(prop);
    return out;
}

bool Bot::_use_door(PlacedProp& door) {
    if (!_p || !_p->hands()) return false;
    door.use(&_p->hands()->prop_user());
    return true;
}

bool Bot::_open_door_near(double r) {
    const glm::dvec3 me = _p->position_d();
    for (PlacedProp* d : _doors()) {
        if (d->open || glm::distance(d->position, me) > r) continue;
        // Somebody else's door stays shut, even when another in reach is ours.
        if (!d->mine()) return false;
        return _use_door(*d);
    }
    return false;
}

bool Bot::_close_door_near(double r) {
    const glm::dvec3 me = _p->position_d();
    for (PlacedProp* d : _doors())
        if (d->open && d->mine() && glm::distance(d->position, me) <= r) return _use_door(*d);
    return false;
}

void Bot::_close_door_behind() {
    if (!_p) return;
    const glm::dvec3 me = _p->position_d();
    const bool has_next = _wp < _path.size();
    for (PlacedProp* d : _doors()) {
        if (!d->open || !d->mine()) continue;
        const double away = glm::distance(d->position, me);
        if (away < 1.3 || away > 2.6) continue;
        if (has_next && glm::distance(d->position, _path[_wp]) < glm::distance(me, _path[_wp])) continue;
        _use_door(*d);
        return;
    }
}

bool Bot::_door_on_path() const {
    const std::vector<PlacedProp*> doors = _doors();
    for (size_t k = _wp; k < _path.size() && k < _wp + 3; ++k)
        for (PlacedProp* d : doors)
            if (glm::distance(d->position, _path[k]) <= 1.6) return true;
    return false;
}
