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

void Bot::enter(const std::string& s) {
    const int serial = ++_serial;
    state = s;
    _state_t = 0.0;
    _check_t = 0.0;
    if (_p) _last_pos = _p->position_d();
    _body.release_all();
    bool no_path = false;
    // The strike on the grave is kept over a re-entry: a meal the moment the
    // grave gave the food back ends in the state anew, with the grave gone.
    if (s == "recover") _rec_dig = BotPath::NO_CELL;
    if (s == "wreck") {
        _wreck_pos_set = false;
        _wreck_check_t = 0.0;
    } else if (s == "plant") {
        _sap_had = -1;
        _sap_press_t = -100.0;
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
        if (!plan_path(true)) {
            ++stats["no_path"];
            // A short idle, without a new entry.
            state = "idle";
            _state_t = -_rng.randf_range(1.0, 3.0);
            _look_yaw = _rng.randf_range(-1.2, 1.2);
        }
    } else if (s == "goto") {
        _replans = 0;
        _legs = 0;
        no_path = !plan_path(false, false);
    }
    _builder->on_enter(s);
    // Out of the quarry or the pit, unless entering the state already led elsewhere.
    if (no_path && _serial == serial) _builder->no_path();
}

void Bot::_think(double delta) {
    if (_body.mouse_held() && _body.body_in_aim()) _body.mouse(false);
    _state_t += delta;
    _body.tick_jump(delta);
    // Whatever the bot does now, a block it pressed still waits for the server.
    _builder->watch_pressed();
    if (_sleep_tick(delta)) return;
    _pod_tick(delta);
    _food_seen_tick(delta);
    // Death, harm, foes, radiation and meals come before any job.
    {
        BotFrameTrace::Scope t(_trace, "survive");
        if (_survive(delta)) return;
    }
    if (_dodge_coming_tree(delta)) return;
    // A site just taken that another bot took in the same moment: the one
    // of the two that gives way surveys anew.
    if (_builder->yield_site(_between_jobs())) return;
    // A waiting rocket calls its crew away from ordinary work.
    if (_crew_call_open() && _crew_step()) return;
    BotFrameTrace::Scope traced(_trace, state);
    if (state == "idle" || state == "rest") _do_idle(delta);
    else if (state == "walk" || state == "goto") _do_walk(delta);
    else if (state == "craft") _crafter.do_craft();
    else if (state == "follow") _requests->do_follow(delta);
    else if (state == "recover") _do_recover(delta);
    else if (state == "charge") _do_charge(delta);
    else if (state == "stjob") _do_stjob();
    else if (state == "chest") _do_chest(delta);
    else if (state == "sleep") _do_sleep(delta);
    else if (state == "forage") _do_forage(delta);
    else if (state == "harvest") _do_harvest(delta);
    else if (state == "crack") _do_crack(delta);
    // A stair quarry goes from step to step without the ladder, fifty steps
    // for a deep one: a bot short of food dug on until it starved at the
    // bottom, far under the food it had passed. A build goes from cell to
    // cell the same way while the bag holds blocks, and a cell it cannot
    // reach keeps it walking from stand to stand for minutes. Between two
    // steps or two cells the ladder decides; a search that finds nothing
    // rests the food rung, and the work goes on.
    else if ((state == "quarry" || state == "build") && _need_food()) next();
    else if (BotBuilder::runs(state)) _builder->run(state, delta);
    else if (state == "greet") _do_greet(delta);
    else if (state == "raid") _do_raid(delta);
    else if (state == "board") _do_board(delta);
    else if (state == "ride") _do_ride(delta);
    else if (state == "pad") _do_pad(delta);
    else if (state == "wreck") _do_wreck(delta);
    else if (state == "plant") _do_plant(delta);
    else next();
}

void Bot::next() {
    if (_p && _p->health() <= 0.0) return;
    if (_next_depth >= NEXT_DEPTH_MAX) {
        log_once("decide_loop", engine::strf("решения идут по кругу (%s/%s) - передохну", job.c_str(), state.c_str()),
                  60.0);
        enter("rest");
        return;
    }
    const int serial = _serial;
    {
        BotFrameTrace::Scope t(_trace, "decide");
        ++_next_depth;
        _decide();
        --_next_depth;
    }
    if (_serial != serial) return;
    log_once("nothing", engine::strf("не знаю, чем заняться (%s/%s) - отдыхаю", job.c_str(), state.c_str()), 60.0);
    enter("rest");
}

