/*
 * Turns key, mouse, system and touch input into actions of the hero. Events enter through
 * _unhandled_input, which turns the view itself and passes key actions to _key_action and clicks
 * to _mouse_button, while _touch_frame polls the on-screen controls and ends in the same toggles
 * and use calls. They share pointer_captured: on while the mouse drives the view, off while a
 * panel needs the cursor. _touched_station and _touched_by_hit carry a station's name from
 * open_station into toggle_crafting.
 */
#include "houses/house_cat.h"
#include "houses/house_life.h"
#include "houses/houses_part.h"
// The hero's input: events, panel switches, the menu chain and the touch frame.
#include "player/hero_gear.h"
#include "sky/pilot_seat.h"
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "frontend/settings.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/pilot_seat.h"
#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "engine/render/camera_3d.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

using engine::InputEvent;

// The setting is clamped to 0.3..3.0, so a stored 5 gives 3. The scope factor comes after the
// clamp, so the scoped result is not held to that range.
double Player::look_sens() const {
    const double k = std::clamp(_setting_real("look_sens", 1.0), 0.3, 3.0);
    return _gear && _gear->weapons().scoped() ? k * SCOPE_SENS : k;
}

void Player::capture_pointer(bool on) {
    pointer_captured = on;
    if (on_pointer_captured) on_pointer_captured(on);
}

bool Player::_typing_key(const InputEvent& e) const {
    // Releases pass: a talk key held before the field took the focus still ends.
    return e.type == InputEvent::Type::KEY && e.pressed && e.key != engine::Key::ESCAPE && hud && hud->typing();
}

// The order of the checks matters: game over and the respawn choice block everything below them,
// and key repeats are dropped so that a held key does not flip a panel open and shut.
void Player::_unhandled_input(const InputEvent& e) {
    if (e.echo || _life->death.game_over_started()) return;  // the game is over: input is off
    // The respawn choice takes the pointer (the HUD's buttons) while it is open.
    if (_life->death.choosing_pod()) return;
    // Stands before the pressed-only branch because the release has to arrive too: it is what ends
    // the talking.
    if (e.type == InputEvent::Type::KEY && e.key == engine::Key::V) {
        if (hud) hud->set_talking(e.pressed);
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_MOTION) {
        if (!pointer_captured) return;
        if (in_ship) return;  // the ship ignores mouse look
        turn_view(e.relative, mouse_sensitivity * look_sens());
        return;
    }
    if (e.type == InputEvent::Type::KEY && e.pressed) {
        if (!input) return;
        // One key may carry several actions, and they run one after another.
        for (const std::string& action : input->actions_of(e)) _key_action(action);
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) _mouse_button(e);
}

// Runs one action by name; unknown names do nothing. A slot name must be exactly six characters
// ending in 1 to 8: "slot_3" selects index 2, "slot_9" is ignored.
void Player::_key_action(const std::string& a) {
    // Seated, the pilot's keys go to the ship.
    if (PilotSeat* ship = seated_ship(); ship && (a == "exit_ship" || a == "next_target" || a == "autopilot" || a == "refuel")) {
        ship->pilot_command(a);
        return;
    }
    if (a == "menu") _handle_menu_button();
    else if (a == "save") save_game();
    else if (a == "use") {
        if (in_ship) return;
        // A ship in reach wins over whatever is under the crosshair, and the personal panel opens
        // only when neither takes the press.
        if (PilotSeat* seat = ship_in_reach()) sit_in_ship(*seat);
        else if (!use_aimed_prop()) toggle_personal();
    } else if (a == "eat") _try_eat();
    else if (a == "hazmat") inv.toggle_hazmat();
    else if (a == "pager") toggle_pager();
    else if (a == "perf") {
        if (!hud) return;
        hud->perf_mode = !hud->perf_mode;
        notify(std::string("Счётчик: ") + (hud->perf_mode ? "подробно" : "кратко"));
    } else if (a == "bag") bag_pressed();
    else if (a.rfind("slot_", 0) == 0 && a.size() == 6 && a[5] >= '1' && a[5] <= '8') inv.select(a[5] - '1');
    else if (a == "exit_ship") {
        if (PilotSeat* s = in_ship && _gear ? _gear->seat().ship() : nullptr) s->pilot_command("exit_ship");
    } else if (a == "lamp") toggle_lamp();
    else if (a == "torch") toggle_torch();
    // R, Tab, Z, G (ship) and T (place ship) act through the ship's part.
}

