#pragma once
// The nicknames this service knows to be bots. Two sources of unequal
// weight: the fresh public records in the user data folder's "bots" folder,
// which only the bot processes on this machine write, and the names that
// requests claim ("bot") — any local program may claim any name. /health
// hands only the records to the bots, which then ignore that speaker's
// voice, so no claim can silence a player; names claimed in requests serve
// only to read who a request is addressed to. Thread-safe.
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class BotRoster {
public:
    static constexpr size_t MAX_NAMES = 256;          // learned names kept
    static constexpr double RECORD_FRESH_S = 6 * 3600;  // a record older than this is a bot gone
    static constexpr size_t MAX_NICK_BYTES = 64;      // longer "names" are not nicknames

    // `records` is the shared folder of bot records; it may not exist.
    explicit BotRoster(std::filesystem::path records) : _records(std::move(records)) {}

    void learn(const std::string& nickname);
    // The names of fresh records, sorted, without repeats.
    std::vector<std::string> recorded(double now_unix_s) const;
    // Recorded and learned names together: the addressees a request may name.
    std::vector<std::string> names(double now_unix_s) const;

private:
    std::filesystem::path _records;
    mutable std::mutex _mutex;
    std::set<std::string> _learned;
};
