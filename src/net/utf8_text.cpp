#include "net/utf8_text.h"

#include <cstdio>

namespace {
bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f'; }
}  // namespace

std::string Utf8Text::to_upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 0x20);
    return out;
}

std::u32string Utf8Text::trim(std::u32string_view text) {
    size_t a = 0, b = text.size();
    while (a < b && is_space(text[a])) ++a;
    while (b > a && is_space(text[b - 1])) --b;
    return std::u32string(text.substr(a, b - a));
}

std::string Utf8Text::trim(std::string_view text) { return encode(trim(decode(text))); }

std::string Utf8Text::escape_controls(std::string_view text) {
    std::string out;
    for (char32_t c : decode(text)) {
        if (is_control(c)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(c));
            out += buf;
        } else {
            out += encode(std::u32string_view(&c, 1));
        }
    }
    return out;
}
