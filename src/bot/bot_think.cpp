// The state machine: one step of the current state's handler a frame, and
// the priority ladder that picks the next state when a handler is done.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_requests.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "player/player.h"

void Bot::_enter(const std::string& s) {
    ++_serial;
    state = s;
    _state_t = 0.0;
    _check_t = 0.0;
    if (_p) _last_pos = _p->position_d();
    _body.release_all();
    if (s == "recover") {
        _rec_hit = false;
        _rec_dig = BotPath::NO_CELL;
    }
    if (s == "idle") {
        _state_t = -_rng.randf_range(1.5, 5.0);
        _look_yaw = _rng.randf_range(-1.2, 1.2);
    } else if (s == "rest") {
        _state_t = -_rng.randf_range(4.0, 9.0);
        _look_yaw = _rng.randf_range(-0.6, 0.6);
    } else if (s == "walk") {
        _replans = 0;
        ++stats["walks"];
        if (!_plan(true)) {
            ++stats["no_path"];
            // A short idle, without a new entry.
            state = "idle";
            _state_t = -_rng.randf_range(1.0, 3.0);
            _look_yaw = _rng.randf_range(-1.2, 1.2);
        }
    } else if (s == "goto") {
        _replans = 0;
        _legs = 0;
        _plan(false, false);
    }
    _builder->on_enter(s);
}

void Bot::_think(double delta) {
    if (_body.mouse_held() && _body.body_in_aim()) _body.mouse(false);
    _state_t += delta;
    _body.tick_jump(delta);
    if (_sleep_tick(delta)) return;
    _pod_tick(delta);
    // Death, harm, foes, radiation and meals come before any job.
    if (_survive(delta)) return;
    if (state == "idle" || state == "rest") _do_idle(delta);
    else if (state == "walk" || state == "goto") _do_walk(delta);
    else if (state == "craft") _do_craft();
    else if (state == "follow") _requests->do_follow(delta);
    else if (state == "recover") _do_recover(delta);
    else if (state == "charge") _do_charge(delta);
    else if (state == "chest") _do_chest(delta);
    else if (state == "sleep") _do_sleep(delta);
    else if (state == "forage") _do_forage(delta);
    else if (BotBuilder::runs(state)) _builder->run(state, delta);
    else _next();
}

void Bot::_next() {
    if (_p && _p->health() <= 0.0) return;
    const int serial = _serial;
    _decide();
    if (_serial != serial) return;
    _log_once("nothing", engine::strf("не знаю, чем заняться (%s/%s) - отдыхаю", job.c_str(), state.c_str()), 60.0);
    _enter("rest");
}

bool Bot::_decide() {
    // The rungs of later work (the house, the role's jobs, food, sleep, the
    // crew) join this ladder above the stroll as they come; a bot with
    // nothing else to do walks about its place.
    const int serial = _serial;
    // The ladder, from the top; the first rung that acts ends the decision.
    if (_builder->kit_rung()) return true;
    if (_recover_step()) return true;
    // A player's request comes before the bot's own doings.
    if (_requests->step() || _serial != serial) return true;
    if (_sleep_step()) return true;
    if (_pod_step()) return true;
    if (_need_food() && _forage_step()) return true;
    _builder->back_to_house_rung();
    // The house: while it is the job, nothing below it is tried.
    if (_builder->house_rung()) return _serial != serial;
    if (_deposit_step()) return true;
    if (_gun_step()) return true;
    _enter("walk");
    return _serial != serial;
}

void Bot::_do_idle(double delta) {
    if (_p) {
        const glm::dvec3 u = _body.up();
        const glm::dvec3 turned = glm::angleAxis(_look_yaw * delta * 0.6, u) * _p->_fwd;
        _p->_fwd = glm::normalize(turned - u * glm::dot(turned, u));
        _body.pitch_to(std::sin(_state_t * 0.7) * 0.25, delta);
    }
    if (_state_t >= 0.0) _next();
}
