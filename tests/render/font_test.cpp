/*
 * Covers the path from bytes to glyph quads: UTF-8 decoding, layout and measuring, the chain of
 * fallback faces, and the sharing of the default font. Fonts are read from real files, so the
 * default faces must be present. Layout fills a glyph atlas whose version number shows whether
 * anything was added.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/utf8.h"

using namespace engine;

TEST(Utf8, decodes_cyrillic_and_replaces_malformed_bytes) {
    EXPECT_EQ(decode_utf8("Ёж"), std::u32string(U"Ёж"));
    // 0xD0 opens a two-byte sequence that never gets its second byte, so it becomes one
    // replacement character. The overlong pair below also gives one, not one per byte.
    EXPECT_EQ(decode_utf8("a\xD0"), std::u32string(U"a\uFFFD"));         // cut in the middle
    EXPECT_EQ(decode_utf8("\xC0\xAF"), std::u32string(U"\uFFFD"));       // overlong
    EXPECT_EQ(decode_utf8("\xFFz"), std::u32string(U"\uFFFDz"));
}

TEST(Font, lays_out_one_quad_per_visible_glyph_and_grows_with_size) {
    auto font = Font::load_default();
    ASSERT_TRUE(font->valid());
    EXPECT_EQ(font->layout("Привет", 24).size(), 6u);
    EXPECT_EQ(font->layout("да нет", 24).size(), 5u) << "the space has no quad";
    EXPECT_GT(font->measure("Привет", 48).x, font->measure("Привет", 24).x * 1.8f);
    const auto two_lines = font->measure("а\nб", 20);
    EXPECT_NEAR(two_lines.y, 2 * font->line_height(20), 0.01f);
    // The word was already laid out at size 24 above, so its glyphs are in the atlas before the
    // version is noted.
    const uint64_t v = font->atlas()->version();
    font->layout("Привет", 24);
    EXPECT_EQ(font->atlas()->version(), v) << "cached glyphs do not touch the atlas";
}

TEST(Font, missing_and_malformed_files_give_an_empty_font) {
    std::ofstream("bad_font.ttf") << "this is not a font";
    std::ofstream("empty_font.ttf").flush();
    for (const char* path : {"no_such_font.ttf", "bad_font.ttf", "empty_font.ttf"}) {
        SCOPED_TRACE(path);
        auto font = Font::load({path});
        EXPECT_FALSE(font->valid());
        EXPECT_TRUE(font->layout("текст", 16).empty());
    }
    // The chain still works when its first face is broken.
    auto font = Font::load({"bad_font.ttf", std::string(LV_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf"});
    // Only faces that loaded are counted, so the broken first file takes no place in the chain.
    EXPECT_EQ(font->face_count(), 1);
}

TEST(Font, falls_back_to_the_symbol_face_for_pictographs) {
    auto font = Font::load_default();
    ASSERT_EQ(font->face_count(), 2) << "DejaVu Sans and the symbol face ship in assets/fonts";
    const char32_t pictograph = U'\U0001F332';  // evergreen tree: not in DejaVu Sans
    EXPECT_TRUE(font->has_glyph(pictograph));
    // These four bytes are the UTF-8 form of U+1F332, so one character must give one quad, not
    // four.
    EXPECT_EQ(font->layout("\xF0\x9F\x8C\xB2", 32).size(), 1u);
}

// Every 3D label holds the shared font: one face read and one atlas for a
// world full of machine screens, given up once the last label is gone.
TEST(Font, the_shared_default_is_one_font_while_anyone_holds_it) {
    auto first = Font::shared_default();
    ASSERT_TRUE(first->valid());
    const Font* raw = first.get();
    EXPECT_EQ(Font::shared_default().get(), raw);
    // A weak pointer watches the font without owning it. Once first is reset no owner is left, and
    // the next call has to load the font anew.
    std::weak_ptr<Font> watch = first;
    first.reset();
    EXPECT_TRUE(watch.expired()) << "the cache must not keep the atlas alive";
    auto again = Font::shared_default();
    EXPECT_TRUE(again->valid());
    EXPECT_NE(Font::load_default().get(), again.get()) << "a panel's own font stays its own";
}
