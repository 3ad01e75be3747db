/*
 * Turns the argument list into one BotOptions in a single pass, then settles what depends on
 * several arguments: which error is kept, the nickname, and last the role, which is hashed from
 * the final nickname when no valid one was given. Nothing here logs or ends the program; an
 * unreadable port or talk address only leaves its message in the error field. The other functions
 * are stateless helpers for roles, addresses and account file names.
 */
#include "bot/bot_options.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "bot/bot_slug.h"
#include "engine/core/log.h"
#include "net/nicknames.h"

namespace {

struct RoleTitle {
    std::string_view role, title;
};
constexpr RoleTitle TITLES[] = {
    {"builder", "строитель"}, {"warrior", "воин"},          {"miner", "шахтёр"},    {"farmer", "фермер"},
    {"friend", "друг"},       {"explorer", "исследователь"}, {"raider", "разбойник"}, {"shelter", "навес"},
};

// A whole number and nothing else; false for text, blanks or overflow.
bool whole_number(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    // Parsing must reach the end, so "80x" is refused, yet out already holds 80 then: callers may
    // not use it after false. A minus sign passes, so ranges are theirs to check.
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

bool BotSetup::is_role(std::string_view role) {
    for (std::string_view r : ROLES)
        if (r == role) return true;
    return false;
}

std::string_view BotSetup::role_of(std::string_view nick) {
    // FNV-1a over the bytes: fixed forever, so a nickname keeps its role and skin.
    uint32_t h = 2166136261u;
    // Unsigned bytes keep Cyrillic letters from being sign-extended into the hash.
    for (unsigned char c : nick) h = (h ^ c) * 16777619u;
    // The remainder ties each nickname to the length and order of ROLES; adding or moving an entry
    // reassigns roles.
    return ROLES[h % std::size(ROLES)];
}

std::string_view BotSetup::title(std::string_view role) {
    for (const RoleTitle& t : TITLES)
        if (t.role == role) return t.title;
    // This is the caller's own view, so its text must outlive the result.
    return role;
}

bool BotSetup::split_address(std::string_view text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view h = text.substr(0, colon);
    // "[::1]:8765" gives "::1" and 8765; "[]:80" becomes empty and is refused below. Both outputs
    // stay untouched on failure.
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    long long p = 0;
    if (h.empty() || !whole_number(text.substr(colon + 1), p) || p < 1 || p > 65535) return false;
    host = std::string(h);
    port = int(p);
    return true;
}

// Other characters are dropped: "[::1]" becomes "__1", and a host with nothing left becomes "_".
std::string BotSetup::file_safe_host(std::string_view host) {
    std::string out;
    for (char c : host) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_';
        if (keep) out += c;
        else if (c == ':') out += '_';
    }
    // ".." alone would still be a folder name.
    if (out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

std::string BotSetup::account_file_name(std::string_view nick, std::string_view host, std::string_view dev_host) {
    const std::string slug = BotSlug::of(nick);
    if (host == dev_host) return "bot_" + slug + ".json";
    return "bot_" + slug + "@" + file_safe_host(host) + ".json";
}

BotOptions BotSetup::parse(const std::vector<std::string>& args, std::string_view dev_host,
                           std::string_view release_host, engine::Rng& rng) {
    BotOptions o;
    (void)dev_host;
    bool named = false;
    // Kept apart: a good --port= after it must not clear it.
    std::string talk_error;
    for (const std::string& a : args) {
        auto value = [&a](std::string_view key) -> std::optional<std::string> {
            // An empty value still counts as a match, unlike nullopt, so "--name=" reaches its
            // branch and undoes an earlier name.
            if (a.size() >= key.size() && std::string_view(a).substr(0, key.size()) == key) return a.substr(key.size());
            return std::nullopt;
        };
        if (auto v = value("--name=")) {
            o.bot_name = Nicknames::clean(*v);
            named = !v->empty() && o.bot_name != Nicknames::DEFAULT;
        } else if (auto v = value("--host=")) {
            o.host = *v;
        } else if (auto v = value("--port=")) {
            long long p = 0;
            if (!whole_number(*v, p) || p < 1 || p > 65535) {
                o.error = engine::strf("порт «%s» - не номер порта (нужно целое число от 1 до 65535)", v->c_str());
            } else {
                o.port = int(p);
                // A later good port cancels an earlier bad one; a bad one leaves the port as it
                // was.
                o.error.clear();
            }
        } else if (auto v = value("--role=")) {
            o.role = *v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--live") {
            o.host = std::string(release_host);
        } else if (a == "--no-forum") {
            o.forum_on = false;
        } else if (a == "--no-voice") {
            o.voice_off = true;
        } else if (auto v = value("--quit-file=")) {
            o.quit_file = *v;
        } else if (a == "--defend-only") {
            o.defend_only = true;
        } else if (a == "--female") {
            o.female = true;
        } else if (auto v = value("--talk=")) {
            // A talk service that is no address could never answer: said at
            // once, as a port that is no port.
            talk_error.clear();
            if (!split_address(*v, o.talk_host, o.talk_port))
                talk_error = engine::strf("адрес «%s» - не адрес службы речи (нужно ХОСТ:ПОРТ)", v->c_str());
        } else if (auto v = value("--fps=")) {
            // Text that is no number reads as 0 and so as the lowest cap.
            long long f = 0;
            // Reset because "30x" would leave 30 behind.
            if (!whole_number(*v, f)) f = 0;
            // Clamped while still wide, so a huge number becomes 60 before it is narrowed to int.
            o.fps = int(std::clamp<long long>(f, FPS_MIN, FPS_MAX));
        }
    }
    // A port error wins over a talk error.
    if (o.error.empty()) o.error = talk_error;
    if (!named) o.bot_name = std::string(NAMES[rng.randi_range(0, int64_t(std::size(NAMES)) - 1)]);
    // Must follow the nickname draw, since the role is hashed from it.
    if (!is_role(o.role)) o.role = std::string(role_of(o.bot_name));
    return o;
}