void Player::_mouse_button(const InputEvent& e) {
    if (!pointer_captured) {
        // A press with the pointer free is never a world action: it is a
        // control's (the crafting panel, the pause menu, a belt slot) or it
        // only takes the pointer back. Swallowed now, held on after the
        // control under it closed the panel and captured the pointer (the
        // belt's bag closes the crafting panel on the press), it starts no
        // dig and hits nothing under the crosshair.
        if (input) input->swallow(e);
        const bool on_ui = hud && (hud->crafting_open || hud->pause_open || hud->ui_at(e.position));
        if (!on_ui) capture_pointer(true);
        return;
    }
    if (hud && hud->crafting_open) return;
    const int n = int(inv.hotbar.size());
    switch (e.button) {
        case engine::MouseButton::WHEEL_UP:
            // Adding n - 1 steps back without a negative remainder: with 8 slots, slot 0 goes to
            // (0 + 7) % 8 = 7. The clamp first brings a selection outside the belt back into it,
            // and n > 0 guards the division.
            if (n > 0) inv.select((std::clamp(inv.selected, 0, n - 1) + n - 1) % n);
            break;
        case engine::MouseButton::WHEEL_DOWN:
            if (n > 0) inv.select((std::clamp(inv.selected, 0, n - 1) + 1) % n);
            break;
        case engine::MouseButton::RIGHT:
            if (!in_ship) place_block();
            break;
        case engine::MouseButton::MIDDLE:
            if (!in_ship) _pick_block();
            break;
        default:
            break;  // left: mining polls it
    }
}

// Losing focus, being paused and being asked to close all save at once, since the process may not
// get another chance to.
void Player::_system_event(engine::SystemEvent s) {
    switch (s) {
        case engine::SystemEvent::BACK_REQUEST: _handle_menu_button_touch(); break;
        case engine::SystemEvent::PAUSED:
        case engine::SystemEvent::FOCUS_LOST:
        case engine::SystemEvent::CLOSE_REQUEST: autosave(); break;
        default: break;
    }
}

void Player::toggle_personal() {
    if (!hud) return;
    const bool open = !hud->personal_open;
    // Crafting closes first, so the two panels are not up together.
    if (open && hud->crafting_open) hud->toggle_crafting(false, stations_near(), inv.inventory, _touched_station);
    hud->toggle_personal(open, inv.inventory, journal);
    capture_pointer(!open);
}

// Opening needs a station nearby; closing does not, so the panel can still be shut after walking
// away.
void Player::toggle_crafting() {
    if (!hud) return;
    const bool open = !hud->crafting_open;
    const Stations st = stations_near();
    if (open) {
        if (!st.table && !st.furnace && !st.stove && !st.cutter) {
            notify("Нужен верстак, печь, плита или резательный станок: подойди ближе");
            return;
        }
        if (hud->personal_open) hud->toggle_personal(false, inv.inventory, journal);
        // When no station was named by open_station, the first one near wins in the order table,
        // furnace, stove, cutter: with a table and a stove both near, the panel opens for the
        // table.
        if (!_touched_by_hit)
            _touched_station = st.table ? "table" : st.furnace ? "furnace" : st.stove ? "stove" : "cutter";
    }
    // The named station counts for one toggle only; left set, the next opening by button would
    // reuse the old name.
    _touched_by_hit = false;
    hud->toggle_crafting(open, st, inv.inventory, _touched_station);
    capture_pointer(!open);
}

// Both conditions are checked before other panels are closed, so a refused pager leaves the screen
// as it was. Closing has no conditions.
void Player::toggle_pager() {
    if (!hud) return;
    const bool open = !hud->pager_open;
    if (open) {
        if (Contents::count(inv.inventory, Items::PAGER) == 0) {
            notify("Нужен пейджер");
            return;
        }
        if (!online()) {
            notify("Пейджер ловит только в сетевой игре");
            return;
        }
        if (hud->personal_open) hud->toggle_personal(false, inv.inventory, journal);
        if (hud->crafting_open) hud->toggle_crafting(false, stations_near(), inv.inventory, _touched_station);
    }
    hud->toggle_pager(open);
    capture_pointer(!open);
}

