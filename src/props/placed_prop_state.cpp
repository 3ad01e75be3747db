// PlacedProp: the small state every peer sees alike (doors and gates, power
// switches, electric lamps, a station's burning time, a controller's
// charge), and the beds and fish traps that act on their own.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "props/bed_sleeper.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "props/prop_machine.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"


// ------------------------------------------------------------ prop state

void PlacedProp::push_net_state(std::string_view key, int64_t value) {
    // Without a network id or a connection the state simply stays local, so callers may push after
    // each change without checking first.
    PropServices* s = prop_services();
    if (net_id < 0 || !s || !s->networked()) return;
    s->net->ask_prop_state(planet, net_id, key, value);
}

void PlacedProp::apply_net_state(std::string_view key, int64_t value) {
    // The machinery gets first refusal; a key it accepts never reaches the generic handling below.
    if (_machine && _machine->apply_state(*this, key, value)) return;
    if (key == "burn") {
        // A station that runs its own jobs keeps its own count.
        if (!smelt_jobs.empty()) return;
        _burn_left = value > 0 ? double(value) : 0.0;
    } else if (key == "door") {
        // Going through set_door keeps the pose, collision and sound in step with the flag, and a
        // repeated value has no effect.
        if (item == ItemIds::DOOR || item == ItemIds::GATE) set_door(value != 0);
    } else if (key == "sw") {
        if (item != ItemIds::POWER_SWITCH) return;
        open = value != 0;
        _look.show_switch(open);
        _poke_controllers();
    } else if (key == "chg") {
        // A negative charge is stored as 0: -5 gives 0.0, 120 gives 120.0.
        stored_charge = double(std::max<int64_t>(value, 0));
        last_sent_charge = value;
    }
}

// ------------------------------------------------------------ doors and gates

void PlacedProp::toggle_door(PropUser* by) {
    // The local door moves at once, and the value pushed afterwards is read from the updated
    // `open`.
    set_door(!open);
    if (by && by->has_hud())
        by->notify(std::string(item == ItemIds::GATE ? "Калитка " : "Дверь ") + (open ? "открыта" : "закрыта"));
    push_net_state("door", open ? 1 : 0);
}

void PlacedProp::set_door(bool want, bool /*sound*/) {
    // An unchanged state must not replay the swing or the sound, which matters when the same value
    // arrives again from the network.
    if (want == open) return;
    open = want;
    if (item == ItemIds::DOOR) _look.pose_door(open);
    // The hinge turns there over 0.25 s in the frame step.
    if (item == ItemIds::GATE || (item == ItemIds::DOOR && _look.hinge())) _look.swing_hinge(open);
    ++_sound_plays;
    // Outside the tree the door still takes its state, but silently.
    if (PropServices* sv = prop_services(); sv && sv->sounds && is_inside_tree())
        sv->sounds->door_swung(position, item == ItemIds::GATE, open);
    _place_door_box();
}

void PlacedProp::_place_door_box() {
    // The collision box must turn with the leaf, and the sync then carries the change to the
    // prop's bodies.
    _body.turn_door(open);
    _sync_bodies();
}

// ------------------------------------------------------------ power switch

void PlacedProp::_toggle_switch(PropUser* by) {
    // `open` means thrown, so true cuts the power and false restores it.
    open = !open;
    _look.show_switch(open);
    push_net_state("sw", open ? 1 : 0);
    _poke_controllers();
    if (by && by->has_hud())
        by->notify(open ? "Переключатель выключен: обесточено то, что подключено к проводу за ним"
                        : "Переключатель включён");
}

void PlacedProp::_poke_controllers() {
    // Zeroing the timer makes controllers within 48 units due for a grid pass without waiting out
    // their interval. Distance is the only test; whether a wire joins them is not checked here.
    for (PlacedProp* p : all_props())
        if (p->item == ItemIds::CONTROLLER && glm::length(p->position - position) <= HUB_SCAN_RANGE)
            p->grid_timer = 0.0;
}

// ------------------------------------------------------------ bed

void PlacedProp::_sleep(PropUser* by, BedSleeper* sleeper) {
    PropServices* s = prop_services();
    if (!sleeper || !s || !s->sky) return;
    const bool zombie = s->danger && s->danger->zombie_near(position, ZOMBIE_NEAR);
    // Online sleep skips the sun check and leaves the time of day alone: it only records the home
    // position and starts the sleeper's networked sleep.
    if (sleeper->online_sleep()) {
        if (zombie) {
            _notify(by, "Рядом кто-то есть. Спать нельзя");
            return;
        }
        if (s->net) s->net->set_home(position);
        sleeper->start_net_sleep(position);
        return;
    }
    // Offline, the sun's height over the sleeper must be at most 0.12, so 0.10 allows sleep and
    // 0.30 refuses it.
    if (s->sky->sun_height(sleeper->sleeper_up()) > SLEEP_SUN_MAX) {
        _notify(by, "Спать можно только вечером или ночью");
        return;
    }
    if (zombie) {
        _notify(by, "Рядом кто-то есть. Спать нельзя");
        return;
    }
    sleeper->lie_on_bed(position);
    sleeper->start_sleep_veil(SLEEP_SECONDS);
    sleeper->snore(true);
    s->sky->set_time_of_day(SLEEP_MORNING);
    sleeper->offline_sleep_rest();
    sleeper->save_now();
    // Remembered with a three second countdown because the sleep outlasts this call; both pointers
    // are borrowed, not owned.
    _sleeper = sleeper;
    _sleep_user = by;
    _sleep_left = SLEEP_SECONDS;
}

// ------------------------------------------------------------ fish trap

void PlacedProp::trap_tick(double delta) {
    if (net_chest()) return;  // the server runs online traps
    // Losing the last worm or filling up cancels the wait, so a trap that becomes ready again
    // draws a fresh one.
    if (Contents::count(bio, ItemIds::WORM) <= 0 || Items::trap_fish(bio) >= Items::TRAP_FISH_MAX) {
        _trap_timer = -1.0;
        return;
    }
    // A negative timer means no wait is running. A roll of 0.5 gives a wait halfway between the
    // minimum and the maximum.
    if (_trap_timer < 0.0) _trap_timer = Items::TRAP_MIN_SEC + (Items::TRAP_MAX_SEC - Items::TRAP_MIN_SEC) * _rand01();
    _trap_timer -= delta;
    if (_trap_timer > 0.0) return;
    // Reset before the catch is tried, so the next ready tick starts a new wait whether or not a
    // fish was caught.
    _trap_timer = -1.0;
    if (Items::trap_catch(bio, _rand01())) {
        PropServices* s = prop_services();
        if (s && s->refresh_pod) s->refresh_pod(*this);
    }
}
