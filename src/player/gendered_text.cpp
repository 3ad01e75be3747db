/*
 * Copies the text between marks and writes the ending, or nothing, for each.
 */
#include "player/gendered_text.h"

std::string GenderedText::resolve(std::string_view text, bool female) {
    static constexpr std::string_view MARK = "(а)";
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0;;) {
        const size_t hit = text.find(MARK, at);
        // With no mark left, substr clamps the huge count to the text's end.
        out.append(text.substr(at, hit - at));
        if (hit == std::string_view::npos) return out;
        if (female) out += "а";
        at = hit + MARK.size();
    }
}
