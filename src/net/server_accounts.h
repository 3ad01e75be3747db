#pragma once
// The server's account table: account number -> record {"key" (as a salted
// hash), "nick", and what later parts keep there: "kit", "gain", "gain_t",
// "flag_t"}. Records are kept as read, so keys this build does not know
// survive a save. Table order is account-number order, which is the order
// accounts were made in.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/files/json_file.h"
#include "net/cow_map.h"

class ServerAccounts {
public:
    // In small shared blocks: the autosave's copy shares them, and a change
    // to a record copies its few neighbours, not a thousand kits.
    CowMap<int64_t, engine::Json, 8> records;
    int64_t highest = 0;  // the highest number given out so far

    const engine::Json* find(int64_t account) const;
    engine::Json* find(int64_t account);
    // Whether `key` is the key of that account.
    bool key_matches(int64_t account, std::string_view key) const;
    std::string nick_of(int64_t account) const;
    // The first account whose stored nickname has the same nickname key;
    // 0 when none, and always 0 for an empty key.
    int64_t owner_of(std::string_view nick) const;
    // A new record under highest + 1, keeping only the key's hash.
    int64_t add(std::string_view nick, std::string_view key);

    // The "accounts" section. Loading skips entries that are not objects or
    // not numbered, hashes keys an older file kept in the clear, and sets
    // `highest` to the highest number read.
    engine::Json to_json() const;
    void load(const engine::Json& section);
};
