/*
 * Runs one connection attempt at a time and keeps the texts the online and recovery screens show.
 * connect saves the settings, starts the join and arms a countdown; the attempt then ends through
 * the service's joined or join_failed signal, or through tick when the time is up. _pending marks
 * the span between and decides whether a success still counts. The recovery code methods work
 * directly on the service and leave their results in code_line and note. No control is touched
 * here: the owner must call tick regularly and read the public fields.
 */
#include "frontend/online_flow.h"

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "frontend/online_service.h"
#include "frontend/settings.h"
#include "frontend/skins.h"

namespace {

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The first n code points of a UTF-8 text.
std::string first_chars(const std::string& s, size_t n) {
    size_t count = 0, at = 0;
    while (at < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[at]);
        // The top bits of the lead byte give the length: 0xD0 shifted right by 5 is 6, so a
        // Cyrillic letter takes 2 bytes. A byte that fits no pattern counts as one character of 1
        // byte, so the loop still moves on with malformed text.
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (count == n) break;
        at += len;
        ++count;
    }
    // A sequence cut off at the end of the text can carry `at` past the size.
    return s.substr(0, std::min(at, s.size()));
}

}  // namespace

// Trims before cutting, so leading spaces do not use up the 16 characters. Sixteen Cyrillic
// letters are 32 bytes and still fit.
std::string OnlineFlow::clean_nick(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return DEFAULT_NICK;
    return first_chars(t, NICK_MAX);
}

std::string OnlineFlow::hero_text() {
    const int64_t skin = _settings.get_int("skin", -1);
    if (skin < 0) return "Герой: выбрать";
    const int code = Skins::valid(int(skin));
    return "Герой: " + std::string(Skins::title(code)) + (Skins::female(code) ? " ♀" : " ♂");
}

void OnlineFlow::connect(const std::string& nick_text) {
    // A second press while an attempt is pending does nothing: the button is disabled.
    if (_pending) return;
    if (!_net) {
        status = "Сетевая часть не подключена";
        return;
    }
    const std::string stored_ip = trim(_settings.get_text("server_ip", ""));
    const std::string ip = stored_ip.empty() ? _net->online_host() : stored_ip;
    int64_t port = _settings.get_int("server_port", 0);
    // A port that is unset or out of range, such as 0 or 70000, gives way to the service's
    // default.
    if (port <= 0 || port > 65535) port = _net->online_port();
    const std::string nick = clean_nick(nick_text);
    _settings.set_v("nick", nick);
    // Saves the stored address, not the one resolved above: a blank stays blank, and the next
    // connect asks the service for its default host again.
    _settings.set_v("server_ip", stored_ip);
    _settings.set_v("server_port", port);
    _settings.save_all();
    status = engine::strf("Соединяемся с %s:%d…", ip.c_str(), int(port));
    _net->reload_account();
    // Has to be read before the join starts, because the server may create a new account during
    // it; on_ok compares against this earlier state.
    _had_account = _net->account_number() > 0;
    // The signals outlast an attempt. Connecting them on each press would run the handlers several
    // times for one answer.
    if (!_wired) {
        _wired = true;
        _net->joined().connect(_alive, [this] { on_ok(); });
        _net->join_failed().connect(_alive, [this](std::string why) { on_fail(why); });
    }
    if (!_net->start_join(ip, int(port), nick)) {
        status = "Неверный адрес";
        return;
    }
    _pending = true;
    _left = WAIT_SECONDS;
}

void OnlineFlow::tick(double dt) {
    if (!_pending) return;
    _left -= dt;
    if (_left > 0.0) return;
    // Cleared before stop_join, so a success arriving from here on is ignored by on_ok. The status
    // is written last and so replaces any text left while stopping.
    _pending = false;
    if (_net) _net->stop_join();
    status = "Сервер не ответил. Проверь, запущен ли он";
}

void OnlineFlow::on_ok() {
    if (!_pending) return;
    _pending = false;
    // A fresh account on a device that already had one means the server did not recognise the old
    // code. The join is dropped and the recovery screen shows the new code, so the player decides
    // before playing on. A first-time player has _had_account false and goes straight into the
    // game.
    if (_net->made_fresh_account() && _had_account) {
        screen = Screen::RECOVERY;
        code_line = _net->account_code();
        note = "Прежний код не найден - сервер завёл нового игрока. "
               "Проверьте код и войдите снова, либо играйте с чистого листа.";
        _net->stop_join();
        return;
    }
    _settings.set_v("load_on_start", false);
    _settings.save_all();
    screen = Screen::GAME;
    if (enter_game) enter_game();
}

void OnlineFlow::on_fail(const std::string& why) {
    _pending = false;
    status = why;
}

void OnlineFlow::show_code() {
    screen = Screen::RECOVERY;
    note.clear();
    if (!_net) {
        code_line = "Код появится после первого входа на сервер";
        return;
    }
    _net->reload_account();
    const std::string code = _net->account_code();
    code_line = code.empty() ? "Код появится после первого входа на сервер" : code;
}

// Only hands over the code and sets the note; putting it on the clipboard is up to the caller.
std::string OnlineFlow::copy_code() {
    if (!_net) return {};
    const std::string code = _net->account_code();
    if (!code.empty()) note = "Код скопирован";
    return code;
}

void OnlineFlow::apply_code(const std::string& field_text) {
    if (!_net) return;
    // A refusal leaves code_line as it was. After success the code is read back from the service,
    // so the screen shows what the service holds, not the raw field text.
    const std::string why = _net->apply_code(field_text);
    if (!why.empty()) {
        note = why;
        return;
    }
    note = "Код принят. Войдите в игру - сервер вас узнает";
    code_line = _net->account_code();
}
