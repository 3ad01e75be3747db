// AdminPage: the HTML pages. Every text that comes from a player or from the
// event log is escaped before it goes into a page.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "net/admin_page.h"
#include "net/net.h"

using engine::strf;

namespace {

// _shell puts this into every page. The chart's bars take their height as a percentage of the
// fixed 60px box, and "act" forms are inline so that a row's buttons stand side by side.
constexpr const char* STYLE =
    "body{background:#15171c;color:#dde1e8;font-family:sans-serif;max-width:720px;margin:0 auto;padding:12px}"
    "h1,h2{color:#f2f4f8;font-weight:600}h2{margin-top:26px;font-size:18px}"
    "a{color:#8fc3ff}.note{font-size:13px;color:#e8b86a}"
    "table{width:100%;border-collapse:collapse}td,th{text-align:left;padding:4px 6px;border-bottom:1px solid #333a46}"
    "input{background:#22262e;color:#dde1e8;border:1px solid #3b4250;padding:6px;margin:2px}"
    "button{background:#2f5d8a;color:#fff;border:0;padding:7px 14px;margin:2px}form.act{display:inline}"
    ".chart{display:flex;align-items:flex-end;height:60px;gap:1px;border-bottom:1px solid #5a6372}"
    ".chart div{flex:1;background:#5fae6e;min-width:1px}code{color:#b8d7a0}";

// Empty text gives no paragraph at all, so callers can pass a message without testing it. The text
// is escaped here; markup passed in would show as plain characters.
std::string note(const std::string& text) {
    return text.empty() ? std::string() : "<p class=\"note\">" + AdminPage::escape(text) + "</p>";
}

// A one-button form that posts an action with the session's form token.
std::string action_button(const char* path, const char* field, long long value, const char* label,
                          const std::string& form_token) {
    // Nothing is escaped here: the callers pass fixed paths, field names and labels, a number and
    // the form token. Text from a player must not be passed in as it is.
    return strf("<form method=\"post\" action=\"%s\" class=\"act\"><input type=\"hidden\" name=\"t\" value=\"%s\">"
                "<input type=\"hidden\" name=\"%s\" value=\"%lld\"><button type=\"submit\">%s</button></form>",
                path, form_token.c_str(), field, value, label);
}

// The time is in UTC, not the server's local zone, and fractions of a second are cut off.
std::string time_of_day(double unix_t) {
    const std::time_t t = std::time_t(std::floor(unix_t));
    std::tm utc{};
    gmtime_r(&t, &utc);
    return strf("%02d:%02d:%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace

// Works in one pass, so the ampersand of an added entity is not escaped again: "<b>" becomes
// "&lt;b&gt;". Quotes are replaced as well, which lets the result stand inside an attribute value.
// Bytes of multi-byte UTF-8 letters match none of the cases and pass through unchanged.
std::string AdminPage::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The content goes in as finished HTML, so whoever builds it must have escaped any outside text
// already.
std::string AdminPage::_shell(const std::string& content) const {
    return std::string("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>Lumivarden</title><style>") +
           STYLE + "</style></head><body>" + content + "</body></html>";
}

// Each form carries a token made from the current time. _login checks it before it looks at the
// password, so a post without a valid one is answered with a new form and does not count as a
// failed attempt.
std::string AdminPage::_login_form(const std::string& error) const {
    return "<h1>Lumivarden</h1>" + note(error) +
           "<form method=\"post\" action=\"/login\"><input type=\"hidden\" name=\"t\" value=\"" +
           _tokens.login_form(_clocks.unix_now()) +
           "\"><input type=\"password\" name=\"p\" placeholder=\"Пароль\" "
           "autofocus><button type=\"submit\">Войти</button></form>";
}

// Lists every account on record, connected or not; a peer of 0 means not in the game. The kick
// button sends the peer number, while ban and unban send the account number.
std::string AdminPage::_player_table(const std::string& form_token) const {
    std::string out = "<table><tr><th>Имя</th><th>Номер</th><th>Состояние</th><th>Действия</th></tr>";
    for (const auto& [acc, rec] : _net->world.accounts.records) {
        const std::string nick = _net->world.accounts.nick_of(acc);
        const int peer = _net->peer_of_account(acc);
        const bool banned = _net->world.bans.count(acc) != 0;
        // Being in the game is shown before a ban: a banned account that is still connected reads
        // "в игре", yet its button offers to lift the ban.
        const char* state = peer ? "в игре" : banned ? "бан" : "—";
        std::string actions;
        if (peer) actions += action_button("/kick", "id", peer, "выгнать", form_token) + " ";
        actions += banned ? action_button("/unban", "acc", (long long)acc, "разбанить", form_token)
                          : action_button("/ban", "acc", (long long)acc, "бан", form_token);
        out += "<tr><td>" + escape(nick.empty() ? std::string("?") : nick) + strf("</td><td>%lld</td><td>", (long long)acc) +
               state + "</td><td>" + actions + "</td></tr>";
    }
    return out + "</table>";
}

std::string AdminPage::_event_table() const {
    const auto& events = _net->admin().events();
    if (events.empty()) return note("Событий пока нет");
    std::string out = "<table>";
    // Only the last EVENTS_SHOWN entries are shown. The size is compared first because the
    // subtraction is unsigned and would wrap round on a shorter list.
    const size_t from = events.size() > size_t(EVENTS_SHOWN) ? events.size() - EVENTS_SHOWN : 0;
    for (size_t i = from; i < events.size(); ++i)
        out += "<tr><td>" + time_of_day(events[i].first) + "</td><td>" + escape(events[i].second) + "</td></tr>";
    return out + "</table>";
}

std::string AdminPage::_chart() const {
    const auto& log = _net->online_log;
    if (log.empty()) return note("Наблюдений пока нет");
    const size_t from = log.size() > size_t(CHART_BARS) ? log.size() - CHART_BARS : 0;
    // Starts at 1, so a log of nothing but zeros does not divide by zero below.
    int top = 1;
    for (size_t i = from; i < log.size(); ++i) top = std::max(top, log[i].second);
    std::string out = "<div class=\"chart\">";
    for (size_t i = from; i < log.size(); ++i) {
        const int n = std::max(0, log[i].second);
        // Bars are scaled to the highest count shown: 3 players against a top of 8 give 37%,
        // rounded down. The exact number is in the tooltip.
        out += strf("<div style=\"height:%d%%\" title=\"%d\"></div>", int(100LL * n / top), n);
    }
    return out + "</div>" + note(strf("Онлайн за последние два часа, больше всего %d", top));
}

// The text is the outcome of the last action, or empty. The session is needed to derive the token
// that each form on the page must send back.
std::string AdminPage::_home(const std::string& text, const std::string& session) const {
    // A login can succeed before the server is up, and _login calls this without testing _net.
    if (!_net) return "<p>Сервер ещё не поднялся</p>";
    const std::string form_token = _tokens.session_form(session);
    const std::string hidden = "<input type=\"hidden\" name=\"t\" value=\"" + form_token + "\">";
    const Net& net = *_net;
    std::string names;
    // Nicks are escaped here because the loop that writes the rows below inserts their values as
    // they are.
    for (const auto& [id, e] : net.peers) names += (names.empty() ? "" : ", ") + escape(e.nick);
    size_t props = 0;
    for (const auto& [planet, rows] : net.world.props) props += rows.size();
    const std::pair<const char*, std::string> rows[] = {
        {"В игре сейчас", strf("%zu — ", net.peers.size()) + (names.empty() ? std::string("никого") : names)},
        {"Игроков всего", std::to_string(net.world.accounts.records.size())},
        {"Забанено", std::to_string(net.world.bans.size())},
        {"Правок блоков", std::to_string(net.world.edit_count())},
        {"Построек", std::to_string(props)},
        {"Сервер на ногах", uptime_text(_uptime_seconds())},
    };
    std::string out = note(text) + "<h1>Lumivarden</h1><table>";
    for (const auto& [label, value] : rows) out += std::string("<tr><td>") + label + "</td><td><b>" + value + "</b></td></tr>";
    out += "</table>" + _chart();
    out += "<h2>Игроки</h2>" + _player_table(form_token);
    // The field names acc, item and n are the ones _action_note reads for "/grant"; rename them in
    // both places together.
    out += "<h2>Вернуть вещи</h2><form method=\"post\" action=\"/grant\">" + hidden +
           "<input name=\"acc\" placeholder=\"Номер игрока\"><input name=\"item\" placeholder=\"Номер вещи\">"
           "<input name=\"n\" placeholder=\"Сколько\"><button type=\"submit\">Выдать</button></form>" +
           note("Ложится в пожитки на сервере, игрок увидит выданное при следующем входе.") +
           note("Тому, кто сейчас в игре, выдать нельзя: дождитесь, когда он выйдет.");
    out += "<h2>События</h2>" + _event_table();
    // The wipe hint shows this session's form token because handle checks "t" before any action,
    // the wipe included. The wipe key "w" and the confirming word are then checked in _wipe_note.
    out += "<h2>Мир</h2><form method=\"post\" action=\"/backup\">" + hidden +
           "<button type=\"submit\">Снять копию мира</button></form>"
           "<p class=\"note\">Вайп делается запросом POST на <code>/wipe</code> с полями <code>t=" + form_token +
           "&amp;w=КЛЮЧ&amp;do=СТЕРЕТЬ</code>, с <code>&amp;all=1</code> —<br>вместе с игроками. Кнопки здесь нет "
           "намеренно.</p>";
    return out;
}
