#pragma once
// Notice texts that speak of the hero carry the feminine ending in brackets,
// "(а)"; the hero's own gender settles it before a player reads it.
#include <string>
#include <string_view>

class GenderedText {
public:
    // "(а)" becomes "а" for a female hero and vanishes for a male one.
    static std::string resolve(std::string_view text, bool female);
};
