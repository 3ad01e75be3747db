// Crash guards: the robots and spider bots that keep a crashed shuttle. They
// are no foes a bot fights (they keep their posts, and a bolt takes 12 of its
// 20 health), so a bot leaves a guarded wreck alone, and one that a guard
// hurts anyway names it as the cause and runs out of its reach.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "creatures/robot.h"
#include "creatures/spider_bot.h"
#include "engine/core/log.h"
#include "creatures/creature_sense.h"
#include "player/player.h"
#include "structures/crashed_pod.h"
#include "world/crash_guards.h"
#include "world/world.h"

namespace {

// A gunner aims from up to 20 m; its bolts carry a little farther.
constexpr double GUARD_REACH = Robot::SHOOT_MAX + 4.0;
// A flight ends once no live guard stands within this.
constexpr double GUARD_CLEAR = Robot::SHOOT_MAX + 10.0;
constexpr double FLEE_GUARD_MAX_T = 30.0;

}  // namespace

std::optional<glm::dvec3> Bot::_guard_near(const glm::dvec3& at, double r) const {
    if (!_world) return std::nullopt;
    const CreatureSense* sense = _world->part<CreatureSense>();
    if (!sense) return std::nullopt;
    std::optional<glm::dvec3> best;
    double best_d = r;
    sense->each_creature([&](const CreatureTag& c) {
        const auto* z = dynamic_cast<const HostileWalker*>(&c);
        if (!z || !(z->is_robot() || dynamic_cast<const SpiderBot*>(z))) return;
        if (z->mob_dead() || c.creature_dead()) return;
        const double d = glm::distance(c.creature_position(), at);
        if (d < best_d) {
            best_d = d;
            best = c.creature_position();
        }
    });
    return best;
}

bool Bot::_guard_hurts() const { return _p && _guard_near(_p->position_d(), GUARD_REACH).has_value(); }

bool Bot::_wreck_guarded(CrashedPod& pod) const {
    // A body that still lies there rises as a robot once the bot comes near.
    if (_world && _world->part<CrashGuards>() && (pod.guard().has_body() || pod.guard().spider())) return true;
    return _guard_near(pod.object_position(), Robot::GUARD_R).has_value();
}

void Bot::_flee_guard_start() {
    const auto guard = _p ? _guard_near(_p->position_d(), GUARD_REACH) : std::nullopt;
    if (!guard) return;
    log("меня бьёт охрана челнока - убегаю");
    // Whatever wreck brought the bot here stays guarded for the next half hour.
    for (engine::Node* n : _world->children()) {
        auto* pod = dynamic_cast<CrashedPod*>(n);
        if (pod && glm::distance(pod->object_position(), *guard) < 2.0 * Robot::GUARD_R)
            _wreck_skip.emplace_back(pod, _now + WRECK_SKIP);
    }
    _wreck = engine::NodeRef();
    _wreck_pos_set = false;
    _flee_from = *guard;
    _set_mode("flee_guard");
}

bool Bot::_flee_guard_over() {
    const auto guard = _guard_near(_p->position_d(), GUARD_CLEAR);
    if (guard) _flee_from = *guard;
    return !guard || _mode_t > FLEE_GUARD_MAX_T;
}
