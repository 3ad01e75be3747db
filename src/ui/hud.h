#pragma once
// The HUD: the whole in-game interface, one overlay layer and the scene node
// "HUD", sibling of World, Player, Touch and SolarSystem. Every control is
// built in code when it enters the scene, in a fixed order that is also the
// stacking order; afterwards pieces are only shown, hidden and redrawn. The
// Player sets `player` and drives it every frame; props, creatures, the
// tutorial and the Net reach it by name. Notices are the one channel for
// refusals and news, so they must be seen.
//
// Its pieces by file: hud.cpp (frame, notice, status lines, lost link),
// hud_belt.cpp (what goes to the belt and the cells, point test, performance overlay),
// hud_vitals.cpp (burn, crosshair, mining strip, scope),
// hud_pause.cpp (what the pause menu's buttons do: the ways out of the game).
// The panels are their own classes, each owning its controls behind a narrow
// interface: CraftPanel (recipes and the station output box), PersonalPanel,
// PodPanel (every container), PagerPanel (mail and forum), SettingsPanel,
// PauseMenu, VitalsBar (hearts, food, the toxin bar and haze) and BeltBar (the
// hotbar's slots and the bag slot); ItemCells draws an item in any cell.
// The HUD builds them, keeps their open flags and gives them their frame.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/files/json_file.h"
#include "engine/files/key_file.h"
#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"
#include "engine/ui/ui_canvas.h"
#include "items/contents.h"
#include "items/craft_state.h"
#include "items/stations.h"
#include "ui/belt_bar.h"
#include "ui/craft_panel.h"
#include "ui/item_cells.h"
#include "ui/pager_panel.h"
#include "ui/pause_menu.h"
#include "ui/personal_panel.h"
#include "ui/settings_panel.h"
#include "ui/pod_panel.h"
#include "ui/sleep_veil.h"
#include "ui/talk_switch.h"
#include "ui/vitals_bar.h"
#include "world/notice_sink.h"

namespace engine {
class AudioDevice;
class Button;
class CheckBox;
class ColorRect;
class Control;
class HSlider;
class Input;
class Label;
class LineEdit;
class Panel;
class WebRequests;
class ScrollContainer;
class ShaderMaterial;
class TextureRect;
struct RenderStats;
}  // namespace engine

class HudContainer;
class HudNet;
class HudPlayer;
class HudTutorial;
class Save;
class Settings;

// Seconds a notice stays: 2.5 + 0.055 per character, kept within 4 to 16.
double hud_notice_seconds(std::string_view text);

class HUD final : public engine::UiCanvas, public NoticeSink {
public:
    static constexpr int SLOT = 52;
    static constexpr int PAD = 4;
    static constexpr int BELT_SLOTS = BeltBar::SLOTS;
    static constexpr float BELT_W = 9 * SLOT + 8 * PAD;  // 500 px
    static constexpr int LAYER = 1;
    static constexpr double BAG_PRESS_GAP_MS = BeltBar::BAG_PRESS_GAP_MS;
    static constexpr double ONLINE_EXIT_WAIT = 0.3;
    static constexpr std::string_view RESTART_ALL_TEXT = PauseMenu::RESTART_ALL_TEXT;

    HUD();
    ~HUD() override;

    // Set by the Player when it registers; a Node that implements HudPlayer.
    engine::Node* player = nullptr;
    // Services the client hands in before the scene enters (each may stay null).
    Settings* settings = nullptr;
    Save* save = nullptr;
    engine::Input* input = nullptr;
    const engine::RenderStats* render_stats = nullptr;
    engine::AudioDevice* audio = nullptr;  // the item card's voice lines; silent without
    bool touch_screen = false;             // a phone or a touch screen: the talk button is an indicator
    std::function<void()> open_main_menu;  // leaves the game scene
    std::function<double()> clock_ms;      // process clock; steady clock by default

    bool perf_mode = false;
    bool talking = false;
    bool crafting_open = false;
    bool personal_open = false;
    bool pod_open = false;
    bool pager_open = false;
    bool pause_open = false;
    engine::Node* pod = nullptr;

