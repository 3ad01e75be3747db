#pragma once
// The controls of the main menu's online play and recovery code screens,
// built into the two columns the menu hands over (MenuOnlineHooks), and kept
// in line with the connect flow every frame. A child node of the menu.
#include <functional>
#include <string>

#include "engine/scene/node.h"
#include "frontend/online_flow.h"

namespace engine {
class BoxContainer;
class Button;
class Label;
class LineEdit;
}  // namespace engine
class Menu;

class OnlineColumns final : public engine::Node {
public:
    OnlineColumns(Settings& settings, OnlineService* net) : engine::Node("OnlineColumns"), _flow(settings, net), _settings(settings) {}

    void build(Menu& menu, engine::BoxContainer& online, engine::BoxContainer& recovery);
    OnlineFlow& flow() { return _flow; }

    // Entering the online screen: status cleared, the hero picker at once
    // when no hero was chosen yet.
    void show_online();
    void show_recovery();
    void connect() { _flow.connect(_nick ? _nick_text() : std::string()); }

    std::function<void()> enter_game;
    std::function<void(const std::string&)> copy_to_clipboard;

    engine::LineEdit* nick_field() const { return _nick; }
    engine::Button* play_button() const { return _play; }
    engine::Label* status_label() const { return _status; }

protected:
    void _process(double delta) override;

private:
    std::string _nick_text() const;
    void sync();

    OnlineFlow _flow;
    Settings& _settings;
    Menu* _menu = nullptr;
    engine::LineEdit* _nick = nullptr;
    engine::Label* _status = nullptr;
    engine::Button* _play = nullptr;
    engine::Button* _hero = nullptr;
    engine::Label* _code = nullptr;
    engine::LineEdit* _code_field = nullptr;
    engine::Label* _note = nullptr;
    OnlineFlow::Screen _shown = OnlineFlow::Screen::ONLINE;
};
