// AdminPage: the JSON routes - the account check for the web site, the
// server's figures and the game calls behind the site key.
#include <charconv>

#include "net/admin_page.h"
#include "net/net.h"

using engine::HttpForm;
using engine::Json;

namespace {

// Parsing stops at the first character that is not a digit, so "12abc" gives 12. Empty text, a
// leading space or plus sign, and a number too large for 64 bits give 0.
int64_t number(const std::string& text) {
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() ? v : 0;
}

}  // namespace

// Uses _net unchecked: handle calls this only after _site_key_ok, which fails while _net is null.
Json AdminPage::_verify(const std::string& query) const {
    const int64_t acc = number(HttpForm::value(query, "acc"));
    const std::string code = HttpForm::value(query, "code");
    const bool ok = _net->world.accounts.find(acc) && !code.empty() && _net->world.accounts.key_matches(acc, code);
    // A ban does not change "ok": a banned account with the right key gets ok true and banned
    // true, so the caller has to look at both.
    return {{"ok", ok},
            {"acc", ok ? acc : 0},
            {"nick", ok ? _net->world.accounts.nick_of(acc) : std::string()},
            {"banned", _net->world.bans.count(acc) != 0}};
}

// Reached with the site key or from a logged-in session. The session route does not test _net
// first, so a null one gives an empty object here.
Json AdminPage::_figures() const {
    if (!_net) return Json::object();
    Json online = Json::array();
    for (const auto& [id, e] : _net->peers) online.push_back(e.nick.empty() ? std::string("Игрок") : e.nick);
    size_t props = 0;
    for (const auto& [planet, rows] : _net->world.props) props += rows.size();
    return {{"online", online},
            {"players_total", _net->world.accounts.records.size()},
            {"banned", _net->world.bans.size()},
            {"edits", _net->world.edit_count()},
            {"props", props},
            {"seed", _net->world_seed},
            {"uptime", uptime_text(_uptime_seconds())}};
}

// handle accepts these names only in a POST. A new call that changes the game must be added to
// this list, or a plain GET would run it.
bool AdminPage::_changes_state(const std::string& name) {
    static constexpr std::string_view CHANGES[] = {"kick", "ban", "unban", "grant", "backup", "wipe"};
    for (std::string_view c : CHANGES)
        if (name == c) return true;
    return false;
}

// The name is the path after "/g/", and the fields come from the POST body or, for a GET, from the
// URL query. handle has checked the site key by then, so _net is set.
Json AdminPage::_game_call(const std::string& name, const std::string& query) {
    Net& net = *_net;
    // A refused call still goes out with status 200; only "ok" and "msg" tell the site that it
    // failed.
    auto msg = [](bool ok, const std::string& text) { return Json{{"ok", ok}, {"msg", text}}; };
    if (name == "players") {
        Json online = Json::array(), offline = Json::array();
        for (const auto& [acc, rec] : net.world.accounts.records) {
            const int peer = net.peer_of_account(acc);
            const std::string nick = net.world.accounts.nick_of(acc);
            auto ban = net.world.bans.find(acc);
            Json row{{"acc", acc},
                     {"nick", nick.empty() ? std::string("?") : nick},
                     {"online", peer != 0},
                     {"peer", peer},
                     {"banned", ban != net.world.bans.end()},
                     {"why", ban != net.world.bans.end() ? ban->second : std::string()}};
            (peer != 0 ? online : offline).push_back(std::move(row));
        }
        // Connected players come first, then the rest, each group in the order of the account
        // records.
        for (Json& r : offline) online.push_back(std::move(r));
        return {{"ok", true}, {"players", online}};
    }
    if (name == "events") {
        Json list = Json::array();
        for (const auto& [t, text] : net.admin().events()) list.push_back(Json::array({t, text}));
        return {{"ok", true}, {"events", list}};
    }
    if (name == "online") {
        Json list = Json::array();
        for (const auto& [t, n] : net.online_log) list.push_back(Json::array({t, n}));
        return {{"ok", true}, {"log", list}};
    }
    if (name == "kick") {
        // The id is the connection's number, given as "peer" in the players list, not the account
        // number.
        if (!net.admin().kick(int(number(HttpForm::value(query, "id"))), "решение администрации"))
            return msg(false, "Игрок уже не в игре");
        return msg(true, "Выгнан");
    }
    if (name == "ban") {
        const int64_t acc = number(HttpForm::value(query, "acc"));
        if (!net.world.accounts.find(acc)) return msg(false, ServerAdmin::NO_PLAYER);
        const std::string why = HttpForm::value(query, "why");
        net.admin().ban(acc, why.empty() ? "решение администрации" : why);
        return msg(true, "Забанен");
    }
    if (name == "unban") {
        net.admin().unban(number(HttpForm::value(query, "acc")));
        return msg(true, "Разбанен");
    }
    if (name == "grant") {
        // grant returns the reason for a refusal, and empty text means the items were given.
        const std::string why = net.admin().grant(number(HttpForm::value(query, "acc")), number(HttpForm::value(query, "item")),
                                          number(HttpForm::value(query, "n")));
        return why.empty() ? msg(true, "Выдано") : msg(false, why);
    }
    if (name == "backup") {
        const std::string result = net.admin().backup_world();
        // Success is recognised by this exact text, so a change to the wording in backup_world has
        // to be made here too.
        return msg(result == "Копия снята", result);
    }
    if (name == "wipe") {
        // The site's wipe, too, needs the wipe key: the site key alone opens
        // every other call, and a server started without a wipe key wipes
        // on no route at all.
        if (std::string why = _wipe_refusal(query); !why.empty()) return msg(false, why);
        if (HttpForm::value(query, "do") != "СТЕРЕТЬ") return msg(false, "Нет подтверждения");
        const bool all = HttpForm::value(query, "all") == "1";
        // wipe_world takes the opposite sense of "all": all=1 passes false and the players go too,
        // while a missing or different value passes true and only the world is wiped.
        const std::string why = net.admin().wipe_world(!all);
        if (!why.empty()) return msg(false, why);
        return msg(true, std::string("Стёрто: ") + (all ? "мир и все игроки" : "мир") + ". Копия прежнего мира сохранена");
    }
    return msg(false, "Неизвестный запрос");
}
