/*
 * Checks lowercasing of UTF-8 text: Latin and Russian letters change, Ё included, while signs,
 * digits and letters already in lower case stay as they are.
 */
#include "items/text_case.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCase, lowers_latin_and_cyrillic) {
    EXPECT_EQ(TextCase::lower("Двигатель"), "двигатель");
    EXPECT_EQ(TextCase::lower("ЁЖИК Яблоко"), "ёжик яблоко");
    EXPECT_EQ(TextCase::lower("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "абвгдежзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(TextCase::lower("Mixed ×2, уже"), "mixed ×2, уже");
    EXPECT_EQ(TextCase::lower(""), "");
    EXPECT_EQ(TextCase::lower("\xD0"), "\xD0") << "a cut multibyte letter passes unchanged";
}

}  // namespace
