#pragma once
// BotRelations: what a bot thinks of every player it dealt with, kept in a
// file of its own ("bot_<slug>_rel.json" in the user data folder): a score
// from -20 to 20, the hits taken and the gifts received. Friends (score 3 or
// more) get help for free; offenders (-3 or less) are refused. The file is
// read at the first use and written whole after every change; a file that
// cannot be read is an empty table, a failed write keeps the table in memory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_file_writer.h"
#include "engine/files/json_file.h"

class BotRelations {
public:
    static constexpr double FRIEND = 3.0;
    static constexpr double ENEMY = -3.0;
    static constexpr double LIMIT = 20.0;
    // Score gained by talk on one day stops once this much was counted.
    static constexpr double TALK_DAY_MAX = 2.0;

    // `file`: the relations file; `me`: the bot's own nickname (never scored);
    // `unix_clock`: Unix seconds (the talk day).
    BotRelations(std::filesystem::path file, std::string me, std::function<double()> unix_clock);

    double score(const std::string& nick);
    int hits(const std::string& nick);
    int gifts(const std::string& nick);
    // why: "talk", "hit", "paid", "gift" or any other reason (score only).
    void add(const std::string& nick, double delta, std::string_view why);
    // "друг", "обидчик" or "".
    std::string word(const std::string& nick);
    bool is_friend(const std::string& nick) { return score(nick) >= FRIEND; }
    bool is_offender(const std::string& nick) { return score(nick) <= ENEMY; }

    const std::filesystem::path& file() const { return _file; }

    // How the file is written: a plain write unless the bot hands its writer.
    BotFileWriter::Write write = BotFileWriter::write_now;

private:
    engine::Json& table();
    double number(const std::string& nick, const char* key);

    std::filesystem::path _file;
    std::string _me;
    std::function<double()> _unix;
    std::optional<engine::Json> _table;
};
