#pragma once
// Lower case for the UTF-8 texts the game shows: Latin and Cyrillic letters;
// every other byte passes unchanged.
#include <string>
#include <string_view>

class TextCase {
public:
    static std::string lower(std::string_view utf8);
};
