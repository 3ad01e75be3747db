/*
 * Keeps claimed names in memory and reads recorded ones from disk anew on each query, so a record
 * that goes stale drops out by itself while a learned name stays as long as the object. Only the
 * learned set is shared state, and the mutex guards just that.
 */
#include "talk/bot_roster.h"

#include <system_error>

#include "engine/files/json_file.h"

void BotRoster::learn(const std::string& nickname) {
    if (nickname.empty() || nickname.size() > MAX_NICK_BYTES) return;
    std::lock_guard lock(_mutex);
    if (_learned.size() >= MAX_NAMES && !_learned.count(nickname)) return;
    _learned.insert(nickname);
}

std::vector<std::string> BotRoster::names(double now_unix_s) const {
    std::set<std::string> all;
    {
        // The lock covers only the copy, so learn() never waits for the file reading below.
        std::lock_guard lock(_mutex);
        all = _learned;
    }
    for (auto& name : recorded(now_unix_s)) all.insert(std::move(name));
    return {all.begin(), all.end()};
}

std::vector<std::string> BotRoster::recorded(double now_unix_s) const {
    std::set<std::string> all;
    std::error_code ec;
    // A missing folder sets `ec` and yields an empty list instead of throwing. An error from
    // is_regular_file() skips that entry only, since increment() sets `ec` anew.
    for (std::filesystem::directory_iterator it(_records, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        const auto doc = engine::read_json_file(it->path());
        if (!doc || !doc->is_object()) continue;  // readers skip unreadable records
        const auto name = doc->find("name");
        const auto t = doc->find("t");
        if (name == doc->end() || !name->is_string() || t == doc->end() || !t->is_number()) continue;
        // A record exactly 21600 seconds old still counts, and so does one dated in the future.
        if (now_unix_s - t->get<double>() > RECORD_FRESH_S) continue;
        const std::string nick = name->get<std::string>();
        if (!nick.empty() && nick.size() <= MAX_NICK_BYTES) all.insert(nick);
    }
    return {all.begin(), all.end()};
}
