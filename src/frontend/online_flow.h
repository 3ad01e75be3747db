#pragma once
// What the online play screen and the recovery code screen do, apart from
// drawing: the connect flow with its 8 s wait, the answers of the attempt,
// the hero button's text and the recovery code's apply and copy. The screen
// (OnlineScreen) calls these and shows the texts they leave.
#include <functional>
#include <string>

#include "engine/scene/signal.h"

class OnlineService;
class Settings;

class OnlineFlow {
public:
    static constexpr double WAIT_SECONDS = 8.0;
    static constexpr size_t NICK_MAX = 16;  // characters
    static constexpr const char* DEFAULT_NICK = "Игрок";

    enum class Screen { ONLINE, RECOVERY, GAME };

    // net may be null: the build has no online part.
    OnlineFlow(Settings& settings, OnlineService* net) : _settings(settings), _net(net) {}

    // "Играть": from the name field's text.
    void connect(const std::string& nick_text);
    // The 8 s wait runs on the frame time.
    void tick(double dt_seconds);
    bool pending() const { return _pending; }

    // Entering the recovery screen; "Скопировать"; "Применить".
    void show_code();
    // The code to copy, "" without an account (the note is set when there is one).
    std::string copy_code();
    void apply_code(const std::string& field_text);

    // "Герой: выбрать" or "Герой: Инженер ♂".
    std::string hero_text();
    // The nickname as it joins: trimmed, "Игрок" when blank, its first 16 characters.
    static std::string clean_nick(const std::string& text);

    // What the screens show.
    Screen screen = Screen::ONLINE;
    std::string status;      // online screen
    std::string code_line;   // recovery screen: the own code
    std::string note;        // recovery screen
    // Called when the game scene should start (the Net is connected).
    std::function<void()> enter_game;

private:
    void on_ok();
    void on_fail(const std::string& why);

    Settings& _settings;
    OnlineService* _net;
    bool _pending = false;
    bool _had_account = false;
    bool _wired = false;
    double _left = 0.0;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
