#pragma once
// The online play screen and the recovery code screen, one centred column
// of 360 px controls each, one shown at a time. The menu opens it for
// "Играть онлайн" (OnlineScreen::open_in) and gets back `back` for "Назад"
// and `enter_game` once the Net is connected; the hero button asks the menu
// for its hero picker through `pick_hero`.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui_canvas.h"
#include "frontend/online_flow.h"

namespace engine {
class BoxContainer;
class Button;
class Label;
class LineEdit;
}  // namespace engine

class OnlineScreen final : public engine::UiCanvas {
public:
    static constexpr float COLUMN_W = 360.0f;

    OnlineScreen(Settings& settings, OnlineService* net);

    // The screen as a child of `parent` (the menu scene), listening to `input`.
    static OnlineScreen* open_in(engine::Node& parent, Settings& settings, OnlineService* net, engine::Input* input);

    OnlineFlow& flow() { return _flow; }
    void listen_to(engine::Input* input);

    std::function<void()> back;             // "Назад" on the online screen
    std::function<void()> enter_game;       // the Net is connected: start the game scene
    // Opens the hero picker; it calls `done` after the player chose (or cancelled).
    std::function<void(std::function<void()> done)> pick_hero;
    std::function<void(const std::string&)> copy_to_clipboard;

    // The controls, for tests and the menu's keyboard.
    engine::LineEdit* nick_field() const { return _nick; }
    engine::Button* play_button() const { return _play; }
    engine::LineEdit* code_field() const { return _code_field; }
    engine::Label* status_label() const { return _status; }
    engine::Label* note_label() const { return _note; }
    engine::Label* code_label() const { return _code; }
    bool showing_recovery() const;

    // Entering the online screen: status cleared, the hero picker at once
    // when no hero was chosen yet.
    void show_online();
    void show_recovery();

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    void build();
    void sync();

    OnlineFlow _flow;
    Settings& _settings;
    engine::Control* _online = nullptr;
    engine::Control* _recovery = nullptr;
    engine::LineEdit* _nick = nullptr;
    engine::Label* _status = nullptr;
    engine::Button* _play = nullptr;
    engine::Button* _hero = nullptr;
    engine::Label* _code = nullptr;
    engine::LineEdit* _code_field = nullptr;
    engine::Label* _note = nullptr;
    engine::Input* _input = nullptr;
    engine::ConnectionId _input_connection = 0;
    bool _built = false;
};
