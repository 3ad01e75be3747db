#pragma once
// Everything the drone Iskra says in the tutorial: one Russian text per key.
// A key names a subtitle and a recording ("sounds/tutorial/<key>.ogg") at
// once. Steps whose wording names controls exist only as a "_touch" and a
// "_pc" variant; their plain key has no text.
#include <string>
#include <string_view>
#include <vector>

class TutorialLines {
public:
    struct Line {
        std::string_view key;
        std::string_view text;
    };
    static constexpr int COUNT = 148;
    static const Line LINES[COUNT];

    // The text of a key; empty when the table has none (no variant fallback).
    static std::string_view text(std::string_view key);
    static bool has(std::string_view key);
    // key + "_touch" with touch controls active, else key + "_pc", when the
    // table has that key; otherwise the key itself.
    static std::string variant(std::string_view key, bool touch);
};
