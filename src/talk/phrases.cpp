/*
 * Turns template patterns into finished lines and fits text into a byte budget. A pattern is
 * picked by seed modulo the count, then filled in one left-to-right pass, and the result is
 * capitalised last. Nothing here keeps state, so the same arguments give the same text.
 */
#include "talk/phrases.h"

#include "engine/core/utf8.h"

namespace {

// Both alphabets have their capitals 32 code points lower, but ё lies outside а–я and needs its
// own case.
char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= U'а' && c <= U'я') return c - 32;
    if (c == U'ё') return U'Ё';
    return c;
}

bool name_char(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

std::string Phrases::fill(std::string_view pattern, const Values& values, bool female) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '{') {
            const size_t bar = pattern.find('|', i);
            const size_t end = pattern.find('}', i);
            if (bar != std::string_view::npos && end != std::string_view::npos && bar < end) {
                // The chosen half is copied unscanned, so a $name inside a pair stays as written.
                out += female ? pattern.substr(bar + 1, end - bar - 1) : pattern.substr(i + 1, bar - i - 1);
                i = end + 1;
                continue;
            }
        }
        if (c == '$') {
            size_t j = i + 1;
            while (j < pattern.size() && name_char(pattern[j])) ++j;
            if (j > i + 1) {
                const auto it = values.find(pattern.substr(i + 1, j - i - 1));
                if (it != values.end()) out += it->second;
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return capitalise(out);
}

std::string_view Phrases::pick(std::span<const std::string_view> patterns, uint64_t seed) {
    if (patterns.empty()) return {};
    return patterns[seed % patterns.size()];
}

std::string Phrases::capitalise(std::string_view text) {
    std::u32string s = engine::Utf8::decode(text);
    for (char32_t& c : s) {
        if (c == U' ') continue;
        c = upper(c);
        break;
    }
    return engine::Utf8::encode(s);
}

std::string Phrases::clip(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    const std::string_view head = text.substr(0, max_bytes);
    // The marks are tried in this order, and a sentence end in the first half of the budget is
    // passed over, so such a cut keeps more than half.
    for (const char* end : {". ", "! ", "? "}) {
        const size_t at = head.rfind(end);
        if (at != std::string_view::npos && at > max_bytes / 2) return std::string(head.substr(0, at + 1));
    }
    size_t cut = head.rfind(' ');
    if (cut == std::string_view::npos || cut == 0) {
        // Backs off UTF-8 continuation bytes, so no letter is split.
        cut = max_bytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    return std::string(text.substr(0, cut));
}
