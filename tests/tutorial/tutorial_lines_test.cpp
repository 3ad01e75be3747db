/*
 * Checks the tutorial's text table against its step lists in both directions: a key that can be
 * spoken must have a text, and a text must belong to a key that can be spoken. The first test
 * walks the table once, collecting keys and counting suffixes, then compares that set with the one
 * said_keys builds from the steps. The second pins lookup by key, the choice between touch and
 * desktop variants, and the captions that some texts quote.
 */
#include "tutorial/tutorial_lines.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tutorial/tutorial_steps.h"

namespace {

// Counts UTF-8 code points rather than bytes, since a Cyrillic letter takes two. Continuation
// bytes have the form 10xxxxxx and add nothing: "да" is four bytes, D0 B4 D0 B0, and gives 2.
int chars(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Every key the course may say: step lines through both variants, help
// lines, praise and the single lines.
std::set<std::string> said_keys() {
    // As a set it takes duplicates harmlessly: next_zone is listed here and also comes from the
    // steps.
    std::set<std::string> keys = {"menu_offer", "to_hall", "free_roam", "hall_intro", "finish", "next_zone"};
    for (auto p : TutorialSteps::PRAISE) keys.insert(std::string(p));
    for (int z = 0; z < TutorialSteps::ZONES; ++z)
        for (const TutorialStep& s : TutorialSteps::steps(z)) {
            keys.insert(TutorialLines::variant(s.say, true));
            keys.insert(TutorialLines::variant(s.say, false));
            if (!s.help.empty()) keys.insert(std::string(s.help));
        }
    return keys;
}

}  // namespace

TEST(TutorialLines, every_key_has_one_short_russian_text_and_every_key_is_said) {
    std::set<std::string_view> keys;
    int help = 0, pairs = 0;
    for (const TutorialLines::Line& l : TutorialLines::LINES) {
        ASSERT_FALSE(l.key.empty());
        EXPECT_TRUE(keys.insert(l.key).second) << "twice: " << l.key;
        const int n = chars(l.text);
        EXPECT_GE(n, 6) << l.key;
        EXPECT_LE(n, 111) << l.key;
        EXPECT_EQ(l.text.find('\n'), std::string_view::npos) << l.key;
        help += l.key.ends_with("_help");
        pairs += l.key.ends_with("_touch");
        if (l.key.ends_with("_touch")) {
            // Drops the six characters of "_touch": z1_look_touch leaves z1_look, which must have
            // a _pc twin and no plain entry of its own.
            const std::string base(l.key.substr(0, l.key.size() - 6));
            EXPECT_TRUE(TutorialLines::has(base + "_pc")) << base;
            EXPECT_FALSE(TutorialLines::has(base)) << base;
        }
    }
    EXPECT_EQ(keys.size(), 148u);
    EXPECT_EQ(help, 38);
    EXPECT_EQ(pairs, 27);
    const std::set<std::string> said = said_keys();
    for (const std::string& k : said) EXPECT_TRUE(TutorialLines::has(k)) << "said without a text: " << k;
    for (std::string_view k : keys) EXPECT_TRUE(said.count(std::string(k))) << "never said: " << k;
}

TEST(TutorialLines, the_variant_rule_picks_the_control_mode_and_keeps_plain_keys) {
    EXPECT_TRUE(TutorialLines::text("z1_look").empty());
    EXPECT_FALSE(TutorialLines::text("z1_look_pc").empty());
    EXPECT_EQ(TutorialLines::variant("z1_look", true), "z1_look_touch");
    EXPECT_EQ(TutorialLines::variant("z1_look", false), "z1_look_pc");
    EXPECT_EQ(TutorialLines::variant("z2_up", true), "z2_up");
    EXPECT_EQ(TutorialLines::variant("z2_up", false), "z2_up");
    EXPECT_TRUE(TutorialLines::text("no_such_key").empty());
    // Buttons are named by their captions; the finish names the real gift.
    EXPECT_NE(TutorialLines::text("z4_stone").find("«Создать»"), std::string_view::npos);
    EXPECT_NE(TutorialLines::text("z6_take_out").find("«Забрать»"), std::string_view::npos);
    EXPECT_NE(TutorialLines::text("z9_load").find("«Загрузить всю еду»"), std::string_view::npos);
    EXPECT_NE(TutorialLines::text("finish").find("фонарь"), std::string_view::npos);
    EXPECT_NE(TutorialLines::text("finish").find("кровать"), std::string_view::npos);
}
