#pragma once
// Words of a player's text as the request grammar reads them: lower case,
// "ё" read as "е", split into runs of letters and runs of digits. Each word
// keeps the form it was written in, for the words that are passed on as said
// (whom to attack).
#include <string>
#include <string_view>
#include <vector>

struct TalkWord {
    std::string norm;  // lower case, ё → е
    std::string said;  // as written
    bool digits = false;
};

class TalkWords {
public:
    static std::vector<TalkWord> split(std::string_view text);
    // Lower case with ё → е, the form every word table of the grammar is in.
    static std::string normalise(std::string_view text);
    // The number of letters (code points) of a UTF-8 word.
    static size_t letters(std::string_view word);
    // The first n letters of a UTF-8 word.
    static std::string first_letters(std::string_view word, size_t n);
};
