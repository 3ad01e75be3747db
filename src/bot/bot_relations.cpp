/*
 * Holds the relations as one JSON object in memory, an entry per nickname. table() loads and
 * cleans it at the first use, and number() reads a field from it, giving zero for what is missing,
 * not a number or not finite. add() is the one place that changes a score, and it hands the table
 * to the writer afterwards.
 */
#include "bot/bot_relations.h"

#include <algorithm>
#include <cmath>

BotRelations::BotRelations(std::filesystem::path file, std::string me, std::function<double()> unix_clock)
    : _file(std::move(file)), _me(std::move(me)), _unix(std::move(unix_clock)) {}

engine::Json& BotRelations::table() {
    if (!_table) {
        auto doc = engine::read_json_file(_file);
        _table = doc && doc->is_object() ? std::move(*doc) : engine::Json::object();
        // Entries that are not objects are forgotten rather than trusted.
        for (auto it = _table->begin(); it != _table->end();) {
            if (it->is_object()) ++it;
            else it = _table->erase(it);
        }
    }
    return *_table;
}

double BotRelations::number(const std::string& nick, const char* key) {
    const engine::Json& t = table();
    const auto e = t.find(nick);
    if (e == t.end()) return 0.0;
    const auto v = e->find(key);
    if (v == e->end() || !v->is_number()) return 0.0;
    const double d = v->get<double>();
    return std::isfinite(d) ? d : 0.0;
}

// Clamped on reading too, as a number from the file may lie outside the limits.
double BotRelations::score(const std::string& nick) { return std::clamp(number(nick, "s"), -LIMIT, LIMIT); }
int BotRelations::hits(const std::string& nick) { return int(number(nick, "hits")); }
int BotRelations::gifts(const std::string& nick) { return int(number(nick, "gifts")); }

void BotRelations::add(const std::string& nick, double delta, std::string_view why) {
    if (nick.empty() || nick == _me || !std::isfinite(delta)) return;
    engine::Json& t = table();
    engine::Json& e = t[nick];
    if (!e.is_object()) e = engine::Json::object();
    for (const char* k : {"s", "hits", "gifts"})
        if (!e.contains(k) || !e[k].is_number()) e[k] = 0;
    if (why == "talk") {
        const int64_t day = int64_t(std::floor(_unix() / 86400.0));
        // Days are counted in UTC; a new day or a malformed mark starts the talk count afresh.
        if (!e.contains("talk_day") || !e["talk_day"].is_number_integer() || e["talk_day"].get<int64_t>() != day) {
            e["talk_day"] = day;
            e["talk_n"] = 0.0;
        }
        const double so_far = e["talk_n"].is_number() ? e["talk_n"].get<double>() : 0.0;
        // Tested before delta is added, so the count can pass the limit once: at 1.5 a talk worth
        // 1 still counts and makes 2.5, and the next is dropped with nothing written.
        if (so_far >= TALK_DAY_MAX) return;
        e["talk_n"] = so_far + delta;
    }
    if (why == "hit") e["hits"] = e["hits"].get<int64_t>() + 1;
    if (why == "gift" || why == "paid") e["gifts"] = e["gifts"].get<int64_t>() + 1;
    e["s"] = std::clamp(e["s"].get<double>() + delta, -LIMIT, LIMIT);
    // With the default handler dump throws on a nickname that is not valid UTF-8; replace
    // substitutes the bad bytes.
    write(_file, t.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
}

std::string BotRelations::word(const std::string& nick) {
    const double s = score(nick);
    if (s >= FRIEND) return "друг";
    if (s <= ENEMY) return "обидчик";
    return "";
}