void Player::toggle_pause_menu(bool on) {
    if (!hud) return;
    hud->toggle_pause(on);
    capture_pointer(!on);
    // Only an offline game reports the pause; online the menu is just an overlay here.
    if (!online() && on_pause) on_pause(on);
}

// Closes one open panel per press, and opens the personal one only when none of the four was open.
void Player::bag_pressed() {
    if (!hud) return;
    if (hud->pager_open) hud->toggle_pager(false);
    else if (hud->pod_open) hud->toggle_pod(false, nullptr);
    else if (hud->crafting_open) hud->toggle_crafting(false, stations_near(), inv.inventory, _touched_station);
    else if (hud->personal_open) hud->toggle_personal(false, inv.inventory, journal);
    else {
        if (!in_ship && !hud->pause_open) toggle_personal();
        return;
    }
    // The pointer goes back to the view only once the last panel is gone.
    if (!_any_panel_open() && !hud->pause_open) capture_pointer(true);
}

// Peels off one layer per press, the pause menu first; with nothing left to close, it opens the
// pause menu.
void Player::_handle_menu_button() {
    if (!hud) return;
    if (hud->pause_open) toggle_pause_menu(false);
    else if (hud->pager_open) hud->toggle_pager(false);
    else if (hud->pod_open) hud->toggle_pod(false, nullptr);
    else if (hud->personal_open) hud->toggle_personal(false, inv.inventory, journal);
    else if (hud->crafting_open) hud->toggle_crafting(false, stations_near(), inv.inventory, _touched_station);
    else {
        toggle_pause_menu(true);
        // toggle_pause_menu has already set the pointer free, so the capture below is skipped.
        return;
    }
    if (!_any_panel_open() && !hud->pause_open) capture_pointer(true);
}

void Player::_handle_menu_button_touch() {
    if (hud) {
        _handle_menu_button();
        return;
    }
    // Without any HUD the back button leaves the game: online the stations
    // park their jobs and the kit goes to the server first; offline the world
    // is saved.
    if (!online()) save_game();
    if (on_leave_game) on_leave_game();
}

HouseCat* Player::aimed_cat() const {
    HousesPart* part = world ? world->part<HousesPart>() : nullptr;
    HouseLife* life = part ? part->house_life() : nullptr;
    return life ? life->cat_on_ray(camera_position(), aim_forward(), 3.2) : nullptr;
}

// True means a cat was aimed at, even if it refused the food; the item is spent only when feed()
// accepts it. Whether the item is cat food is left to the caller.
bool Player::offer_cat_food(int item) {
    HouseCat* cat = aimed_cat();
    if (!cat) return false;
    if (cat->feed()) inv.consume(item);
    return true;
}

// Returns true as soon as something takes the use; on false the use key falls back to the personal
// panel.
bool Player::use_aimed_prop() {
    // Pods and graves first, then a house cat within 3.2 m, then placed
    // props under the 4 m prop ray.
    if (_life->use_aimed(camera_position(), aim_forward(), reach)) return true;
    if (HouseCat* cat = aimed_cat()) {
        const int item = inv.held_item();
        if (!HouseCat::eats(item)) cat->pet();
        else if (cat->feed()) inv.consume(item);
        return true;
    }
    if (!_hands) return false;
    if (PlacedProp* prop = _hands->reach().prop_in_reach()) {
        prop->use(&_hands->prop_user());
        return true;
    }
    // A bench or a cutter is a block, not a prop: E at one opens its crafting
    // panel, as a bare-handed hit does, instead of the bag.
    const std::optional<BlockRayHit>& target = _look.target();
    if (target && (target->id == Vox::TABLE || target->id == Vox::CUTTER)) {
        open_station(target->id == Vox::CUTTER ? "cutter" : "table");
        return true;
    }
    return false;
}

// Both fields must be set before the toggle, which reads them to keep this station over its own
// choice.
void Player::open_station(std::string_view station) {
    _touched_station = std::string(station);
    _touched_by_hit = true;
    toggle_crafting();
}

