#pragma once
// Nicknames as the server compares, stores and prints them.
#include <string>
#include <string_view>

class Nicknames {
public:
    static constexpr size_t MAX_CHARS = 16;
    static constexpr std::string_view DEFAULT = "Игрок";

    // Lower-cased with every blank and tab removed: names that differ only
    // in case or spacing are the same name.
    static std::string key(std::string_view nick);
    // What the server accepts from a peer: control characters replaced by
    // blanks, trimmed, cut to 16 characters, and "Игрок" when nothing is left.
    static std::string clean(std::string_view raw);
};
