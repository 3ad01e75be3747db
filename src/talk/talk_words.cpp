/*
 * Turns player text into comparable words by decoding UTF-8 to code points, working on those and
 * encoding the result again. split() and normalise() share fold(), so a word cut from a sentence
 * matches a table entry normalised on its own.
 */
#include "talk/talk_words.h"

#include "engine/core/utf8.h"

namespace {

// Basic Latin, the Cyrillic block and accented Latin count as letters. A hyphen, apostrophe or
// space does not, so it ends a word.
bool is_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x0400 && c <= 0x04FF) ||
           (c >= 0x00C0 && c <= 0x024F);
}

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Lowering comes first, so a capital Ё also ends up as е.
char32_t fold(char32_t c) {
    c = engine::Utf8::lower(c);
    return c == U'ё' ? U'е' : c;
}

}  // namespace

std::string TalkWords::normalise(std::string_view text) {
    std::u32string s = engine::Utf8::decode(text);
    for (char32_t& c : s) c = fold(c);
    return engine::Utf8::encode(s);
}

std::vector<TalkWord> TalkWords::split(std::string_view text) {
    const std::u32string s = engine::Utf8::decode(text);
    std::vector<TalkWord> out;
    size_t i = 0;
    while (i < s.size()) {
        // The first character fixes the kind of the run, so "5abc" gives "5" with digits set and
        // then "abc".
        const bool digit = is_digit(s[i]);
        if (!digit && !is_letter(s[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && (digit ? is_digit(s[j]) : is_letter(s[j]))) ++j;
        const std::u32string said = s.substr(i, j - i);
        std::u32string norm = said;
        for (char32_t& c : norm) c = fold(c);
        out.push_back({engine::Utf8::encode(norm), engine::Utf8::encode(said), digit});
        i = j;
    }
    return out;
}

// Counts code points, not bytes: "где" gives 3 although it takes 6 bytes.
size_t TalkWords::letters(std::string_view word) { return engine::Utf8::decode(word).size(); }

// Cuts between code points, so a Cyrillic letter is not split in half. A word shorter than n comes
// back whole.
std::string TalkWords::first_letters(std::string_view word, size_t n) {
    const std::u32string s = engine::Utf8::decode(word);
    return engine::Utf8::encode(s.substr(0, std::min(n, s.size())));
}
