// Night: the bot walks to its own bed and sleeps there until the morning,
// or until hunger, a creature, radiation or a voice close by wakes it; the
// game itself may wake it too. An offline bot has no bed of its own.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_threat.h"
#include "bot/night_ahead.h"
#include "creatures/night_watch.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "player/world_reach.h"
#include "props/placed_prop.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

constexpr double BED_NEAR = 1.6;
// As near as a player's hands reach a prop: a bed among others (the town's)
// is often reached no nearer than a little over 3 m, and the way ends there
// every time; asking for 3 m gave the bed up three times a night.
constexpr double AT_BED = WorldReach::PROP_REACH;
constexpr double FOE_WAKES = 7.0;
constexpr double CHECK_EVERY = 5.0;
// A bot's pace on a long walk (measured: 130-140 m walks to the town's bed
// took 45-75 s), and the least sleep a walk to bed is made for.
constexpr double WALK_PACE = 2.5;
constexpr double SLEEP_WORTH = 30.0;
constexpr const char* SLEEP_BREAK[] = {"idle", "rest",  "walk",    "quarry",  "dig",   "seek_tree",
                                       "chop", "survey", "sand",   "dirt",    "forage",  "plant", "harvest",
                                       "clear", "greet", "build",  "collect", "aim"};

bool breaks_for_bed(const std::string& s) {
    for (const char* b : SLEEP_BREAK)
        if (s == b) return true;
    return false;
}

}  // namespace

bool Bot::_night() const {
    if (!_world || !_p) return false;
    const SkyClock* clock = SkyPart::clock_of(*_world);
    return clock && clock->sun_height(_body.up()) < NightWatch::NIGHT_SUN;
}

bool Bot::is_sleeping() const { return _p && _p->life().sleep.net_sleeping; }

PlacedProp* Bot::_my_bed() const {
    Net* net = _links.net;
    if (_o.offline || !net || !_world) return nullptr;
    // The bed the server keeps as the player's home point on this planet;
    // before the first night, the house plan's bed once it stands, else the
    // bot's own bed nearest it.
    const bool home = glm::dot(net->home_pos, net->home_pos) > 1.0 && net->home_planet == planet_index();
    if (!home)
        if (auto* plan_bed = dynamic_cast<PlacedProp*>(_builder->prop_node("bed"));
            plan_bed && !plan_bed->is_queued_for_deletion() && plan_bed->mine())
            return plan_bed;
    const glm::dvec3 me = _p ? _p->position_d() : glm::dvec3(0.0);
    PlacedProp* own = nullptr;
    double own_d = SLEEP_FAR;
    for (engine::Node* n : _world->children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (!p || p->item != Items::BED || n->is_queued_for_deletion() || !p->mine()) continue;
        if (home && glm::distance(p->position, net->home_pos) <= BED_NEAR) return p;
        if (const double d = glm::distance(p->position, me); !home && d < own_d) {
            own_d = d;
            own = p;
        }
    }
    return own;
}

bool Bot::_sleep_step() {
    if (!_night()) {
        _sleep_tries = 0;
        return false;
    }
    if (_now < _sleep_next || _sleep_tries >= 3 || !_mode.empty() || !_p || _p->in_ship ||
        _p->hunger() < SLEEP_HUNGER || _radiation() > 0.0)
        return false;
    PlacedProp* bed = _my_bed();
    if (!bed || glm::distance(bed->position, _p->position_d()) > SLEEP_FAR) return false;
    // A bed in a guard's ground (a wreck fell by the house) is a walk the
    // walker refuses: the night goes to work, not to a rest beside the way.
    if (const std::string why = walk_barred(bed->position, "sleep"); !why.empty()) {
        log_once(why, why);
        return false;
    }
    // Night here is not night at a bed across the planet's curve: a bot
    // that set out for the town's bed as its own night fell found the
    // town's morning there, slept none or half a minute, and walked back.
    // The bed must still be in its night after the walk and a short sleep
    // (a bed whose dusk comes during the walk is gone to as before).
    if (const SkyClock* clock = SkyPart::clock_of(*_world); clock && glm::dot(bed->position, bed->position) > 1e-6) {
        const double need = glm::distance(bed->position, _p->position_d()) / WALK_PACE + SLEEP_WORTH;
        if (!NightAhead::dark_after(*clock, glm::normalize(bed->position), need)) {
            log_once("bed_morning", "до кровати не успею до утра - займусь делами", 240.0);
            return false;
        }
    }
    ++_sleep_tries;
    _sleep_next = _now + 20.0;
    log_once("to_bed", "ночь - иду спать в свою кровать", 240.0);
    _walker.approach(bed->position, "sleep");
    return true;
}

void Bot::_do_sleep(double delta) {
    (void)delta;
    _body.release_all();
    if (is_sleeping()) return;
    PlacedProp* bed = _my_bed();
    if (!bed || glm::distance(bed->position, _p->position_d()) > AT_BED) {
        log_once("bed_far", "не дошёл до своей кровати - займусь делами", 240.0);
        next();
        return;
    }
    _close_door_near(4.0);
    if (_p->hands()) bed->use(&_p->hands()->prop_user());
    if (is_sleeping()) {
        _slept = true;
        _sleep_tries = 0;
        log("лёг спать в свою кровать");
        return;
    }
    log_once("bed_no", "лечь не вышло (рядом кто-то есть) - попробую позже", 120.0);
    _sleep_next = _now + 45.0;
    next();
}

bool Bot::_sleep_tick(double delta) {
    if (!_p) return false;
    if (!is_sleeping()) {
        if (_slept) {
            // The game woke the bot (another player, the server).
            _slept = false;
            _woke_t = _now;
            _sleep_next = _now + 60.0;
            log("проснулся - разбудили");
            if (state == "sleep") enter("idle");
            return false;
        }
        _sleep_check -= delta;
        if (_sleep_check <= 0.0) {
            _sleep_check = CHECK_EVERY;
            const bool breakable =
                breaks_for_bed(state) || ((state == "goto" || state == "walk") && breaks_for_bed(_walker.after()));
            if (_mode.empty() && breakable && _night()) _sleep_step();
        }
        return false;
    }
    if (_check_death()) return true;
    _was_hp = _p->health();
    _body.release_all();
    BotThreat::Waking w;
    w.day = !_night();
    w.fullness = _p->hunger();
    w.creature_near = _nearest_foe(FOE_WAKES).valid();
    w.guard_coming = _guard_coming().has_value();
    w.landing = _landing_by();
    w.radiation = _radiation() > 0.0;
    // Up, and the step out of the tree follows from where it stands.
    w.tree_coming = _walker.in_coming_tree(_ground.stand_now());
    const std::string why = BotThreat::wake_reason(w);
    if (why.empty()) return true;
    _p->life().sleep.stop_net_sleep();
    _slept = false;
    _woke_t = _now;
    if (!w.day) _sleep_next = _now + 60.0;
    log(why);
    enter("idle");
    return true;
}
