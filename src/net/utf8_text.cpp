#include "net/utf8_text.h"

#include <cstdio>
#include <iterator>

namespace {
bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f'; }

struct Range {
    char32_t lo, hi;
};

bool in(const Range* begin, const Range* end, char32_t c) {
    for (const Range* r = begin; r != end; ++r)
        if (c >= r->lo && c <= r->hi) return true;
    return false;
}

// Every code point of general category Cf (format characters, Unicode 15):
// they steer how the text around them is shaped and draw nothing of their
// own, or only a mark spanning the digits that follow. Taken whole, by
// category, so that a format character added to a script is not missed.
constexpr Range FORMAT[] = {
    {0x00AD, 0x00AD},    // soft hyphen
    {0x0600, 0x0605},    // Arabic number signs and marks above
    {0x061C, 0x061C},    // Arabic letter mark
    {0x06DD, 0x06DD},    // Arabic end of ayah
    {0x070F, 0x070F},    // Syriac abbreviation mark
    {0x0890, 0x0891},    // Arabic pound and piastre marks above
    {0x08E2, 0x08E2},    // Arabic disputed end of ayah
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200F},    // zero-width space, joiners, direction marks
    {0x202A, 0x202E},    // direction embeddings and overrides
    {0x2060, 0x2064},    // word joiner, invisible operators
    {0x2066, 0x206F},    // isolates, deprecated format characters
    {0xFEFF, 0xFEFF},    // zero-width no-break space (byte order mark)
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x110BD, 0x110BD},  // Kaithi number sign
    {0x110CD, 0x110CD},  // Kaithi number sign above
    {0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical format controls
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tag characters
};

// The default-ignorable code points (drawn as nothing when a font lacks
// them) that are not format characters: fillers, variation selectors, the
// combining grapheme joiner, and the blocks kept ignorable for the future.
constexpr Range IGNORABLE[] = {
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x115F, 0x1160},    // Hangul fillers
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180D},    // Mongolian free variation selectors
    {0x180F, 0x180F},    // Mongolian free variation selector four
    {0x2065, 0x2065},    // reserved among the invisible operators
    {0x3164, 0x3164},    // Hangul filler
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFFA0, 0xFFA0},    // half-width Hangul filler
    {0xFFF0, 0xFFF8},    // reserved specials
    {0xE0000, 0xE0000},  // reserved tag
    {0xE0002, 0xE001F},  // reserved tags
    {0xE0080, 0xE0FFF},  // variation selectors supplement and reserved
};

constexpr Range SPACE_LIKE[] = {
    {0x00A0, 0x00A0},  // no-break space
    {0x1680, 0x1680},  // Ogham space mark
    {0x2000, 0x200A},  // en quad .. hair space
    {0x2028, 0x2029},  // line and paragraph separators
    {0x202F, 0x202F},  // narrow no-break space
    {0x205F, 0x205F},  // medium mathematical space
    {0x2800, 0x2800},  // Braille pattern blank
    {0x3000, 0x3000},  // ideographic space
};

}  // namespace

bool Utf8Text::is_invisible(char32_t c) {
    return c >= 0xAD && (in(std::begin(FORMAT), std::end(FORMAT), c) || in(std::begin(IGNORABLE), std::end(IGNORABLE), c));
}

bool Utf8Text::is_space_like(char32_t c) { return c >= 0xA0 && in(std::begin(SPACE_LIKE), std::end(SPACE_LIKE), c); }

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
