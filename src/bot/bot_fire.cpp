// Fires a walk keeps out of: a crashed shuttle's wreck while it burns and
// trees lightning set alight. One step through flames sets the hero burning
// for seconds after it leaves them, so a walk goes round with a berth wider
// than the flames' reach, and a goal inside that berth is not walked to.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "engine/scene/scene_tree.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/weather_fx.h"
#include "structures/crashed_pod.h"
#include "world/world.h"

namespace {

// Fires farther than this cannot lie on any walk the bot plans now.
constexpr double FIRE_SEE = 150.0;
// A wreck's flames set alight whoever comes within 1.5 m of one; a walk's
// waypoint lies at a cell's middle and the body overshoots it a little.
constexpr double WRECK_FIRE_BERTH = CrashedPod::FIRE_REACH + 2.0;
// A burning tree sets alight whoever stands within 2.5 m of its trunk.
constexpr double TREE_FIRE_BERTH = 2.5 + 2.0;
constexpr double FIRE_ZONES_EVERY = 1.0;
// A burning hero nearer a flame than this steps away from it.
constexpr double FIRE_FLEE_NEAR = 8.0;
// Long enough to run out of any berth; the burning itself goes on 3.5 s.
constexpr double FLEE_FIRE_MAX_T = 10.0;

}  // namespace

const std::vector<BotPath::Zone>& Bot::fire_zones() {
    if (_now - _fire_zones_t < FIRE_ZONES_EVERY) return _fire_zones;
    _fire_zones_t = _now;
    _fire_zones.clear();
    if (!_world || !_p) return _fire_zones;
    const glm::dvec3 me = _p->position_d();
    for (engine::Node* n : _world->children()) {
        const auto* pod = dynamic_cast<const CrashedPod*>(n);
        if (!pod || pod->taken_apart() || !pod->fire_burning() || n->is_queued_for_deletion()) continue;
        if (glm::distance(pod->object_position(), me) > FIRE_SEE) continue;
        for (const glm::dvec3& p : pod->fire_points()) _fire_zones.push_back({p, WRECK_FIRE_BERTH});
    }
    if (const engine::SceneTree* t = tree())
        for (engine::Node* n : t->get_nodes_in_group(FireSource::GROUP)) {
            const auto* fx = dynamic_cast<const WeatherFx*>(n);
            if (!fx) continue;
            for (const TreeFire& f : fx->fires().fires()) {
                if (f.done || glm::distance(f.pos, me) > FIRE_SEE) continue;
                // The trunk burns from its foot to the crown: zones along it.
                const glm::dvec3 up = glm::normalize(f.pos);
                for (int k = 0; k <= f.top - f.base; k += 2)
                    _fire_zones.push_back({f.pos - up * double(k), TREE_FIRE_BERTH});
            }
        }
    return _fire_zones;
}

bool Bot::fire_barred(const glm::dvec3& p) {
    for (const BotPath::Zone& z : fire_zones())
        if (glm::distance(p, z.centre) < z.radius) return true;
    return false;
}

std::optional<glm::dvec3> Bot::_fire_nearest(double r) {
    if (!_p) return std::nullopt;
    const glm::dvec3 me = _p->position_d();
    std::optional<glm::dvec3> best;
    double best_d = r;
    for (const BotPath::Zone& z : fire_zones())
        if (const double d = glm::distance(z.centre, me); d < best_d) {
            best_d = d;
            best = z.centre;
        }
    return best;
}

bool Bot::_fire_watch() {
    // A wreck's own job backs off from its flames by itself.
    if (!_p || !_mode.empty() || state == "wreck" || !_p->life().is_burning()) return false;
    const auto fire = _fire_nearest(FIRE_FLEE_NEAR);
    if (!fire) return false;
    log_once("fire_flee", "горю - отхожу от огня", 30.0);
    _flee_from = *fire;
    _set_mode("flee_fire");
    return true;
}

bool Bot::_flee_fire_over() {
    if (_mode_t > FLEE_FIRE_MAX_T) return true;
    if (const auto fire = _fire_nearest(FIRE_FLEE_NEAR)) _flee_from = *fire;
    return !fire_barred(_p->position_d());
}
