#pragma once
// The HUD, the sibling "HUD" of the World and the hero. For now it keeps the
// panel switches and the values the hero hands it, and draws two things: the
// centred notice line and, in the detailed performance mode, the debug line.
// Notices are the one channel for refusals and news, so they must be seen.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/canvas_item.h"
#include "engine/scene/node.h"
#include "items/contents.h"
#include "items/stations.h"
#include "ui/talk_switch.h"

namespace engine {
class CanvasItem;
class CanvasLayer;
class Font;
}  // namespace engine

class RespawnMenu;
class SleepVeil;

class HUD final : public engine::Node {
public:
    HUD();
    ~HUD() override;

    engine::Node* player = nullptr;
    bool perf_mode = false;
    bool talking = false;
    bool crafting_open = false;
    bool personal_open = false;
    bool pod_open = false;
    bool pager_open = false;
    bool pause_open = false;
    engine::Node* pod = nullptr;
    // Screen size in pixels; the client keeps it current.
    glm::dvec2 viewport_size{1280.0, 720.0};

    // Shows text as the one centred notice line; a new notice replaces it.
    void notify(std::string_view text);
    // Seconds a notice stays: 2.5 + 0.055 per character, kept within 4 to 16.
    static double notice_seconds(std::string_view text);
    // The notice on screen ("" once it is gone), how long it still stays,
    // and how many notices were given.
    const std::string& notice() const { return _notice; }
    double notice_left() const { return _notice_left; }
    int notice_count() const { return _count; }

    void set_vitals(double health, double hunger);
    void set_mining(double fraction);
    void set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& bag);
    void set_scanner_hint(std::string_view text) { _scanner_hint = std::string(text); }
    void set_burn(double k) { _burn = k; }
    void set_toxin(double value, bool nausea);
    void show_scope(bool on) { _scope = on; }
    void show_wake_button(bool on);
    bool wake_button_shown() const { return _wake_button; }
    // The wake button "Встать": 220 px wide, centred, from 166 to 110 px above the bottom.
    engine::Rect2 wake_button_rect() const;
    std::function<void()> on_wake;  // pressing the wake button
    // Push-to-talk through the voice link (none until voice exists: nothing switches).
    void set_talking(bool on);
    TalkSwitch talk_switch;
    // The sleep veil over an offline bed sleep.
    void start_sleep(double seconds);
    SleepVeil* sleep_veil() const { return _veil; }
    // The respawn choice; a click on one of its buttons calls chosen(k).
    bool open_respawn_menu(const std::string& title, const std::string& line, const std::vector<std::string>& buttons,
                           std::function<void(int)> chosen);
    void close_respawn_menu();
    RespawnMenu* respawn_menu() const { return _menu; }
    // A click on the HUD's own buttons (respawn menu, wake button); true when one took it.
    bool click(const glm::dvec2& point);
    void set_debug(std::string_view text);
    bool ui_at(glm::dvec2 /*point*/) const { return false; }

    void toggle_crafting(bool open, const Stations& stations, const Inventory& inv, std::string_view station);
    void refresh_crafting(const Stations& stations, const Inventory& inv);
    void toggle_personal(bool open, const Inventory& inv, const std::vector<std::string>& journal);
    void toggle_pager(bool open) { pager_open = open; }
    void toggle_pause(bool on) { pause_open = on; }
    void toggle_pod(bool open, engine::Node* p);
    void refresh_pod() {}

    // What was last handed in (tests and later panels read these).
    double health() const { return _health; }
    double hunger() const { return _hunger; }
    double mining() const { return _mining; }
    int selected() const { return _selected; }
    const std::vector<ItemId>& hotbar() const { return _hotbar; }
    const std::string& station() const { return _station; }
    const std::string& debug_text() const { return _debug; }
    int crafting_refreshes() const { return _crafting_refreshes; }

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override;

private:
    void _draw();
    void _build_survival();     // hud_survival.cpp
    void _draw_wake_button();  // hud_survival.cpp

    SleepVeil* _veil = nullptr;
    RespawnMenu* _menu = nullptr;
    engine::CanvasLayer* _layer = nullptr;
    engine::CanvasItem* _canvas = nullptr;
    std::shared_ptr<engine::Font> _font;
    std::string _notice;
    double _notice_left = 0.0;
    std::string _debug;
    std::string _scanner_hint;
    double _health = 20.0, _hunger = 20.0, _mining = 0.0, _burn = 0.0, _toxin = 0.0;
    bool _nausea = false, _scope = false, _wake_button = false;
    int _selected = 0;
    std::vector<ItemId> _hotbar;
    std::string _station = "table";
    int _crafting_refreshes = 0;
    bool _drawn_perf = false;
    int _count = 0;
};
