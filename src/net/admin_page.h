#pragma once
// The operator's and the web site's view of the dedicated server, as
// answers to HTTP requests: HTML pages behind a password and a session
// cookie, JSON routes behind the site key. It reads the Net node's tables and
// calls its administration operations; the StatusPage node feeds it the
// requests its listener collected. Secrets are held here only, compared in
// constant time, and never printed, stored or sent.
// A GET never changes anything: every action is a POST whose form carries
// the session's form token, and a POST that a browser says came from
// another origin is refused before it is read.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"
#include "engine/net/http_head.h"
#include "net/admin_tokens.h"

class Net;

class AdminPage {
public:
    static constexpr int PORT = 27080;
    static constexpr double CLIENT_LIFE = 5.0;
    static constexpr double SESSION_LIFE = 3600.0;
    // Failed logins a minute before every login is turned away for a while.
    static constexpr int LOGINS_PER_MINUTE = 5;
    static constexpr int EVENTS_SHOWN = 30;
    static constexpr int CHART_BARS = 120;

    struct Secrets {
        std::string pass, wipe_key, site_key;
    };
    struct Answer {
        int status = 200;
        bool json = false;
        std::string body;
        std::string cookie;  // a new session token, set on a successful login only
    };
    // Refusals, shown as notes or sent as "msg".
    static constexpr const char* FOREIGN_ORIGIN = "Запрос пришёл с чужой страницы";
    static constexpr const char* STALE_FORM = "Форма устарела: откройте страницу заново";
    static constexpr const char* POST_ONLY = "Действие принимается только запросом POST";
    static constexpr const char* WIPE_OFF = "Вайп запрещён: сервер запущен без --wipe-key";
    static constexpr const char* WIPE_BAD_KEY = "Ключ вайпа не подошёл";

    struct Clocks {
        std::function<double()> unix_now;                // Unix seconds
        std::function<std::string()> make_token;         // 32 lowercase hex digits
    };

    AdminPage(Net* net, Secrets secrets, int port, Clocks clocks);

    // 32 lowercase hex digits from the system's random source.
    static std::string random_token();

    Answer handle(const engine::HttpHead& head, std::string_view body);
    // The whole answer on the wire: status line, the headers, the body.
    static std::string frame(const Answer& a);

    static std::string uptime_text(int64_t seconds);
    static std::string escape(std::string_view text);
    size_t live_sessions() const { return _sessions.size(); }

private:
    bool _host_ok(const engine::HttpHead& head) const;
    bool _origin_ok(const engine::HttpHead& head) const;
    bool _site_key_ok(const std::string& key) const;
    // The live session token the request's cookie names, or empty.
    std::string _session_of(const engine::HttpHead& head);
    Answer _login(const engine::HttpHead& head, std::string_view body);
    Answer _session_route(const engine::HttpHead& head, std::string_view body);
    std::string _action_note(const std::string& path, const std::string& form);
    std::string _wipe_note(const std::string& form);
    std::string _wipe_refusal(const std::string& form) const;

    // JSON (admin_api.cpp)
    engine::Json _verify(const std::string& query) const;
    engine::Json _figures() const;
    engine::Json _game_call(const std::string& name, const std::string& fields);
    static bool _changes_state(const std::string& name);
    // HTML (admin_html.cpp)
    std::string _shell(const std::string& content) const;
    std::string _login_form(const std::string& note) const;
    std::string _home(const std::string& note, const std::string& session) const;
    std::string _player_table(const std::string& form_token) const;
    std::string _event_table() const;
    std::string _chart() const;
    int64_t _uptime_seconds() const;

    Net* _net;
    Secrets _secrets;
    int _port;
    Clocks _clocks;
    double _started = 0.0;
    std::map<std::string, double> _sessions;  // token -> expiry
    std::deque<double> _failed_logins;
    AdminTokens _tokens;
};
