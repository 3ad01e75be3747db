/*
 * Lowers text byte by byte, handling a Cyrillic letter as its two UTF-8 bytes, and keeps the
 * length in bytes unchanged.
 */
#include "items/text_case.h"

std::string TextCase::lower(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t k = 0; k < utf8.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(utf8[k]);
        if (c >= 'A' && c <= 'Z') {
            out += char(c + ('a' - 'A'));
            continue;
        }
        // A lead byte that ends the text has no partner and is copied as it is below.
        if ((c == 0xD0 || c == 0xD1) && k + 1 < utf8.size()) {
            const unsigned char d = static_cast<unsigned char>(utf8[k + 1]);
            // U+0410..U+042F (А..Я) -> U+0430..U+044F; U+0400..U+040F (Ѐ..Џ, Ё among them) -> U+0450..U+045F.
            if (c == 0xD0 && d >= 0x90 && d <= 0x9F) {
                out += char(0xD0);
                out += char(d + 0x20);
            } else if (c == 0xD0 && d >= 0xA0 && d <= 0xAF) {
                // The lower case crosses into the next lead byte: Р (D0 A0) becomes р (D1 80).
                out += char(0xD1);
                out += char(d - 0x20);
            } else if (c == 0xD0 && d >= 0x80 && d <= 0x8F) {
                // Ё (D0 81) becomes ё (D1 91).
                out += char(0xD1);
                out += char(d + 0x10);
            } else {
                out += char(c);
                out += char(d);
            }
            ++k;
            continue;
        }
        out += char(c);
    }
    return out;
}
