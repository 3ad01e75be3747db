#pragma once
// Nicknames as the server compares, stores and prints them.
#include <string>
#include <string_view>

class Nicknames {
public:
    static constexpr size_t MAX_CHARS = 16;
    static constexpr std::string_view DEFAULT = "Игрок";

    // Lower-cased with every blank and tab removed: names that differ only
    // in case or spacing are the same name. What `visible` drops never counts
    // and a no-break space is a blank, so a copy with a zero-width space in
    // it is the same name too.
    static std::string key(std::string_view nick);
    // What the server accepts from a peer: the visible text, trimmed, cut to
    // 16 characters, and "Игрок" when nothing is left.
    static std::string clean(std::string_view raw);
    // Invisible characters removed; control characters and spaces that look
    // like a blank turned into blanks.
    static std::u32string visible(std::string_view raw);
};
