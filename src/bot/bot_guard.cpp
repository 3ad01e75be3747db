// Crash guards: the robots and spider bots that keep a crashed shuttle. They
// are no foes a bot fights (they keep their posts, and a bolt takes 12 of its
// 20 health), so a bot leaves a guarded wreck alone, gives it a berth while
// its guard lies there, runs from a guard that comes for it before the first
// bolt, and keeps out of a live robot's circle until the wreck burns down.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/wreck_reach.h"
#include "creatures/robot.h"
#include "creatures/safe_spawn.h"
#include "creatures/spider_bot.h"
#include "engine/core/log.h"
#include "creatures/creature_sense.h"
#include "player/player.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "world/crash_guards.h"
#include "world/world.h"

namespace {

// A gunner aims from up to 20 m; its bolts carry a little farther.
constexpr double GUARD_REACH = Robot::SHOOT_MAX + 4.0;
// A flight from where a shuttle is falling ends this far from the spot:
// past the berth its wreck and lying guard will be given.
constexpr double LANDING_CLEAR = CrashGuard::WAKE_DIST + 6.0;
// A flight from a spider (which keeps no post) ends once it is this far.
constexpr double GUARD_CLEAR = Robot::SHOOT_MAX + 10.0;
// A guard that would take the bot for its target is run from this near:
// a walking robot needs 8 s from here to a gunner's range.
constexpr double GUARD_WATCH = Robot::SHOOT_MAX + 10.0;
// A robot attacks only whoever stands within its circle; a few metres past
// the edge it turns back to its post, and there a flight ends.
constexpr double CIRCLE_CLEAR = Robot::GUARD_R + 4.0;
// A walk keeps out of the circle with a smaller margin: each metre given
// up is ground the bot could work on while the robot lives.
constexpr double CIRCLE_BERTH = Robot::GUARD_R + 2.0;
// Nearer than its waking distance to the wreck, a lying guard rises (the
// wreck looks every 0.5 s, a walk covers under 2 m meanwhile).
constexpr double WAKE_BERTH = CrashGuard::WAKE_DIST + 2.0;
// A bot racing for a falling shuttle waits this far past its berth: out of
// the flight the berth starts, with its walk's slack to spare.
constexpr double EDGE_PAST = 3.0;
// A falling shuttle whose spot lies this near the one raced for is that one.
constexpr double SAME_SPOT = 3.0;
// From the middle of the circle out past its edge at a run, with detours.
constexpr double FLEE_GUARD_MAX_T = 45.0;
// A flight's path ends this far past the edge, so its last cells lie out.
constexpr double EXIT_PAST = 4.0;
constexpr double WATCH_EVERY = 0.25;
// A walk at a run covers under 2 m between two looks: a waking berth
// entered between them would be walked on through.
constexpr double WALK_LOOK_EVERY = 0.25;
constexpr double ZONES_EVERY = 1.0;

// A live guard and where it keeps watch: a robot its post and circle, a
// spider (which chases wherever it sees) itself.
struct Guard {
    glm::dvec3 at{0.0};
    glm::dvec3 post{0.0};
    bool robot = false;
};

template <typename F>
void each_live_guard(const World& w, F&& f) {
    const CreatureSense* sense = w.part<CreatureSense>();
    if (!sense) return;
    sense->each_creature([&](const CreatureTag& c) {
        if (c.creature_dead()) return;
        if (const auto* r = dynamic_cast<const Robot*>(&c)) {
            // A burning robot staggers to its end and strikes nobody.
            if (r->mob_dead() || r->state == Robot::BURN) return;
            const glm::dvec3 at = c.creature_position();
            f(Guard{at, glm::dot(r->guard_at, r->guard_at) > 0.0 ? r->guard_at : at, true});
        } else if (const auto* s = dynamic_cast<const SpiderBot*>(&c)) {
            if (s->mob_dead()) return;
            f(Guard{c.creature_position(), c.creature_position(), false});
        }
    });
}

// Where each shuttle seen falling will lie: its flames set alight whoever
// stands there when it lands, and its guard's body, thrown out beside it,
// rises at once at whoever is near. A bot that walked on under a falling
// shuttle was set burning by the wreck that landed on it, the robot rose
// beside it, and one blow finished what the flames had left.
template <typename F>
void each_landing(const World& w, F&& f) {
    for (engine::Node* n : w.children()) {
        const auto* pod = dynamic_cast<const FallingPod*>(n);
        if (!pod || pod->landed() || n->is_queued_for_deletion() || glm::dot(pod->target, pod->target) < 1.0) continue;
        f(pod->target);
    }
}

}  // namespace

