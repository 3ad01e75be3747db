#pragma once
// The texts of the game-over screen: Russian plural forms, the tallies of
// deaths and kills, the advice for the next world and the report of the
// world's life. Pure functions of what the hero's statistics hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"

struct GameOverFacts {
    std::string reason;
    std::string last_death_cause;
    std::string world_name;
    engine::Json stats = engine::Json::object();
    double day_length = 0.0;  // the sky clock's; 0 when there is no sky
    bool has_sky = false;
};

class GameOverText {
public:
    // "день" / "дня" / "дней" for n.
    static std::string_view plural(int64_t n, std::string_view one, std::string_view few, std::string_view many);
    // "Волк ×5, Зомби ×4, ещё 2": the top counts, largest first.
    static std::string tally(const engine::Json& d, int top);
    static int64_t sum(const engine::Json& d);
    // Two to four tips, the bioprinter tip last.
    static std::vector<std::string> tips(const engine::Json& deaths, std::string_view last);
    // "%d мин" or "%d ч %d мин".
    static std::string play_time(int64_t seconds);
    // Lines joined by line breaks, "[b]" and "[/b]" marking bold.
    static std::string report(const GameOverFacts& facts);
};
