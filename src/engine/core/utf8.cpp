/*
 * Converts between UTF-8 and code points and lowers case by fixed offsets. Decoding and lowering
 * both walk the bytes through one strict sequence reader, which reports 0 for a bad sequence so
 * that each caller can choose its own recovery; encoding and lowering share one appender. Nothing
 * here keeps state between calls.
 */
#include "engine/core/utf8.h"

namespace engine {

namespace {

// The length of the valid UTF-8 sequence at s[i] and its code point; 0 when
// the bytes there are not one.
size_t sequence_at(std::string_view text, size_t i, char32_t& cp) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const unsigned char c = s[i];
    const size_t len = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (len == 0 || n - i < len) return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (s[i + k] & 0x3f);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 would give 0,
    // which fits in one byte.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return len;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xc0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(char(0xe0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(char(0x80 | (c & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(char(0x80 | (c & 0x3f)));
    }
}

}  // namespace

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t len = sequence_at(text, i, cp);
        out.push_back(len ? cp : U'\uFFFD');
        // Steps a single byte past a bad start, so a valid sequence right after it is still found.
        i += len ? len : 1;
    }
    return out;
}

std::string Utf8::encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) append(out, c);
    return out;
}

char32_t Utf8::lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xc0 && c <= 0xde && c != 0xd7) return c + 0x20;
    if (c >= 0x410 && c <= 0x42f) return c + 0x20;  // А..Я
    // The bytes D0 81 decode to 0x401, which becomes 0x451.
    if (c >= 0x400 && c <= 0x40f) return c + 0x50;  // Ё and the other Cyrillic capitals
    return c;
}

std::string Utf8::lower(std::string_view text) {
    std::string out;
    // Each capital and its small letter encode to the same number of bytes, so the result is as
    // long as the input.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t len = sequence_at(text, i, cp);
        if (len == 0) {
            out.push_back(text[i++]);
            continue;
        }
        append(out, lower(cp));
        i += len;
    }
    return out;
}

}  // namespace engine
