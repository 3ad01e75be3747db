#include "net/nicknames.h"

#include "net/utf8_text.h"

std::string Nicknames::key(std::string_view nick) {
    std::u32string out;
    for (char32_t c : Utf8Text::decode(nick))
        if (!Utf8Text::is_blank(c)) out.push_back(Utf8Text::to_lower(c));
    return Utf8Text::encode(out);
}

std::string Nicknames::clean(std::string_view raw) {
    std::u32string s = Utf8Text::decode(raw);
    for (char32_t& c : s)
        if (Utf8Text::is_control(c)) c = U' ';
    s = Utf8Text::trim(s);
    if (s.size() > MAX_CHARS) s = Utf8Text::trim(s.substr(0, MAX_CHARS));
    if (s.empty()) return std::string(DEFAULT);
    return Utf8Text::encode(s);
}
