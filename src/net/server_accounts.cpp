/*
 * Keeps the account table in memory and moves it to and from JSON. Lookups answer an absent
 * account with null, false or an empty string, so callers need not check for it first. New numbers
 * come from the running highest, which to_json leaves out and load works out again from the
 * records it accepts.
 */
#include "net/server_accounts.h"

#include <charconv>

#include "net/account_keys.h"
#include "net/nicknames.h"

const engine::Json* ServerAccounts::find(int64_t account) const {
    auto it = records.find(account);
    return it == records.end() ? nullptr : &it->second;
}

engine::Json* ServerAccounts::find(int64_t account) {
    auto it = records.find(account);
    return it == records.end() ? nullptr : &it->second;
}

bool ServerAccounts::key_matches(int64_t account, std::string_view key) const {
    const engine::Json* rec = find(account);
    if (!rec) return false;
    auto it = rec->find("key");
    // A record whose key is absent or not a string matches nothing.
    return it != rec->end() && it->is_string() && AccountKeys::matches(it->get_ref<const std::string&>(), key);
}

std::string ServerAccounts::nick_of(int64_t account) const {
    const engine::Json* rec = find(account);
    if (!rec) return "";
    auto it = rec->find("nick");
    return it != rec->end() && it->is_string() ? it->get<std::string>() : "";
}

int64_t ServerAccounts::owner_of(std::string_view nick) const {
    const std::string want = Nicknames::key(nick);
    // Without this, a nickname whose key is empty would match a stored one whose key is empty too.
    if (want.empty()) return 0;
    for (const auto& [acc, rec] : records) {
        auto it = rec.find("nick");
        if (it != rec.end() && it->is_string() && Nicknames::key(it->get_ref<const std::string&>()) == want)
            return acc;
    }
    return 0;
}

int64_t ServerAccounts::add(std::string_view nick, std::string_view key) {
    // Raised before use: after loading accounts 3 and 9, the next one made is 10.
    const int64_t acc = ++highest;
    records[acc] = engine::Json{{"key", AccountKeys::hash(key)}, {"nick", std::string(nick)}};
    return acc;
}

engine::Json ServerAccounts::to_json() const {
    engine::Json out = engine::Json::object();
    for (const auto& [acc, rec] : records) out[std::to_string(acc)] = rec;
    return out;
}

void ServerAccounts::load(const engine::Json& section) {
    records.clear();
    highest = 0;
    if (!section.is_object()) return;
    for (auto it = section.begin(); it != section.end(); ++it) {
        int64_t acc = 0;
        const std::string& k = it.key();
        auto [ptr, ec] = std::from_chars(k.data(), k.data() + k.size(), acc);
        // The whole name must be a number above zero: for "12x" the parse stops before the end, so
        // the entry is skipped and does not raise the highest.
        if (ec != std::errc() || ptr != k.data() + k.size() || acc <= 0 || !it.value().is_object()) continue;
        engine::Json rec = it.value();
        // Hashes only what is not hashed yet: hashing a hash again would leave a value the
        // player's key no longer matches. An empty key stays empty.
        if (auto key = rec.find("key"); key != rec.end() && key->is_string() && !key->get_ref<const std::string&>().empty() &&
                                        !AccountKeys::is_hashed(key->get_ref<const std::string&>()))
            *key = AccountKeys::hash(key->get_ref<const std::string&>());
        records[acc] = std::move(rec);
        if (acc > highest) highest = acc;
    }
}
