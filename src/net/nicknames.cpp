/*
 * Turns raw UTF-8 names into a display form and a comparison key, both built on the same visible
 * pass so they agree on which characters count.
 */
#include "net/nicknames.h"

#include "net/utf8_text.h"

std::u32string Nicknames::visible(std::string_view raw) {
    std::u32string out;
    for (char32_t c : Utf8Text::decode(raw)) {
        if (Utf8Text::is_invisible(c)) continue;
        out.push_back(Utf8Text::is_control(c) || Utf8Text::is_space_like(c) ? U' ' : c);
    }
    return out;
}

std::string Nicknames::key(std::string_view nick) {
    std::u32string out;
    for (char32_t c : visible(nick))
        if (!Utf8Text::is_blank(c)) out.push_back(Utf8Text::to_lower(c));
    return Utf8Text::encode(out);
}

std::string Nicknames::clean(std::string_view raw) {
    std::u32string s = Utf8Text::trim(visible(raw));
    // Length is counted in code points, not bytes; the second trim drops a blank the cut may have
    // left at the end.
    if (s.size() > MAX_CHARS) s = Utf8Text::trim(s.substr(0, MAX_CHARS));
    if (s.empty()) return std::string(DEFAULT);
    return Utf8Text::encode(s);
}