    // --- the frame (hud.cpp)
    void notify(std::string_view text) override;
    // The notice on screen ("" once it is gone), how long it still stays,
    // and how many notices were given.
    const std::string& notice() const;
    double notice_left() const { return _notice_timer; }
    int notice_count() const { return _count; }
    void set_mining(double fraction);
    void set_scanner_hint(std::string_view text);
    // A text field has the keyboard: every key but Esc is the field's.
    bool typing() const;

    // --- belt (hud_belt.cpp)
    void set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& bag);
    void set_piloting(bool on);
    bool ui_at(glm::dvec2 point);
    void set_debug(std::string_view text);
    engine::Panel* make_cell(engine::Control* parent, float side);
    void fill_cell(engine::Control* cell, ItemId item, int count);

    // --- vitals and overlays (hud_vitals.cpp)
    void set_vitals(double health, double hunger);
    void set_toxin(double value, bool nausea);
    void set_burn(double k);
    void show_scope(bool on);

    // --- pause menu and settings (hud_pause.cpp)
    void toggle_pause(bool on);
    // The settings panel (settings_panel.cpp) in place of the pause menu, or back.
    void show_game_settings(bool on);
    SettingsPanel& settings_panel() { return _settings_panel; }
    // The frame-rate overlay on or off (the settings' "show_fps").
    void show_fps(bool on);

    // --- crafting panel (craft_panel.cpp, craft_station_out.cpp): the HUD
    // keeps the open flag and the active station.
    static constexpr int BAG_CELLS = 49;
    void toggle_crafting(bool open, const Stations& stations, const Inventory& inv, std::string_view station = "table");
    void refresh_crafting(const Stations& stations, const Inventory& inv);
    CraftPanel& crafting() { return _craft; }
    const CraftPanel& crafting() const { return _craft; }
    std::string active_station = "table";

    // --- personal panel (personal_panel.cpp): the HUD keeps the open flag.
    void toggle_personal(bool open, const Inventory& inv, const std::vector<std::string>& journal);
    void refresh_personal(const Inventory& inv, const std::vector<std::string>& journal);
    PersonalPanel& personal() { return _personal; }
    const PersonalPanel& personal() const { return _personal; }
    // Opens the item card for item (the panels' "?" buttons).
    void open_item_card(ItemId item);
    // The item the item card was last asked to open for (-1 before any).
    ItemId card_item() const { return _card_item; }

    // --- container panel (pod_panel.cpp, pod_panel_kinds.cpp): the HUD keeps
    // the open flag and the open node.
    void toggle_pod(bool open, engine::Node* p);
    void refresh_pod();
    PodPanel& pod_panel() { return _pod_panel; }
    const PodPanel& pod_panel() const { return _pod_panel; }

    // --- panels of later work: their switches only
    // --- survival (hud_survival.cpp): the wake button "Встать" (pressing it
    // calls on_wake), push-to-talk through the voice link, the sleep veil,
    // and the respawn choice (pressing button k calls chosen(k)).
    void show_wake_button(bool on);
    bool wake_button_shown() const { return _wake_button; }
    engine::Button* wake_button() const { return _wake_btn; }
    std::function<void()> on_wake;
    // Voice sending on or off; the talk button shows it ("TalkButton").
    void set_talking(bool on);
    TalkSwitch talk_switch;
    engine::Button* talk_button() const { return _talk_btn; }
    void start_sleep(double seconds);
    const SleepVeil& sleep_veil() const { return _veil; }
    bool open_respawn_menu(const std::string& title, const std::string& line, const std::vector<std::string>& buttons,
                           std::function<void(int)> chosen);
    void close_respawn_menu();
    const std::vector<engine::Button*>& respawn_buttons() const { return _menu_buttons; }
    // --- the pager panel (pager_panel.cpp, pager_forum.cpp): the HUD keeps
    // the open flag and hands the panel its frame.
    void toggle_pager(bool open);
    PagerPanel& pager() { return _pager; }

    // What was last handed in (tests and later panels read these).
    double health() const { return _vitals.health(); }
    double hunger() const { return _vitals.hunger(); }
    double mining() const { return _mining; }
    int selected() const { return _belt.selected(); }

    // The belt and vitals controls the tutorial's highlight frames (null or
    // empty before the HUD is built).
    struct Landmarks {
        std::span<engine::Panel* const> slots;
        engine::Panel* bag_slot = nullptr;
        std::span<engine::TextureRect* const> hearts, foods;
    };
    Landmarks landmarks() const { return {_belt.slots(), _belt.bag_slot(), _vitals.hearts(), _vitals.foods()}; }

    // A label in the HUD's outlined style, added to parent.
    engine::Label* make_label(engine::Control* parent, float size);

    // The hero and the Net as the panels ask them (null when absent).
    HudPlayer* hero() const;
    HudNet* net() const;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override;

