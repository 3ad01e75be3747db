#pragma once
// BotDiary: which lines of a bot's log become notes in its forum diary, and
// in what words. Most lines give none.
#include <string>
#include <string_view>

class BotDiary {
public:
    // The note of a logged line, or ""; a female bot's notes take the
    // feminine past forms.
    static std::string note_of(std::string_view line, bool female = false);
    // The sentence with each past-tense verb of the diary in its feminine
    // form; punctuation after a word stays where it was.
    static std::string feminine(std::string_view sentence);
};
