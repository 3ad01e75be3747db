/*
 * Decodes in one pass: the lead byte sets how many continuation bytes follow, and each adds six
 * bits. Every turn of the loop consumes at least one byte and emits one code point.
 */
#include "engine/render/utf8.h"

namespace engine {

std::u32string decode_utf8(std::string_view s) {
    constexpr char32_t BAD = 0xFFFD;
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(BAD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size()) {
                ok = false;
                break;
            }
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(BAD);
            // Skip the lead byte alone, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD, then A.
            ++i;
            continue;
        }
        // Overlong forms and surrogates are not text.
        const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        // The whole sequence is consumed here, so C0 80 yields a single U+FFFD.
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = BAD;
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace engine
