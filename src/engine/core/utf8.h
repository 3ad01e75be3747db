#pragma once
// UTF-8 text: code points in and out, and lower case for the scripts the game
// and its players write in (Latin, Latin-1, Cyrillic). The one place that
// knows how letters change case.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // Invalid bytes decode as U+FFFD.
    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view text);
    // A..Z, À..Þ (but ×), А..Я and Ѐ..Џ (Ё among them) to their small letters;
    // every other code point unchanged.
    static char32_t lower(char32_t c);
    // Lower case of a text; bytes that are not part of a whole UTF-8
    // sequence pass unchanged.
    static std::string lower(std::string_view text);
};

}  // namespace engine
