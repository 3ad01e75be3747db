#pragma once
// The hero's controls: the input events (keys, mouse, system notices), the
// held controls polled by name, the panel switches and the menu chain, the
// touch frame, the use action on what the view aims at, and the saves and
// the autosave clock. It keeps the panel and touch state and answers for the
// Player, which routes its events and the HUD's requests here.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input.h"

class HouseCat;
class PilotSeat;
class Player;

namespace engine {
class Node;
}

class HeroControls {
public:
    explicit HeroControls(Player& hero) : _hero(hero) {}

    // One event of the Input's stream.
    void on_event(const engine::InputEvent& e);
    // Held controls by action name: the keys, and on touch the stick and buttons.
    bool held(std::string_view action) const;
    bool touch_button(std::string_view id) const;
    double now_ms() const;
    // The look factor of the settings, lowered while a scope is up.
    double look_sens() const;
    void capture_pointer(bool on);

    // Panels. A station the hero touched ("table", "cutter", ...) by a blow
    // or the use key opens its crafting panel and stays the panel's station.
    void open_station(std::string_view station);
    const std::string& touched_station() const { return _touched_station; }
    void toggle_personal();
    void toggle_crafting();
    void toggle_pager();
    void toggle_pause_menu(bool on);
    void bag_pressed();
    bool any_panel_open() const;

    // The use action: pods and graves, a house cat, props, then stations.
    bool use_aimed_prop();
    void use_at_screen(const glm::dvec2& at);
    // The camera ray through a screen point (pixels, y down).
    glm::dvec3 screen_ray(const glm::dvec2& at) const;
    // The house cat under the aim within 3.2 m, or null; food offered to it
    // (true when a cat was there, whether it ate).
    HouseCat* aimed_cat() const;
    bool offer_cat_food(int item);

    // The touch controls' row of the frame loop.
    void touch_frame();

    // Saves: the save key's (with its notice), a quiet one, and the autosave.
    bool save_game();
    void save_now();
    void autosave();
    void autosave_tick(double delta);
    // Seconds of play counted towards the next autosave.
    double autosave_clock() const { return _autosave_t; }

private:
    void _key_action(const std::string& action);
    void _unhandled_input(const engine::InputEvent& e);
    // A key press while a HUD text field has the keyboard: the field's, not the hero's.
    bool _typing_key(const engine::InputEvent& e) const;
    void _system_event(engine::SystemEvent s);
    void _handle_menu_button();
    void _handle_menu_button_touch();
    void _mouse_button(const engine::InputEvent& e);
    bool _save_blocked() const;
    // The ship whose seat the hero sits in, or null.
    PilotSeat* _seated_ship() const;
    engine::Node* _solar_system() const;

    Player& _hero;
    std::string _touched_station = "table";
    bool _touched_by_hit = false;
    bool _t_build = false, _t_craft = false, _t_exit = false, _t_planet = false, _t_launch = false, _t_menu = false,
         _t_perf = false;
    bool _talk_btn_set = false, _talk_btn_on = false;
    double _autosave_t = 0.0;
    double _autosave_last_ms = -1000000.0;
};