std::optional<glm::dvec3> Bot::_landing_near(double r) const {
    if (!_world || !_p) return std::nullopt;
    const glm::dvec3 me = _p->position_d();
    std::optional<glm::dvec3> best;
    double best_d = r;
    each_landing(*_world, [&](const glm::dvec3& spot) {
        if (const double d = glm::distance(spot, me); d < best_d) {
            best_d = d;
            best = spot;
        }
    });
    return best;
}

std::optional<glm::dvec3> Bot::_landing_edge(const glm::dvec3& spot) const {
    if (!_world || !_p) return std::nullopt;
    bool falling = false;
    each_landing(*_world, [&](const glm::dvec3& s) { falling = falling || glm::distance(s, spot) < SAME_SPOT; });
    if (!falling) return std::nullopt;
    const glm::dvec3 me = _p->position_d();
    const glm::dvec3 up = glm::normalize(spot);
    glm::dvec3 away = me - spot;
    away -= up * glm::dot(away, up);
    // Right under it: any side will do.
    if (glm::dot(away, away) < 1e-6) away = glm::cross(up, std::abs(up.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0));
    return glm::normalize(spot + glm::normalize(away) * (WAKE_BERTH + EDGE_PAST)) * glm::length(me);
}

std::optional<glm::dvec3> Bot::_guard_near(const glm::dvec3& at, double r) const {
    if (!_world) return std::nullopt;
    std::optional<glm::dvec3> best;
    double best_d = r;
    each_live_guard(*_world, [&](const Guard& g) {
        if (const double d = glm::distance(g.at, at); d < best_d) {
            best_d = d;
            best = g.at;
        }
    });
    return best;
}

bool Bot::_guard_hurts() const { return _p && _guard_near(_p->position_d(), GUARD_REACH).has_value(); }

bool wreck_guarded(World& w, CrashedPod& pod) {
    // A body that still lies there rises as a robot once the bot comes near.
    if (w.part<CrashGuards>() && (pod.guard().has_body() || pod.guard().spider())) return true;
    // A robot gone after someone far off still guards the wreck: it comes
    // back to its post and finds the bot there.
    bool guarded = false;
    each_live_guard(w, [&](const Guard& g) {
        guarded = guarded || glm::distance(g.at, pod.object_position()) < Robot::GUARD_R ||
                  (g.robot && glm::distance(g.post, pod.object_position()) < 2.0);
    });
    return guarded;
}

std::vector<BotPath::Zone> guarded_wrecks(World& w) {
    std::vector<BotPath::Zone> out;
    for (engine::Node* n : w.children()) {
        auto* pod = dynamic_cast<CrashedPod*>(n);
        if (!pod || pod->burned() || pod->taken_apart() || n->is_queued_for_deletion()) continue;
        // A lying guard rises at whoever passes; the circle it then keeps
        // is the robot's, whoever woke it.
        if (wreck_guarded(w, *pod)) out.push_back({pod->object_position(), CIRCLE_BERTH});
    }
    return out;
}

bool Bot::_wreck_guarded(CrashedPod& pod) const { return _world && wreck_guarded(*_world, pod); }

std::optional<glm::dvec3> Bot::_guard_coming() const {
    if (!_world || !_p) return std::nullopt;
    const glm::dvec3 me = _p->position_d();
    std::optional<glm::dvec3> best;
    double best_d = GUARD_WATCH;
    // A robot walks up to whoever stands within its circle, and only to
    // them; nobody in the safe spawn is its target.
    const bool safe = SafeSpawn::in_safe_spawn(*_world, me);
    each_live_guard(*_world, [&](const Guard& g) {
        const double d = glm::distance(g.at, me);
        if (d >= best_d || (g.robot && (safe || glm::distance(g.post, me) > CIRCLE_BERTH))) return;
        best_d = d;
        best = g.at;
    });
    return best;
}

