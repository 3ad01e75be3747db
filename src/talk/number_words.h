#pragma once
// Counts said in a request: digits ("5") or Russian number words in the forms
// a request takes them ("пять", "пару", "двадцать одну", "десяток").
#include <optional>
#include <span>
#include <string_view>

#include "talk/talk_words.h"

class NumberWords {
public:
    struct Found {
        int value = 0;
        size_t first = 0;  // index of its first word
        size_t words = 0;  // how many words it took
    };
    // Counts above this are read as this: no bag holds more of one thing.
    static constexpr int MAX_COUNT = 9999;

    // The first count among `words`, or nullopt.
    static std::optional<Found> find(std::span<const TalkWord> words);
    // The value of one number word ("пяти" → 5), or -1.
    static int value_of(std::string_view norm_word);
};
