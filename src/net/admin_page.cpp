#include "net/admin_page.h"

#include <openssl/rand.h>

#include <charconv>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "net/net.h"

using engine::HttpForm;
using engine::HttpHead;

namespace {

bool starts(std::string_view text, std::string_view with) { return text.substr(0, with.size()) == with; }

// Whole numbers of the query; missing or not numeric: 0.
int64_t number(const std::string& text) {
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() ? v : 0;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

AdminPage::Answer html(int status, std::string body) {
    AdminPage::Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

constexpr std::string_view ACTIONS[] = {"/kick", "/unban", "/ban", "/grant", "/backup", "/wipe"};
bool is_action(std::string_view path) {
    for (std::string_view a : ACTIONS)
        if (path == a) return true;
    return false;
}

std::string note_html(const char* text) { return std::string("<p class=\"note\">") + text + "</p>"; }

AdminPage::Answer json_answer(int status, const engine::Json& j) {
    AdminPage::Answer a;
    a.status = status;
    a.json = true;
    a.body = j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    return a;
}

// What a form sent: the body of a POST with form fields, else nothing.
std::string form_of(const HttpHead& head, std::string_view body) {
    return head.method == "POST" ? std::string(body) : std::string();
}

}  // namespace

AdminPage::AdminPage(Net* net, Secrets secrets, int port, Clocks clocks)
    : _net(net), _secrets(std::move(secrets)), _port(port), _clocks(std::move(clocks)), _tokens(random_token()) {
    if (!_clocks.unix_now) _clocks.unix_now = [] { return double(std::time(nullptr)); };
    if (!_clocks.make_token) _clocks.make_token = &AdminPage::random_token;
    _started = std::floor(_clocks.unix_now());
}

std::string AdminPage::random_token() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

std::string AdminPage::frame(const Answer& a) {
    const char* status = a.status == 401   ? "401 Unauthorized"
                         : a.status == 403 ? "403 Forbidden"
                         : a.status == 405 ? "405 Method Not Allowed"
                                           : "200 OK";
    std::string out = engine::strf("HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\n", status,
                                   a.json ? "application/json; charset=utf-8" : "text/html; charset=utf-8",
                                   a.body.size());
    if (!a.cookie.empty())
        out += engine::strf("Set-Cookie: s=%s; Path=/; HttpOnly; SameSite=Strict; Max-Age=%d\r\n", a.cookie.c_str(),
                            int(SESSION_LIFE));
    out += "Connection: close\r\n\r\n";
    out += a.body;
    return out;
}

std::string AdminPage::uptime_text(int64_t s) {
    const int64_t d = s / 86400, h = (s % 86400) / 3600, m = (s % 3600) / 60;
    if (d > 0) return engine::strf("%lld сут %lld ч", (long long)d, (long long)h);
    if (h > 0) return engine::strf("%lld ч %lld мин", (long long)h, (long long)m);
    return engine::strf("%lld мин", (long long)m);
}

int64_t AdminPage::_uptime_seconds() const { return int64_t(_clocks.unix_now() - _started); }

bool AdminPage::_host_ok(const HttpHead& head) const {
    // A page of another site that makes the browser call this one names its
    // own host: only the loopback names with this port are served.
    const std::optional<std::string> host = head.header("Host");
    if (!host) return false;
    // Spelled as string + text: GCC 12 at -O3 warns (falsely) on text + string.
    const std::string port = std::to_string(_port);
    return *host == std::string("127.0.0.1:") + port || *host == std::string("localhost:") + port;
}

bool AdminPage::_site_key_ok(const std::string& key) const {
    return _net && !_secrets.site_key.empty() && engine::same_secret(key, _secrets.site_key);
}

bool AdminPage::_origin_ok(const HttpHead& head) const {
    // SameSite cookies do not tell the ports of one host apart: a page served
    // from another port of 127.0.0.1 is "same site". The browser's own word
    // on where a request came from is taken where it gives it.
    if (const std::optional<std::string> origin = head.header("Origin")) {
        const std::string port = std::to_string(_port);
        if (*origin != std::string("http://127.0.0.1:") + port && *origin != std::string("http://localhost:") + port)
            return false;
    }
    if (const std::optional<std::string> site = head.header("Sec-Fetch-Site"))
        if (*site != "same-origin" && *site != "none") return false;
    return true;
}

std::string AdminPage::_session_of(const HttpHead& head) {
    const double now = _clocks.unix_now();
    for (auto it = _sessions.begin(); it != _sessions.end();)
        it = it->second < now ? _sessions.erase(it) : std::next(it);
    for (const std::string& line : head.headers_named("Cookie")) {
        size_t at = 0;
        while (at <= line.size()) {
            size_t end = line.find(';', at);
            if (end == std::string::npos) end = line.size();
            const std::string piece = trim(std::string_view(line).substr(at, end - at));
            at = end + 1;
            if (!starts(piece, "s=")) continue;
            const std::string token = trim(std::string_view(piece).substr(2));
            // Every live token is compared in full, so the time taken tells nothing.
            std::string live;
            for (const auto& [t, due] : _sessions)
                if (engine::same_secret(token, t)) live = t;
            return live;
        }
    }
    return {};
}

AdminPage::Answer AdminPage::_login(const HttpHead& head, std::string_view body) {
    // The password comes in a POST body only: a query would sit in the
    // browser's history and in every log that records addresses.
    if (head.method != "POST") return html(200, _shell(_login_form("")));
    const double now = _clocks.unix_now();
    const std::string form = form_of(head, body);
    // A post without a form this page handed out is no attempt at all: a
    // page of another origin cannot read the form, so its guesses never
    // reach the counter that would close the door on the operator.
    if (!_tokens.login_form_ok(HttpForm::value(form, "t"), now)) return html(403, _shell(_login_form(STALE_FORM)));
    while (!_failed_logins.empty() && _failed_logins.front() <= now - 60.0) _failed_logins.pop_front();
    if (int(_failed_logins.size()) >= LOGINS_PER_MINUTE) return html(200, _shell(_login_form("Слишком много попыток")));
    const std::string p = HttpForm::value(form, "p");
    if (_secrets.pass.empty() || !engine::same_secret(p, _secrets.pass)) {
        _failed_logins.push_back(now);
        return html(200, _shell(_login_form("Неверный пароль")));
    }
    const std::string token = _clocks.make_token();
    if (token.empty()) return html(200, _shell(_login_form("Неверный пароль")));
    _sessions[token] = now + SESSION_LIFE;
    Answer a = html(200, _shell(_home("", token)));
    a.cookie = token;
    return a;
}

AdminPage::Answer AdminPage::handle(const HttpHead& head, std::string_view body) {
    if (!_host_ok(head)) return html(403, _shell("<p>Страница открывается только по адресу 127.0.0.1 или localhost</p>"));
    const bool post = head.method == "POST";
    if (post && !_origin_ok(head)) return html(403, _shell(note_html(FOREIGN_ORIGIN)));
    const std::string& target = head.target;
    const std::string& q = head.query;
    auto denied = [](const char* field) { return json_answer(403, engine::Json{{"ok", false}, {field, "ключ"}}); };
    auto json = [](const engine::Json& j) { return json_answer(200, j); };
    if (starts(target, "/verify")) return _site_key_ok(HttpForm::value(q, "key")) ? json(_verify(q)) : denied("why");
    if (starts(target, "/api") && _site_key_ok(HttpForm::value(q, "key"))) return json(_figures());
    if (starts(target, "/g/")) {
        // A call that changes the game sends its fields, the key with them,
        // in a POST body; a GET only reads.
        const std::string name = head.path.substr(3);
        const std::string fields = post ? std::string(body) : q;
        if (!_site_key_ok(HttpForm::value(fields, "key"))) return denied("msg");
        if (_changes_state(name) && !post) return json_answer(405, engine::Json{{"ok", false}, {"msg", POST_ONLY}});
        return json(_game_call(name, fields));
    }
    if (starts(target, "/login")) return _login(head, body);
    const std::string session = _session_of(head);
    if (session.empty()) return html(401, _shell(_login_form("")));
    if (starts(target, "/api")) return json_answer(200, _figures());
    if (!_net) return html(200, _shell("<p>Сервер ещё не поднялся</p>"));
    if (!is_action(head.path)) return html(200, _shell(_home("", session)));
    // An action needs a POST whose form carries this session's form token,
    // which no page of another origin can read.
    if (!post) return html(405, _shell(_home(POST_ONLY, session)));
    const std::string form(body);
    if (!_tokens.session_form_ok(HttpForm::value(form, "t"), session))
        return html(403, _shell(_home(STALE_FORM, session)));
    return html(200, _shell(_home(_action_note(head.path, form), session)));
}

std::string AdminPage::_action_note(const std::string& path, const std::string& form) {
    if (path == "/kick") {
        _net->admin().kick(int(number(HttpForm::value(form, "id"))), "решение администратора");
    } else if (path == "/unban") {
        _net->admin().unban(number(HttpForm::value(form, "acc")));
    } else if (path == "/ban") {
        const std::string why = HttpForm::value(form, "why");
        _net->admin().ban(number(HttpForm::value(form, "acc")), why.empty() ? "без объяснения" : why);
    } else if (path == "/grant") {
        const std::string why = _net->admin().grant(number(HttpForm::value(form, "acc")), number(HttpForm::value(form, "item")),
                                            number(HttpForm::value(form, "n")));
        return why.empty() ? "Выдано" : why;
    } else if (path == "/backup") {
        return _net->admin().backup_world();
    } else if (path == "/wipe") {
        return _wipe_note(form);
    }
    return {};
}

std::string AdminPage::_wipe_refusal(const std::string& form) const {
    if (_secrets.wipe_key.empty()) return WIPE_OFF;
    if (!engine::same_secret(HttpForm::value(form, "w"), _secrets.wipe_key)) return WIPE_BAD_KEY;
    return {};
}

std::string AdminPage::_wipe_note(const std::string& form) {
    if (std::string why = _wipe_refusal(form); !why.empty()) return why;
    if (HttpForm::value(form, "do") != "СТЕРЕТЬ") return "Нужно подтверждение: добавьте do=СТЕРЕТЬ";
    const bool all = HttpForm::value(form, "all") == "1";
    const std::string why = _net->admin().wipe_world(!all);
    if (!why.empty()) return why;
    return engine::strf("Стёрто: %s. Копия прежнего мира сохранена", all ? "мир и все игроки" : "мир");
}
