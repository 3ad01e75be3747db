#pragma once
// The HUD's pause menu: the title, a note line (the world's name, the
// tutorial's word, a save's outcome) and the buttons to resume, repeat the
// tutorial's hint or start it over, save, open the settings and leave. It
// owns its controls and what a press changed (the armed "start over", a
// failed save on the way out); what a press does is the HUD's, handed in as
// callbacks when it is built.
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Control;
class Label;
class Panel;
}  // namespace engine

class HUD;

class PauseMenu {
public:
    static constexpr std::string_view RESTART_ALL_TEXT = "Начать обучение заново";

    // What each button does.
    struct Actions {
        std::function<void()> resume;
        std::function<void(std::string_view)> tutorial;  // "repeat_hint" or "restart_all"
        std::function<void()> save;
        std::function<void()> settings;
        std::function<void()> exit;
    };
    // How the menu looks when it opens: the note is shown offline only.
    struct Look {
        bool online = false;
        bool tutorial = false;
        std::string note;
    };

    explicit PauseMenu(HUD& hud) : _hud(hud) {}
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // Builds the hidden panel under root.
    void build(engine::Control* root, Actions actions);
    bool built() const { return _panel != nullptr; }
    // Shows or hides the panel, laid out for `look` (the buttons of the
    // tutorial, the save button offline); every opening starts unarmed.
    void show(bool on, const Look& look);
    // Hides or shows the panel alone (the settings panel takes its place).
    void set_visible(bool on);
    // The first press of "start over" only arms it and asks again: true then.
    bool arm_restart();
    // A failed save on the way out keeps the player in the menu once: true
    // the first time after the menu opened.
    bool first_exit_failure();
    // The note line, shown with this text.
    void say(const std::string& text);

    engine::Panel* panel() const { return _panel; }
    engine::Label* note() const { return _note; }
    engine::Button* save_button() const { return _save_btn; }
    engine::Button* exit_button() const { return _exit_btn; }
    const std::array<engine::Button*, 2>& tutorial_buttons() const { return _tut_btns; }
    engine::Button* restart_all_button() const { return _restart_all_btn; }

private:
    HUD& _hud;
    engine::Panel* _panel = nullptr;
    engine::Label* _note = nullptr;
    engine::Button* _save_btn = nullptr;
    engine::Button* _exit_btn = nullptr;
    std::array<engine::Button*, 2> _tut_btns{};
    engine::Button* _restart_all_btn = nullptr;
    bool _restart_all_armed = false;
    bool _exit_save_failed = false;
};
