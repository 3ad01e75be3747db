#pragma once
// The nicknames this service knows to be bots: every bot that sent it a
// request under its name, and every bot on this machine with a fresh public
// record in the user data folder's "bots" folder. Requests are read with
// these names as the addressees, and /health hands them to the bots, which
// then never take each other's speech for a player's. Thread-safe.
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
    // Learned names and fresh record names, sorted, without repeats.
    std::vector<std::string> names(double now_unix_s) const;

private:
    std::filesystem::path _records;
    mutable std::mutex _mutex;
    std::set<std::string> _learned;
};
