#pragma once
// BotDiary: which lines of a bot's log become notes in its forum diary, and
// in what words. Most lines give none.
#include <string>
#include <string_view>

class BotDiary {
public:
    // The note of a logged line, or "".
    static std::string note_of(std::string_view line);
};