private:
    friend struct HudTestSeam;

    // Pieces that tests find by name (through HudTestSeam).
    engine::Control* _root = nullptr;
    engine::Label* _notice = nullptr;
    engine::Label* _name_label = nullptr;
    engine::Label* _debug = nullptr;
    engine::ColorRect* _mine_bg = nullptr;
    engine::ColorRect* _mine_bar = nullptr;
    engine::Label* _net_label = nullptr;
    double _net_left = 0.0;
    engine::Control* _lost_panel = nullptr;
    engine::Label* _lost_reason = nullptr;
    bool _leaving = false;
    engine::Label* _fps_label = nullptr;
    engine::ColorRect* _burn_veil = nullptr;
    double _burn_k = -1.0;
    engine::ColorRect* _scope = nullptr;

    HudTutorial* _tutorial() const;
    // The Net's link went down: the lost-link overlay (once built, unless leaving).
    void _on_disconnected();
    void _scope_aspect();
    void _pause_resume();
    void _pause_tutorial(std::string_view what);
    void _pause_save();
    void _pause_exit();
    bool _online() const;
    double _now_ms() const;
    void _build();
    void _build_burn_veil();
    void _build_survival();
    void _build_talk_button();
    void _update_sleep(double delta);
    void _build_pause();
    void _build_net_status();
    void _build_fps();
    void _add_crosshair(glm::vec2 half);
    engine::ColorRect* _mine_strip(glm::vec4 color, float right);
    void _update_fps(double delta);
    void _update_net(double delta);
    void _on_input(const engine::InputEvent& e);
    void _connect_input();
    void _leave_to_menu();

    double _notice_timer = 0.0;
    engine::Label* _scan_label = nullptr;
    double _fps_left = 0.0, _fps_worst = 0.0, _fps_time = 0.0;
    int _fps_frames = 0;
    // The same count over a longer window, written to the log: a script that
    // walks the game reads the frame rate there, as the screen shows it.
    double _fps_log_time = 0.0, _fps_log_worst = 0.0;
    int _fps_log_frames = 0;
    std::shared_ptr<engine::ShaderMaterial> _burn_mat, _scope_mat;
    engine::ConnectionId _input_connection = 0;
    engine::Input* _connected_input = nullptr;
    bool _lost_connected = false;
    std::string _no_notice;
    std::string _debug_text;
    ItemId _card_item = -1;
    double _mining = 0.0;
    int _count = 0;
    bool _wake_button = false;
    engine::Button* _wake_btn = nullptr;
    engine::Button* _talk_btn = nullptr;
    bool _talk_touch = false;  // the talk button only shows that voice is sent
    SleepVeil _veil;
    engine::ColorRect* _sleep_rect = nullptr;
    engine::Label* _sleep_label = nullptr;
    engine::Control* _menu = nullptr;
    std::vector<engine::Button*> _menu_buttons;
    bool _piloting = false;
    uint64_t _pause_opened_frame = ~uint64_t(0);
    double _exit_wait = -1.0;  // counts down the online exit's wait; below 0 when none
    double _clock_s = 0.0;
    CraftPanel _craft{*this};
    PagerPanel _pager{*this};
    PersonalPanel _personal{*this};
    SettingsPanel _settings_panel{*this};
    PodPanel _pod_panel{*this};
    PauseMenu _pause_menu{*this};
    VitalsBar _vitals;
    ItemCells _cells;
    BeltBar _belt{*this, _cells};
};