bool Bot::_decide() {
    // A bot with nothing else to do walks about its place.
    const int serial = _serial;
    // The ladder, from the top; the first rung that acts ends the decision.
    if (_builder->has_site()) {
        home_centre = _builder->home_center();
        if (_builder->home().pad) pad_at = BotHouse::floor_point(*_builder->home().pad);
    }
    if (_builder->kit_rung()) return true;
    if (_recover_step()) return true;
    if (_resume_trip()) return true;
    // A player's request comes before the bot's own doings.
    if (_requests->step() || _serial != serial) return true;
    if (_sleep_step()) return true;
    if (_hide_step()) return true;
    if (_pod_step()) return true;
    if (_need_food()) {
        // A fresh search has gone nowhere yet.
        if (!_food_trip) _food_far = false;
        if (_forage_step()) {
            _food_trip = true;
            return true;
        }
    }
    if (_food_trip_step()) return true;
    // A food search that set the bot to work already (a step cut out of a
    // pit on the way to food on its rim) is not walked over by the food at hand.
    if (_serial == serial && _food_at_hand_step()) return true;
    if (_pager_step()) return true;
    if (_crew_step() || _camp_step()) return true;
    // Drops, graves and wrecks nearby, a crate or an open chest, a sapling to plant.
    if (_loot_step() || _scavenge_step() || _plant_step()) return true;
    _builder->back_to_house_rung();
    if (_o.role == "farmer" && _garden_due() && _garden_step(true)) {
        _garden_next = _now + 3.0;
        return true;
    }
    // On a new planet with no site yet it first walks away from the rocket.
    if (!_builder->has_site() && _colony_spread()) return true;
    // The house: while it is the job, nothing below it is tried.
    {
        BotFrameTrace::Scope t(_trace, "house");
        if (_builder->house_rung()) return _serial != serial;
    }
    if (_deposit_step()) return true;
    if (_rocket_deliver_step()) return true;
    // What neighbours want for their houses, then this house's own fit-out.
    if (_fitout.supply_step() || _fitout.fitout_step()) return true;
    if (_gun_step()) return true;
    if (_o.role != "farmer" && _garden_due() && _garden_step(false)) return true;
    {
        BotFrameTrace::Scope t(_trace, "role");
        if (_role_step()) return true;
    }
    enter("walk");
    return _serial != serial;
}

bool Bot::_crew_call_open() const { return _between_jobs(); }

bool Bot::_between_jobs() const {
    // A bot busy at a chest, a craft or a prop, in the ship already, or on
    // its way to one of those, finishes that first.
    static constexpr std::string_view BUSY[] = {"ride", "board", "chest", "use", "pad", "resume", "craft"};
    for (std::string_view b : BUSY)
        if (state == b || ((state == "goto" || state == "walk") && _walker.after() == b)) return false;
    return _mode.empty();
}

bool Bot::_resume_trip() {
    // A boarding or a ride cut short by a walk or another state goes on while its ship stands there.
    if (_board_rec && (_board_rec->leg == "in" || _board_rec->leg == "out") && _my_ship()) {
        _board_rec->t = 0.0;
        _board_rec->re = 0;
        enter("board");
        return true;
    }
    if (_p && _p->in_ship && state != "board" && _my_ship()) {
        _tap(engine::Key::R);
        _board_rec = Board{};
        _board_rec->leg = "out";
        enter("board");
        return true;
    }
    if (_ride && _ride->ship.get()) {
        _ride->t = 0.0;
        _ride->re = 0;
        enter("ride");
        return true;
    }
    return false;
}

void Bot::_do_idle(double delta) {
    if (_p) {
        const glm::dvec3 u = _body.up();
        const glm::dvec3 turned = glm::angleAxis(_look_yaw * delta * 0.6, u) * _p->look().forward();
        _p->look().set_forward(glm::normalize(turned - u * glm::dot(turned, u)));
        _body.pitch_to(std::sin(_state_t * 0.7) * 0.25, delta);
    }
    if (_state_t >= 0.0) next();
}
