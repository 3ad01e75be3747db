/*
 * Checks that lower() changes Latin and Cyrillic capitals but leaves other bytes as they were, and
 * that decode() gives one U+FFFD for each bad byte.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::Utf8;

TEST(Utf8, lowers_latin_and_cyrillic) {
    EXPECT_EQ(Utf8::lower("Двигатель"), "двигатель");
    EXPECT_EQ(Utf8::lower("ЁЖИК Яблоко"), "ёжик яблоко");
    EXPECT_EQ(Utf8::lower("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "абвгдежзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(Utf8::lower("Mixed ×2, уже"), "mixed ×2, уже");
    // × (U+00D7) sits among these capitals; adding 32 as for them would make it ÷.
    EXPECT_EQ(Utf8::lower("ÀÉ×Þ"), "àé×þ");
    EXPECT_EQ(Utf8::lower(""), "");
    EXPECT_EQ(Utf8::lower("\xD0"), "\xD0") << "a cut multibyte letter passes unchanged";
    EXPECT_EQ(Utf8::lower("\xFFЯ"), "\xFFя") << "a stray byte passes unchanged";
}

TEST(Utf8, decodes_what_it_encodes_and_marks_bad_bytes) {
    const std::u32string text = U"Ёж ×2 \U0001F600";
    EXPECT_EQ(Utf8::decode(Utf8::encode(text)), text);
    // The literal is split because b would be read as another hex digit.
    EXPECT_EQ(Utf8::decode("a\xC0\xAF" "b"), U"a\uFFFD\uFFFDb");  // an overlong slash
    EXPECT_EQ(Utf8::decode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
}

}  // namespace
