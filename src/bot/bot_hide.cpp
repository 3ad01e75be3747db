// Hiding at night: a bot that cannot fight (no weapon, or weak) and has no
// bed to go to waits the night out inside its finished house, the door shut
// behind it; the creature scan leaves foes outside the walls alone.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "player/player.h"

namespace {

constexpr double ARMED_ENOUGH = 10.0;
constexpr double HUNGER_FIRST = 8.0;
constexpr double DOOR_NEAR = 5.0;
constexpr double HOME_FAR = 120.0;
constexpr double WALK_EVERY = 40.0;
constexpr int ROOF_LAYERS = 6;

}  // namespace

bool Bot::_inside_home(bool any_job) const {
    const BotBuilder& b = *_builder;
    if (!b.has_site() || (job != "role" && !any_job)) return false;
    const GridCell c = _ground.stand_now();
    if (c.face != b.site().face) return false;
    const int a = c.i - b.site().i, d = c.j - b.site().j, h = c.y - b.site().y;
    return a > 0 && a < b.home().w - 1 && d > 0 && d < b.home().d - 1 && h >= 0 && h <= ROOF_LAYERS;
}

bool Bot::_hide_step() {
    const BotBuilder& b = *_builder;
    if (!_p || !_night() || !b.has_site() || b.home().site == BotPlans::NO_CELL || in_colony()) return false;
    // The house must stand: done, or nine tenths of the home plan built.
    const bool home_plan = b.plan().site == b.home().site && b.plan().role == b.home().role;
    const bool stands =
        job == "role" || (home_plan && !b.cells().empty() && b.built() >= int(0.9 * double(b.cells().size())));
    if (!stands) return false;
    const bool armed = _weapon() >= 0;
    if (armed && _p->health() >= ARMED_ENOUGH) return false;
    // Hunger goes first.
    if (_p->hunger() < HUNGER_FIRST && _best_food() < 0) return false;
    if (_inside_home(true)) {
        _close_door_near(DOOR_NEAR);
        log_once("hide", engine::strf("ночь, а %s - пережду дома", armed ? "мало здоровья" : "бить нечем"), 300.0);
        enter("rest");
        return true;
    }
    if (_now < _hide_next) return false;
    const glm::dvec3 centre = b.home_center();
    if (glm::distance(centre, _p->position_d()) > HOME_FAR) return false;
    _hide_next = _now + WALK_EVERY;
    _walker.go_to(centre, "rest", 1.5);
    return true;
}