bool Bot::_landing_by() const { return _landing_near(WAKE_BERTH).has_value(); }

bool Bot::_guard_clear() const {
    if (!_world || !_p) return true;
    const glm::dvec3 me = _p->position_d();
    bool clear = true;
    each_live_guard(*_world, [&](const Guard& g) {
        if (g.robot ? glm::distance(g.post, me) < CIRCLE_CLEAR : glm::distance(g.at, me) < GUARD_CLEAR)
            clear = false;
    });
    return clear && !_landing_near(LANDING_CLEAR);
}

const std::vector<BotPath::Zone>& Bot::guard_zones() {
    if (_now - _guard_zones_t < ZONES_EVERY) return _guard_zones;
    _guard_zones_t = _now;
    _guard_zones.clear();
    if (!_world) return _guard_zones;
    std::vector<glm::dvec3> wrecks;
    for (engine::Node* n : _world->children()) {
        auto* pod = dynamic_cast<CrashedPod*>(n);
        if (!pod || pod->burned() || pod->taken_apart() || n->is_queued_for_deletion()) continue;
        wrecks.push_back(pod->object_position());
        if (_world->part<CrashGuards>() && (pod->guard().has_body() || pod->guard().spider()))
            _guard_zones.push_back({pod->object_position(), WAKE_BERTH});
    }
    // A shuttle still falling gets its wreck's berth before it lands.
    each_landing(*_world, [&](const glm::dvec3& spot) { _guard_zones.push_back({spot, WAKE_BERTH}); });
    // A robot's circle is kept out of while its wreck lies there: the robots
    // burn with it. One whose wreck was taken apart guards its post for good,
    // and is only run from when it comes.
    each_live_guard(*_world, [&](const Guard& g) {
        if (!g.robot) return;
        for (const glm::dvec3& w : wrecks)
            if (glm::distance(w, g.post) < 2.0) {
                // Its bolts spare the spawn's safe ground: a bot in the town's
                // house, the house's door within the circle, walks out by it.
                _guard_zones.push_back({g.post, CIRCLE_BERTH, true});
                return;
            }
    });
    return _guard_zones;
}

bool Bot::guard_barred(const glm::dvec3& p) {
    for (const BotPath::Zone& z : guard_zones())
        if (_pathf->holds(z, p)) return true;
    return false;
}

std::string Bot::walk_barred(const glm::dvec3& p, const std::string& after) {
    if (after != "raid" && after != "recover" && rad_banned(p)) return "туда пока не иду - там радиация";
    // Nearer a lying guard it rises, and within a live robot's circle the
    // robot walks up and shoots: the bot waits outside until the wreck burns.
    if (guard_barred(p)) return "туда пока не иду - там охрана челнока";
    // A wreck's own job walks up to it and backs off once the hero burns.
    if (after != "wreck" && fire_barred(p)) return "туда пока не иду - там огонь";
    return {};
}

bool Bot::_walk_meets_guard(double delta) {
    _walk_guard_t -= delta;
    if (_walk_guard_t > 0.0 || !_p) return false;
    _walk_guard_t = WALK_LOOK_EVERY;
    // The plan starts from the centre of the cell the body stands in.
    const GridCell stand = _ground.stand_now();
    const glm::dvec3 me = stand == BotPath::NO_CELL ? _p->position_d() : BotGround::cell_centre(stand);
    for (const BotPath::Zone& z : guard_zones()) {
        // A zone the bot stands in is walked out of, as the plan does.
        if (_pathf->holds(z, me)) continue;
        for (size_t k = _wp; k < _path.size(); ++k)
            if (_pathf->holds(z, _path[k])) return true;
    }
    return false;
}

