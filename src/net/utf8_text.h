#pragma once
// Small Unicode helpers for player text: code points in and out of UTF-8 and
// case folding (both engine::Utf8's), the control characters that must never
// reach a console line raw, and the invisible ones a nickname may not hide
// behind.
#include <string>
#include <string_view>

#include "engine/core/utf8.h"

class Utf8Text {
public:
    // Invalid bytes decode as U+FFFD.
    static std::u32string decode(std::string_view text) { return engine::Utf8::decode(text); }
    static std::string encode(std::u32string_view text) { return engine::Utf8::encode(text); }
    static char32_t to_lower(char32_t c) { return engine::Utf8::lower(c); }
    static std::string to_upper_ascii(std::string_view text);
    static bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }
    static bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }
    // Characters that draw nothing of their own: every format character
    // (general category Cf) and every other default-ignorable code point -
    // zero-width spaces and joiners, direction marks, number signs, tags,
    // variation selectors, fillers. Letters of every script are not.
    static bool is_invisible(char32_t c);
    // Spaces other than the plain blank that look like one: the no-break
    // space, the typographic spaces, the ideographic space, the Braille blank.
    static bool is_space_like(char32_t c);
    // Surrounding white space (blanks, line breaks) removed.
    static std::u32string trim(std::u32string_view text);
    static std::string trim(std::string_view text);
    // Control characters written as \xNN, so a log line stays one honest line.
    static std::string escape_controls(std::string_view text);
};