// Turns a screen point into a world direction. At 1280x720 and 70 degrees, t = tan(35°), about
// 0.70: the centre gives the plain forward, the right edge x = 0.70 * 16/9, about 1.24. Screen y
// grows downwards, hence the flipped sign in y.
glm::dvec3 Player::screen_ray(const glm::dvec2& at) const {
    const glm::dvec2 size = hud ? hud->viewport_size : glm::dvec2(1280.0, 720.0);
    const glm::dvec3 f = camera_forward();
    const glm::dvec3 right = glm::normalize(glm::cross(f, up_vector()));
    const glm::dvec3 cam_up = glm::cross(right, f);
    // Written as a negated test so that a NaN size fails it as well as a zero one; the ray then
    // falls back to straight ahead.
    if (!(size.x > 0.0 && size.y > 0.0) || !std::isfinite(at.x) || !std::isfinite(at.y)) return f;
    const double fov = camera ? double(camera->fov_y_degrees) : 70.0;
    const double t = std::tan(fov * M_PI / 360.0);
    const double x = (2.0 * at.x / size.x - 1.0) * t * (size.x / size.y);
    const double y = (1.0 - 2.0 * at.y / size.y) * t;
    return glm::normalize(f + right * x + cam_up * y);
}

void Player::use_at_screen(const glm::dvec2& at) {
    // The tap's direction replaces the aim for this one use and is reset to zero afterwards, so it
    // does not linger. Unlike the use key, a tap that finds nothing opens no panel.
    _look.set_aim_dir(screen_ray(at));
    // A ship seat under the tap comes first once ships exist.
    use_aimed_prop();
    _look.set_aim_dir(glm::dvec3(0.0));
}

void Player::_touch_frame() {
    if (touch && touch->active) {
        const bool can_talk = online();
        // The button is touched on the first pass and then only when the online state changes.
        if (!_talk_btn_set || can_talk != _talk_btn_on) {
            touch->set_btn_visible("talk", can_talk);
            _talk_btn_set = true;
            _talk_btn_on = can_talk;
        }
        if (hud) {
            if (can_talk) hud->set_talking(touch->is_pressed("talk"));
            else if (hud->talking) hud->set_talking(false);
        }
    }
    if (!touch || !touch->active) return;
    // True only in the frame a button goes down, so holding it acts once.
    auto fresh = [this](std::string_view id, bool& last) {
        const bool now = touch->is_pressed(id);
        const bool pressed = now && !last;
        last = now;
        return pressed;
    };
    // All buttons are sampled before any branch, which keeps their last states current while a
    // panel is open; otherwise a button held across its closing would count as a new press.
    const bool menu = fresh("menu", _t_menu);
    const bool craft_btn = fresh("craft", _t_craft);
    const bool build = fresh("build", _t_build);
    const bool perf = fresh("perf", _t_perf);
    const bool exit_btn = fresh("exit", _t_exit);
    const bool planet = fresh("planet", _t_planet);
    const bool launch = fresh("launch", _t_launch);
    if (PilotSeat* ship = seated_ship()) {
        if (exit_btn) ship->pilot_command("exit_ship");
        if (planet) ship->pilot_command("next_target");
        if (launch) ship->pilot_command("autopilot");
    }

    if (_any_panel_open() || (hud && hud->pause_open)) {
        // Look movement and taps are thrown away here, or they would turn the view and use things
        // once the panel closes.
        touch->take_look();
        if (craft_btn && hud) {
            if (hud->pager_open) hud->toggle_pager(false);
            else if (hud->pod_open) hud->toggle_pod(false, nullptr);
            else if (hud->personal_open) hud->toggle_personal(false, inv.inventory, journal);
            else toggle_crafting();
        }
        touch->drop_taps();
        if (menu) _handle_menu_button_touch();
        return;
    }
    const glm::dvec2 look = touch->take_look();
    if (!in_ship && (look.x != 0.0 || look.y != 0.0)) turn_view(look, mouse_sensitivity * TOUCH_LOOK_FACTOR * look_sens());
    if (build && !in_ship) place_block();
    if (craft_btn) toggle_crafting();
    // Drains the whole tap queue, whose end is a negative x. Taps made in a ship or on the HUD are
    // taken out too, but use nothing.
    for (glm::dvec2 tap = touch->take_tap(); tap.x >= 0.0; tap = touch->take_tap())
        if (!in_ship && !(hud && hud->ui_at(tap))) use_at_screen(tap);
    if (menu) _handle_menu_button_touch();
    if (perf && hud) hud->perf_mode = !hud->perf_mode;
}
