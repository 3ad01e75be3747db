// The hero's input: events, panel switches, the menu chain, the touch frame and the saves.
#include "player/hero_controls.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/camera_3d.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "houses/house_cat.h"
#include "houses/house_life.h"
#include "houses/houses_part.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/hero_gear.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "sky/pilot_seat.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

using engine::InputEvent;

// The tests run in order: system events pass even while text is typed or the hero is paused, and a
// key pressed while typing is dropped before anything else can act on it.
void HeroControls::on_event(const InputEvent& e) {
    if (e.type == InputEvent::Type::SYSTEM) _system_event(e.system);
    else if (_typing_key(e)) return;
    else if (_hero.can_process()) _unhandled_input(e);  // a paused hero hears no keys; the HUD's menu does
    // A click on the paused game's menu is the menu's: held on while
    // the menu closes or the game leaves, it must not start mining.
    else if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed && _hero.input) _hero.input->swallow(e);
}

bool HeroControls::held(std::string_view action) const {
    return _hero.input && _hero.input->is_action_pressed(action);
}

bool HeroControls::touch_button(std::string_view id) const {
    return _hero.touch && _hero.touch->active && _hero.touch->is_pressed(id);
}

// An injected clock wins and must also count milliseconds. The fallback has an arbitrary starting
// point, so only differences between two readings mean anything; being steady, it keeps the
// autosave gap right when the system time is changed.
double HeroControls::now_ms() const {
    if (_hero.clock_ms) return _hero.clock_ms();
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

double HeroControls::look_sens() const {
    const double setting = _hero.settings ? _hero.settings->get_real("look_sens", 1.0) : 1.0;
    const double k = std::clamp(setting, 0.3, 3.0);
    HeroGear* gear = _hero.hero_gear();
    // The scope factor comes after the clamp, so scoped sensitivity is not held to the 0.3 to 3
    // range.
    return gear && gear->weapons().scoped() ? k * Player::SCOPE_SENS : k;
}

void HeroControls::capture_pointer(bool on) {
    _hero.pointer_captured = on;
    if (_hero.on_pointer_captured) _hero.on_pointer_captured(on);
}

// Both conditions must hold: the hero is marked as in a ship and the gear knows which one.
// Otherwise the result is null and the pilot's keys and buttons are not routed to a ship.
PilotSeat* HeroControls::_seated_ship() const {
    const HeroGear* gear = _hero.hero_gear();
    return _hero.in_ship && gear ? gear->seated_ship() : nullptr;
}

bool HeroControls::_typing_key(const InputEvent& e) const {
    // Releases pass: a talk key held before the field took the focus still ends.
    return e.type == InputEvent::Type::KEY && e.pressed && e.key != engine::Key::ESCAPE && _hero.hud &&
           _hero.hud->typing();
}

void HeroControls::_unhandled_input(const InputEvent& e) {
    const HeroLife& life = _hero.life();
    // Key repeats are dropped here, so holding a panel key toggles the panel once instead of
    // flickering it.
    if (e.echo || life.death.game_over_started()) return;  // the game is over: input is off
    // The respawn choice takes the pointer (the HUD's buttons) while it is open.
    if (life.death.choosing_pod()) return;
    HUD* hud = _hero.hud;
    // Handled before the action lookup and for both press and release, so talking lasts as long as
    // the key is down. The return keeps V from triggering a bound action as well.
    if (e.type == InputEvent::Type::KEY && e.key == engine::Key::V) {
        if (hud) hud->set_talking(e.pressed);
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_MOTION) {
        if (!_hero.pointer_captured) return;
        if (_hero.in_ship) return;  // the ship ignores mouse look
        _hero.turn_view(e.relative, _hero.mouse_sensitivity * look_sens());
        return;
    }
    if (e.type == InputEvent::Type::KEY && e.pressed) {
        if (!_hero.input) return;
        // One key may be bound to several actions, and each of them runs.
        for (const std::string& action : _hero.input->actions_of(e)) _key_action(action);
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) _mouse_button(e);
}

// Pilot actions are taken out first, and the rest fall through a chain in which one branch runs at
// most. Belt actions are matched by shape, a single digit from 1 to 8 after the prefix, so
// "slot_3" selects index 2.
void HeroControls::_key_action(const std::string& a) {
    // Seated, the pilot's keys go to the ship.
    if (PilotSeat* ship = _seated_ship(); ship && (a == "exit_ship" || a == "next_target" || a == "autopilot" || a == "refuel")) {
        ship->pilot_command(a);
        return;
    }
    HeroGear* gear = _hero.hero_gear();
    HeroInventory& inv = _hero.inv;
    if (a == "menu") _handle_menu_button();
    else if (a == "save") save_game();
    else if (a == "use") {
        if (_hero.in_ship) return;
        // The nearest meaning wins: a ship seat in reach, then whatever use_aimed_prop finds, and
        // only when neither answers does the key toggle the personal panel.
        if (PilotSeat* seat = gear ? gear->ship_in_reach() : nullptr) gear->sit_in_ship(*seat);
        else if (!use_aimed_prop()) toggle_personal();
    } else if (a == "eat") _hero.life().survival.eating.try_eat();
    else if (a == "hazmat") inv.toggle_hazmat();
    else if (a == "pager") toggle_pager();
    else if (a == "perf") {
        HUD* hud = _hero.hud;
        if (!hud) return;
        hud->perf_mode = !hud->perf_mode;
        _hero.notify(std::string("Счётчик: ") + (hud->perf_mode ? "подробно" : "кратко"));
    } else if (a == "bag") bag_pressed();
    else if (a.rfind("slot_", 0) == 0 && a.size() == 6 && a[5] >= '1' && a[5] <= '8') inv.select(a[5] - '1');
    else if (a == "exit_ship") {
        // Reached in a ship only when seated_ship() gave null above, so the ship is looked up
        // through the seat instead.
        if (PilotSeat* s = _hero.in_ship && gear ? gear->seat().ship() : nullptr) s->pilot_command("exit_ship");
    } else if (a == "lamp") {
        if (gear) gear->toggle_lamp();
    } else if (a == "torch") static_cast<HudPlayer&>(_hero).toggle_torch();
    // R, Tab, Z, G (ship) and T (place ship) act through the ship's part.
}

void HeroControls::_mouse_button(const InputEvent& e) {
    HUD* hud = _hero.hud;
    if (!_hero.pointer_captured) {
        // A press with the pointer free is never a world action: it is a
        // control's (the crafting panel, the pause menu, a belt slot) or it
        // only takes the pointer back. Swallowed now, held on after the
        // control under it closed the panel and captured the pointer (the
        // belt's bag closes the crafting panel on the press), it starts no
        // dig and hits nothing under the crosshair.
        if (_hero.input) _hero.input->swallow(e);
        // A press on a control leaves the pointer free for it; a press anywhere else only captures
        // the pointer.
        const bool on_ui = hud && (hud->crafting_open || hud->pause_open || hud->ui_at(e.position));
        if (!on_ui) capture_pointer(true);
        return;
    }
    if (hud && hud->crafting_open) return;
    HeroInventory& inv = _hero.inv;
    HeroHands* hands = _hero.hands();
    const int n = int(inv.hotbar.size());
    switch (e.button) {
        case engine::MouseButton::WHEEL_UP:
            // The clamp brings a selection outside the belt back into range before stepping.
            // Adding n - 1 steps back without a negative remainder: with 8 slots, 0 becomes 7 % 8
            // = 7. An empty belt is skipped, as the modulo would divide by zero.
            if (n > 0) inv.select((std::clamp(inv.selected, 0, n - 1) + n - 1) % n);
            break;
        case engine::MouseButton::WHEEL_DOWN:
            if (n > 0) inv.select((std::clamp(inv.selected, 0, n - 1) + 1) % n);
            break;
        case engine::MouseButton::RIGHT:
            if (!_hero.in_ship && hands) hands->use();
            break;
        case engine::MouseButton::MIDDLE:
            if (!_hero.in_ship && hands) hands->pick_block();
            break;
        default:
            break;  // left: mining polls it
    }
}

// Losing focus, pausing and closing can follow each other quickly. They share autosave, whose
// minimum gap keeps such a burst from writing the world several times.
void HeroControls::_system_event(engine::SystemEvent s) {
    switch (s) {
        case engine::SystemEvent::BACK_REQUEST: _handle_menu_button_touch(); break;
        case engine::SystemEvent::PAUSED:
        case engine::SystemEvent::FOCUS_LOST:
        case engine::SystemEvent::CLOSE_REQUEST: autosave(); break;
        default: break;
    }
}

// The pause menu is not counted here, so callers that need the whole screen clear test pause_open
// as well.
bool HeroControls::any_panel_open() const {
    const HUD* hud = _hero.hud;
    return hud && (hud->crafting_open || hud->personal_open || hud->pod_open || hud->pager_open);
}

// Opening closes the crafting panel first so the two never overlap through this path. The pointer
// is freed on opening and captured on closing.
void HeroControls::toggle_personal() {
    HUD* hud = _hero.hud;
    if (!hud) return;
    const HeroInventory& inv = _hero.inv;
    const bool open = !hud->personal_open;
    if (open && hud->crafting_open) hud->toggle_crafting(false, inv.stations_near(), inv.inventory, _touched_station);
    hud->toggle_personal(open, inv.inventory, _hero.journal);
    capture_pointer(!open);
}

void HeroControls::toggle_crafting() {
    HUD* hud = _hero.hud;
    if (!hud) return;
    const HeroInventory& inv = _hero.inv;
    const bool open = !hud->crafting_open;
    const Stations st = inv.stations_near();
    if (open) {
        // Only opening needs a station nearby. The refusal returns before the pointer is touched,
        // so the game keeps its mouse look.
        if (!st.table && !st.furnace && !st.stove && !st.cutter) {
            _hero.notify("Нужен верстак, печь, плита или резательный станок: подойди ближе");
            return;
        }
        if (hud->personal_open) hud->toggle_personal(false, inv.inventory, _hero.journal);
        // When no station was named by open_station, a fixed order decides, not distance: table,
        // furnace, stove, cutter. Standing by a furnace and a cutter opens "furnace".
        if (!_touched_by_hit)
            _touched_station = st.table ? "table" : st.furnace ? "furnace" : st.stove ? "stove" : "cutter";
    }
    _touched_by_hit = false;
    hud->toggle_crafting(open, st, inv.inventory, _touched_station);
    capture_pointer(!open);
}

void HeroControls::toggle_pager() {
    HUD* hud = _hero.hud;
    if (!hud) return;
    const HeroInventory& inv = _hero.inv;
    const bool open = !hud->pager_open;
    // The item and the network game are checked only on opening, so the pager can still be closed
    // after the item is gone or the connection has ended.
    if (open) {
        if (Contents::count(inv.inventory, Items::PAGER) == 0) {
            _hero.notify("Нужен пейджер");
            return;
        }
        if (!_hero.online()) {
            _hero.notify("Пейджер ловит только в сетевой игре");
            return;
        }
        if (hud->personal_open) hud->toggle_personal(false, inv.inventory, _hero.journal);
        if (hud->crafting_open) hud->toggle_crafting(false, inv.stations_near(), inv.inventory, _touched_station);
    }
    hud->toggle_pager(open);
    capture_pointer(!open);
}

void HeroControls::toggle_pause_menu(bool on) {
    HUD* hud = _hero.hud;
    if (!hud) return;
    hud->toggle_pause(on);
    capture_pointer(!on);
    // The pause callback is called only offline. In a network game just the menu and the pointer
    // change.
    if (!_hero.online() && _hero.on_pause) _hero.on_pause(on);
}

void HeroControls::bag_pressed() {
    HUD* hud = _hero.hud;
    if (!hud) return;
    const HeroInventory& inv = _hero.inv;
    // One press closes one panel, the first found open in this order. The bag opens only when none
    // was open, and not in a ship or over the pause menu.
    if (hud->pager_open) hud->toggle_pager(false);
    else if (hud->pod_open) hud->toggle_pod(false, nullptr);
    else if (hud->crafting_open) hud->toggle_crafting(false, inv.stations_near(), inv.inventory, _touched_station);
    else if (hud->personal_open) hud->toggle_personal(false, inv.inventory, _hero.journal);
    else {
        if (!_hero.in_ship && !hud->pause_open) toggle_personal();
        return;
    }
    // With two panels open, the first press leaves the pointer free for the one that remains; it
    // is captured once nothing is left on screen. The branch that opens the bag returns earlier
    // because toggle_personal has already set the pointer.
    if (!any_panel_open() && !hud->pause_open) capture_pointer(true);
}

void HeroControls::_handle_menu_button() {
    HUD* hud = _hero.hud;
    if (!hud) return;
    const HeroInventory& inv = _hero.inv;
    // Works like a back step: the pause menu goes first, then one panel per press, and only a
    // clear screen opens the pause menu.
    if (hud->pause_open) toggle_pause_menu(false);
    else if (hud->pager_open) hud->toggle_pager(false);
    else if (hud->pod_open) hud->toggle_pod(false, nullptr);
    else if (hud->personal_open) hud->toggle_personal(false, inv.inventory, _hero.journal);
    else if (hud->crafting_open) hud->toggle_crafting(false, inv.stations_near(), inv.inventory, _touched_station);
    else {
        toggle_pause_menu(true);
        return;
    }
    if (!any_panel_open() && !hud->pause_open) capture_pointer(true);
}

void HeroControls::_handle_menu_button_touch() {
    if (_hero.hud) {
        _handle_menu_button();
        return;
    }
    // Without any HUD the back button leaves the game: online the stations
    // park their jobs and the kit goes to the server first; offline the world
    // is saved.
    if (!_hero.online()) save_game();
    if (_hero.on_leave_game) _hero.on_leave_game();
}

// Each link may be missing (no world, no houses, no house life), and any gap simply means no cat.
HouseCat* HeroControls::aimed_cat() const {
    World* world = _hero.world;
    HousesPart* part = world ? world->part<HousesPart>() : nullptr;
    HouseLife* life = part ? part->house_life() : nullptr;
    return life ? life->cat_on_ray(_hero.camera_position(), _hero.aim_forward(), 3.2) : nullptr;
}

// True means a cat was under the aim, not that it ate. The item is consumed only when feed()
// accepts it, so a cat that refuses still answers the call but costs nothing.
bool HeroControls::offer_cat_food(int item) {
    HouseCat* cat = aimed_cat();
    if (!cat) return false;
    if (cat->feed()) _hero.inv.consume(item);
    return true;
}

bool HeroControls::use_aimed_prop() {
    // Pods and graves first, then a house cat within 3.2 m, then placed
    // props under the 4 m prop ray.
    if (_hero.life().use_aimed(_hero.camera_position(), _hero.aim_forward(), _hero.reach)) return true;
    // A cat in reach ends the search whatever happens: it is petted when the held item is not food
    // for it, and fed or left alone otherwise. A prop behind it is not used.
    if (HouseCat* cat = aimed_cat()) {
        const int item = _hero.inv.held_item();
        if (!HouseCat::eats(item)) cat->pet();
        else if (cat->feed()) _hero.inv.consume(item);
        return true;
    }
    HeroHands* hands = _hero.hands();
    if (!hands) return false;
    if (PlacedProp* prop = hands->reach().prop_in_reach()) {
        prop->use(&hands->prop_user());
        return true;
    }
    // A bench or a cutter is a block, not a prop: E at one opens its crafting
    // panel, as a bare-handed hit does, instead of the bag.
    const std::optional<BlockRayHit>& target = _hero.look().target();
    if (target && (target->id == Vox::TABLE || target->id == Vox::CUTTER)) {
        open_station(target->id == Vox::CUTTER ? "cutter" : "table");
        return true;
    }
    return false;
}

// The name and the flag must be set before toggle_crafting runs, or it would pick the station by
// its own order. The panel still opens only if some station is near.
void HeroControls::open_station(std::string_view station) {
    _touched_station = std::string(station);
    _touched_by_hit = true;
    toggle_crafting();
}

glm::dvec3 HeroControls::screen_ray(const glm::dvec2& at) const {
    const glm::dvec2 size = _hero.hud ? _hero.hud->viewport_size : glm::dvec2(1280.0, 720.0);
    const glm::dvec3 f = _hero.camera_forward();
    const glm::dvec3 right = glm::normalize(glm::cross(f, _hero.up_vector()));
    const glm::dvec3 cam_up = glm::cross(right, f);
    // Without a usable screen size or tap position the ray falls back to the camera's forward,
    // which also avoids dividing by zero below.
    if (!(size.x > 0.0 && size.y > 0.0) || !std::isfinite(at.x) || !std::isfinite(at.y)) return f;
    const double fov = _hero.camera ? double(_hero.camera->fov_y_degrees) : 70.0;
    // Degrees times pi / 360 is half the vertical view angle in radians, so t is half the view's
    // height at distance 1: about 0.70 for 70 degrees.
    const double t = std::tan(fov * M_PI / 360.0);
    // The pixel is mapped to -1..1 and widened by the aspect ratio. On 1280 x 720 with 70 degrees,
    // a tap at (1280, 360) gives x = 0.70 * 1.78 = 1.245 and y = 0; the screen centre gives the
    // plain forward. The y below is flipped because screen rows grow downwards.
    const double x = (2.0 * at.x / size.x - 1.0) * t * (size.x / size.y);
    const double y = (1.0 - 2.0 * at.y / size.y) * t;
    return glm::normalize(f + right * x + cam_up * y);
}

void HeroControls::use_at_screen(const glm::dvec2& at) {
    // The aim is overridden just for this one call and set back to zero afterwards, so the tap's
    // direction does not linger into later aiming.
    _hero.look().set_aim_dir(screen_ray(at));
    // A ship seat under the tap comes first once ships exist.
    use_aimed_prop();
    _hero.look().set_aim_dir(glm::dvec3(0.0));
}

void HeroControls::touch_frame() {
    Touch* touch = _hero.touch;
    HUD* hud = _hero.hud;
    if (touch && touch->active) {
        const bool can_talk = _hero.online();
        // The button's visibility is sent only when it changes; _talk_btn_set forces the first
        // call, when there is no earlier state to compare with.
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
    // Turns a held button into a single press: true only in the frame where it goes from up to
    // down. `last` is a member passed by reference and carries the state to the next frame.
    auto fresh = [touch](std::string_view id, bool& last) {
        const bool now = touch->is_pressed(id);
        const bool pressed = now && !last;
        last = now;
        return pressed;
    };
    // All seven buttons are sampled before any branch can return. Sampled only where it is used, a
    // button held while a panel closes would count as a new press afterwards.
    const bool menu = fresh("menu", _t_menu);
    const bool craft_btn = fresh("craft", _t_craft);
    const bool build = fresh("build", _t_build);
    const bool perf = fresh("perf", _t_perf);
    const bool exit_btn = fresh("exit", _t_exit);
    const bool planet = fresh("planet", _t_planet);
    const bool launch = fresh("launch", _t_launch);
    if (PilotSeat* ship = _seated_ship()) {
        if (exit_btn) ship->pilot_command("exit_ship");
        if (planet) ship->pilot_command("next_target");
        if (launch) ship->pilot_command("autopilot");
    }

    if (any_panel_open() || (hud && hud->pause_open)) {
        // Look movement and taps made over a panel are thrown away, so they do not turn the view
        // or use something once the panel closes.
        touch->take_look();
        if (craft_btn && hud) {
            if (hud->pager_open) hud->toggle_pager(false);
            else if (hud->pod_open) hud->toggle_pod(false, nullptr);
            else if (hud->personal_open) hud->toggle_personal(false, _hero.inv.inventory, _hero.journal);
            else toggle_crafting();
        }
        touch->drop_taps();
        if (menu) _handle_menu_button_touch();
        return;
    }
    const bool in_ship = _hero.in_ship;
    // Taken even in a ship, where it is then ignored, so the drag does not pile up and swing the
    // view on leaving the seat.
    const glm::dvec2 look = touch->take_look();
    if (!in_ship && (look.x != 0.0 || look.y != 0.0))
        _hero.turn_view(look, _hero.mouse_sensitivity * Player::TOUCH_LOOK_FACTOR * look_sens());
    if (build && !in_ship && _hero.hands()) _hero.hands()->use();
    if (craft_btn) toggle_crafting();
    // A negative x marks the end of the queued taps. Taps made in a ship or on a control are still
    // taken out, but use nothing.
    for (glm::dvec2 tap = touch->take_tap(); tap.x >= 0.0; tap = touch->take_tap())
        if (!in_ship && !(hud && hud->ui_at(tap))) use_at_screen(tap);
    if (menu) _handle_menu_button_touch();
    if (perf && hud) hud->perf_mode = !hud->perf_mode;
}

// ---------------------------------------------------------------- saving

engine::Node* HeroControls::_solar_system() const {
    return _hero.parent() ? _hero.parent()->find_child("SolarSystem") : nullptr;
}

// A dead hero's save is never written: permanent death deletes the slot, and
// a save written behind the respawn choice or the game-over screen would bring
// back the world (or the slot) as it was at the death.
bool HeroControls::_save_blocked() const {
    // Either condition is enough, so the block covers zero health as well as a death still being
    // settled.
    return _hero.health() <= 0.0 || _hero.life().death.pending();
}

// True only when the save was written. Online play and a failed write show a notice, while the
// tutorial and a dead hero refuse silently; a missing save object counts as a failure.
bool HeroControls::save_game() {
    if (_hero.online()) {
        _hero.notify("Сетевая игра: мир хранится на сервере");
        return false;
    }
    if (_hero.tutorial_on() || _save_blocked()) return false;
    const bool ok = _hero.save && _hero.save->save_game(_hero.world, &_hero, _solar_system(), nullptr);
    _hero.notify(ok ? "Игра сохранена" : "Не удалось сохранить");
    return ok;
}

// Keeps the same guards as save_game but shows no notice, and it neither waits for the autosave
// gap nor resets it.
void HeroControls::save_now() {
    if (_hero.online() || _hero.tutorial_on() || _save_blocked() || !_hero.save) return;
    _hero.save->save_game(_hero.world, &_hero, _solar_system(), nullptr);
}

void HeroControls::autosave_tick(double delta) {
    if (_hero.online()) return;
    _autosave_t += delta;
    if (_autosave_t >= Player::AUTOSAVE_EVERY) {
        // Reset before the attempt, so a refused autosave is tried again after a full interval,
        // not on every frame.
        _autosave_t = 0.0;
        autosave();
    }
}

void HeroControls::autosave() {
    const HeroLife& life = _hero.life();
    if (_hero.online() || !_hero.world || !_hero.is_inside_tree() || _hero.tutorial_on() || life.sleep.want_wake() ||
        life.sleep.sleep_hold())
        return;
    if (_save_blocked()) return;
    const double now = now_ms();
    if (now - _autosave_last_ms < Player::AUTOSAVE_MIN_GAP * 1000.0) return;
    // Recorded before the write, so a failed save also waits out the gap. Clearing the periodic
    // timer next to it means a save on lost focus pushes the next timed one a whole interval away.
    _autosave_last_ms = now;
    _autosave_t = 0.0;
    if (_hero.save) _hero.save->save_game(_hero.world, &_hero, _solar_system(), nullptr);
}