bool Bot::_guard_watch(double delta) {
    _guard_watch_t -= delta;
    if (_guard_watch_t > 0.0 || _mode == "flee_guard" || _mode == "flee_rad" || _mode == "gun") return false;
    _guard_watch_t = WATCH_EVERY;
    // Aboard a ship the take-off is the way out, not a run on foot: a pilot's
    // run from its seat ended its boarding (it got up and walked out by the
    // wreck), and a crew member's took it off its spot on the deck while its
    // record still told the pilot it stood there.
    if (_aboard()) return false;
    // Under a falling shuttle the bot runs before it lands, out of the berth
    // its wreck will be given.
    if (const auto spot = _landing_near(WAKE_BERTH)) {
        log_once("landing_near", "сюда падает челнок - ухожу", 30.0);
        _flee_guard_start(*spot);
        return true;
    }
    const auto guard = _guard_coming();
    if (!guard) return false;
    log_once("guard_coming", "ко мне идёт охрана челнока - ухожу", 30.0);
    _flee_guard_start(*guard);
    return true;
}

void Bot::_flee_guard_start(const glm::dvec3& guard) {
    // Whatever wreck brought the bot here stays guarded for the next half hour.
    for (engine::Node* n : _world->children()) {
        auto* pod = dynamic_cast<CrashedPod*>(n);
        if (pod && glm::distance(pod->object_position(), guard) < 2.0 * Robot::GUARD_R)
            _wreck_skip.emplace_back(pod, _now + WRECK_SKIP);
    }
    _wreck = engine::NodeRef();
    _wreck_pos_set = false;
    _flee_from = guard;
    _flee_path.clear();
    _flee_wp = 0;
    _flee_plan_t = -100.0;
    _set_mode("flee_guard");
}

glm::dvec3 Bot::_guard_exit() const {
    const glm::dvec3 me = _p->position_d();
    const double r = glm::length(me);
    const glm::dvec3 up = r > 1e-9 ? me / r : glm::dvec3(0.0, 1.0, 0.0);
    const auto flat_unit = [&](const glm::dvec3& v) {
        const glm::dvec3 f = v - up * glm::dot(v, up);
        const double l = glm::length(f);
        return l > 1e-6 ? f / l : glm::dvec3(0.0);
    };
    // The circle that holds the bot the deepest: the robot attacks whoever
    // stands in it, wherever the robot itself has got to.
    std::optional<Guard> holding;
    double deepest = 0.0;
    each_live_guard(*_world, [&](const Guard& g) {
        const double edge = g.robot ? CIRCLE_CLEAR : GUARD_CLEAR;
        if (const double depth = edge - glm::distance(g.post, me); depth > deepest) {
            deepest = depth;
            holding = g;
        }
    });
    if (!holding) return me + flat_unit(me - _flee_from) * GUARD_CLEAR;
    // The shortest way out of a circle runs from its middle; a way that
    // passes by the guard runs into its bolts, so the guard weighs as much.
    glm::dvec3 out = flat_unit(me - holding->post) + flat_unit(me - holding->at);
    if (glm::dot(out, out) < 1e-6) out = flat_unit(_p->look().forward());
    out = glm::normalize(out);
    const glm::dvec3 to = me + out * (deepest + EXIT_PAST);
    return glm::normalize(to) * r;
}

void Bot::_flee_guard_hurt() {
    const auto guard = _p ? _guard_near(_p->position_d(), GUARD_REACH) : std::nullopt;
    if (!guard) return;
    log("меня бьёт охрана челнока - убегаю");
    _flee_guard_start(*guard);
}

bool Bot::_flee_guard_over() {
    // Run from the nearest guard until out of every circle that holds the
    // bot: stopped within one, the robot walked on and shot it.
    if (const auto guard = _guard_near(_p->position_d(), 2.0 * CIRCLE_CLEAR)) _flee_from = *guard;
    // The falling shuttle's spot, while the bot is still that near, is what
    // it runs from: a robot farther off would turn the run back under it.
    if (const auto spot = _landing_near(LANDING_CLEAR)) _flee_from = *spot;
    return _guard_clear() || _mode_t > FLEE_GUARD_MAX_T;
}
