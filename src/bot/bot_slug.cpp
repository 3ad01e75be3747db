/*
 * Decodes the nickname so that Cyrillic letters are compared whole, then maps each character to
 * exactly one: "Ab-1" gives "ab_1".
 */
#include "bot/bot_slug.h"

#include "engine/core/utf8.h"

std::string BotSlug::of(std::string_view nick) {
    std::u32string out;
    for (char32_t c : engine::Utf8::decode(nick)) {
        const char32_t l = engine::Utf8::lower(c);
        const bool keep = (l >= U'a' && l <= U'z') || (l >= U'0' && l <= U'9') || (l >= U'а' && l <= U'я') || l == U'ё';
        out += keep ? l : U'_';
    }
    return engine::Utf8::encode(out);
}
