#pragma once
// The slug of a nickname: the one file-name form of a bot's name, shared by
// its account file, its public record and its other files.
#include <string>
#include <string_view>

class BotSlug {
public:
    // Lower case; Latin a-z, digits, Cyrillic а-я and ё kept; every other
    // character (blanks, hyphens, slashes, dots) becomes "_".
    static std::string of(std::string_view nick);
};
