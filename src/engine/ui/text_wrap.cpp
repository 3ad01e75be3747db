/*
 * Counts, cuts and wraps UTF-8 text by code points. wrap_text takes each paragraph word by word,
 * measuring the line with the next word joined on, and passes a word too wide for a line of its
 * own to split_long_word. Both work on the same unfinished line, so text after a split word
 * continues behind its last piece.
 */
#include "engine/ui/text_wrap.h"

namespace engine {
namespace {

// Byte length of the UTF-8 sequence that starts with b (1 for a stray byte).
size_t seq_len(unsigned char b) {
    // Continuation bytes land here too, so every call moves on by at least one byte and the loops
    // end even on malformed text.
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    return 4;
}

void split_long_word(Font& font, std::string_view word, float size, float width, std::vector<std::string>& out,
                     std::string& line) {
    size_t i = 0;
    while (i < word.size()) {
        // A sequence cut off by the end of the word is taken as far as it goes.
        const size_t n = std::min(seq_len(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = line + std::string(word.substr(i, n));
        // An empty line accepts its first code point even when that is too wide; otherwise empty
        // lines would pile up.
        if (!line.empty() && font.measure(next, size).x > width) {
            out.push_back(line);
            line = std::string(word.substr(i, n));
        } else {
            line = std::move(next);
        }
        i += n;
    }
}

}  // namespace

size_t count_code_points(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += seq_len(static_cast<unsigned char>(text[i]))) ++n;
    return n;
}

std::string cut_code_points(std::string_view text, size_t max_points) {
    size_t i = 0, n = 0;
    while (i < text.size() && n < max_points) {
        i += seq_len(static_cast<unsigned char>(text[i]));
        ++n;
    }
    // A truncated last sequence can carry i past the end.
    return std::string(text.substr(0, std::min(i, text.size())));
}

std::vector<std::string> wrap_text(Font& font, std::string_view text, float size, float width) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view para = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string_view::npos) sp = para.size();
            const std::string_view word = para.substr(i, sp - i);
            const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A width of zero or less turns wrapping off; newlines still break.
            if (width <= 0 || font.measure(joined, size).x <= width) {
                line = joined;
            } else if (!line.empty() && font.measure(word, size).x <= width) {
                out.push_back(line);
                line = std::string(word);
            } else {
                // The long word starts on the current line. With room for five equal letters, "ab
                // cdefghij" gives "ab cd", "efghi" and "j".
                if (!line.empty()) line += " ";
                split_long_word(font, word, size, width, out, line);
            }
            i = sp + 1;
        }
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

}  // namespace engine
