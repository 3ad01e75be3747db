#pragma once
// The main menu scene: one full-screen canvas that builds its header, seven
// screens (main, saved worlds, new world, online, recovery code, settings,
// credits) and the first-run tutorial offer in code when it enters the tree,
// with exactly one screen showing at a time. It plays the menu music and
// leads into the game scene (a new or a saved world, the tutorial), into
// online play through a hook, or out of the program.
//
// Its pieces by file: menu.cpp (start, header, main screen, switching, the
// tutorial offer), menu_worlds.cpp (saved worlds, new world, the delete
// confirmation), menu_settings.cpp (settings panel and credits roll).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/pcm_stream.h"
#include "engine/scene/node_ref.h"
#include "engine/ui/ui_canvas.h"
#include "frontend/settings_rows.h"

namespace engine {
class AudioDevice;
class AudioPlayer;
class BoxContainer;
class Button;
class Control;
class HSlider;
class Input;
class Label;
class LineEdit;
class ScrollContainer;
}  // namespace engine

class Menu;
class Music;
class Save;
class Settings;
class SkinPicker;

enum class MenuScreen { MAIN, WORLDS, NEW_WORLD, ONLINE, RECOVERY, SETTINGS, CREDITS, COUNT };

// The online screens belong to the online layer: it fills them through these
// hooks. Left empty, the online screen shows only its way back.
struct MenuOnlineHooks {
    // Once, while the menu builds: the online and recovery code columns.
    std::function<void(Menu& menu, engine::BoxContainer& online, engine::BoxContainer& recovery)> build;
    // Each time the online screen is shown by the player.
    std::function<void(Menu& menu)> entered;
    // At the menu's start, after the screens are built: true when the online
    // layer asks to open on the online screen (a reconnect request, a
    // rejection to show); it shows it itself through show_screen.
    std::function<bool(Menu& menu)> at_start;
};

// What the menu reaches outside itself; the application fills it.
struct MenuLinks {
    Settings* settings = nullptr;
    Save* save = nullptr;
    engine::Input* input = nullptr;
    engine::AudioDevice* audio = nullptr;      // music and the offer's voice line
    std::function<void()> open_game;           // the game scene, after a new or loaded world
    std::function<void()> quit;
    // The tutorial's entry (tutorial/tutorial_entry.h): whether the player
    // graduated, and the start of the tutorial game; the client scenes set both.
    std::function<bool()> graduated;
    std::function<void()> start_tutorial;
    std::function<engine::PcmStreamPtr(std::string_view key)> voice_line;
    // The words of a voice line, shown with it ("" when unknown).
    std::function<std::string(std::string_view key)> voice_text;
    // The music node's links; the menu makes its own node from them.
    std::function<std::unique_ptr<Music>()> make_music;
    std::string version = "0.1";
    bool dev_build = false;
    bool touch_screen = false;
    MenuOnlineHooks online;
};

class Menu final : public engine::UiCanvas {
public:
    static constexpr float COLUMN_W = 360;
    static constexpr float BUTTON_H = 46;
    static constexpr float BUTTON_FONT = 18;
    static constexpr float ROW_GAP = 10;
    static constexpr float SCREEN_TOP = 0.35f;
    static constexpr float NEW_WORLD_TOP = 0.36f;
    static constexpr glm::vec4 BACKGROUND{0.11f, 0.13f, 0.17f, 1.0f};
    static constexpr const char* VIEWPORT_GROUP = "viewport_canvas";

    explicit Menu(MenuLinks links);
    ~Menu() override;

    // --- screens (menu.cpp)
    void show_screen(MenuScreen s);
    MenuScreen screen() const { return _screen; }
    engine::BoxContainer* screen_box(MenuScreen s) const { return _screens[size_t(s)]; }
    // A standard button (360 × 46, font 18) at the end of a column.
    engine::Button* add_button(engine::Control* column, std::string name, std::string text);
    // The offer's veil while it shows.
    engine::Control* tutorial_offer() const { return _offer; }
    void offer_tutorial();
    const MenuLinks& links() const { return _links; }
    Music* music() const { return _music; }
    engine::Button* load_button() const { return _load_btn; }

    // --- saved worlds and new world (menu_worlds.cpp)
    void refresh_worlds();
    void enter_new_world();
    void start_single();
    void load_world(const std::string& slot, const std::string& name);
    void confirm_delete(const std::string& slot, const std::string& name);
    // Single: the new world's hero, kept by the menu until the world starts.
    // Otherwise (online) the picker stores the choice in the setting "skin".
    void open_picker(bool single = true);
    // The delete confirmation while it shows.
    engine::Control* delete_dialog() const;
    SkinPicker* picker() const;
    int new_world_hero() const { return _hero_code; }
    engine::LineEdit* world_name_field() const { return _world_name; }
    engine::LineEdit* hero_name_field() const { return _hero_name; }
    engine::Control* world_list() const { return _world_list; }

    // --- settings and credits (menu_settings.cpp)
    void select_tab(SettingsTab tab);
    SettingsTab tab() const { return _tab; }
    engine::HSlider* slider_of(std::string_view key) const;
    engine::Label* slider_label_of(std::string_view key) const;
    engine::ScrollContainer* credits_area() const { return _credits; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override;

private:
    void _build();
    void _build_header();
    void _build_main();
    void _build_worlds();
    void _build_new_world();
    void _build_online();
    void _build_settings();
    void _build_credits();
    void _on_input(const engine::InputEvent& e);
    // "Нет, спасибо" or Esc on the tutorial offer: never asked again, back to the main menu.
    void _close_offer();
    engine::BoxContainer* _make_screen(MenuScreen s, float top);
    engine::Label* _add_heading(engine::Control* column, std::string text);
    void _refresh_hero_button();
    void _follow_hero_title(int code);
    void _settings_slider(engine::Control* page, const SettingsRow& row);
    void _settings_check(engine::Control* page, const SettingsRow& row);
    void _credits_frame(double dt);

    MenuLinks _links;
    Music* _music = nullptr;
    engine::Control* _root = nullptr;
    engine::Control* _background = nullptr;
    std::array<engine::BoxContainer*, size_t(MenuScreen::COUNT)> _screens{};
    MenuScreen _screen = MenuScreen::MAIN;
    engine::Button* _load_btn = nullptr;
    engine::Control* _offer = nullptr;
    std::unique_ptr<engine::AudioPlayer> _offer_voice;
    size_t _input_connection = 0;
    engine::Input* _connected_input = nullptr;

    // saved worlds and new world
    engine::Control* _world_list = nullptr;
    engine::NodeRef _dialog;
    engine::LineEdit* _world_name = nullptr;
    engine::LineEdit* _hero_name = nullptr;
    engine::Button* _hero_btn = nullptr;
    engine::NodeRef _picker;
    int _hero_code = 0;

    // settings and credits
    struct SliderRow {
        SettingsRow row;
        engine::HSlider* slider = nullptr;
        engine::Label* label = nullptr;
    };
    std::vector<SliderRow> _sliders;
    std::array<engine::Button*, 3> _tab_buttons{};
    std::array<engine::Control*, 3> _pages{};
    SettingsTab _tab = SettingsTab::SOUND;
    engine::ScrollContainer* _credits = nullptr;
    CreditsRoll _roll;
};
