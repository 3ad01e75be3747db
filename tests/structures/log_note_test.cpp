// Log notes: the journal file's sections with its bad inputs, the rules that
// pick a note's text, and one pickup per note.
#include "structures/log_note.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "items/fake_pickup_taker.h"
#include "structures/journal_texts.h"

namespace {

// section() never comes back empty-handed: when nothing was collected it gives this single line,
// which names both the section asked for and the file name passed to parse().
const std::string NOT_FOUND_CRASH = "(текст журнала не найден: раздел [Крушение] в f.txt)";

}  // namespace

// Each case parses the text in memory, so "f.txt" is only a label that shows up in the fallback
// line. A line counts only under a closed header: in "header cut off" the missing bracket leaves
// no section open, so "один" is dropped and the fallback comes back. Spaces inside the brackets
// and around a text are trimmed, and a line with one bad byte goes whole while its good neighbour
// stays.
TEST(JournalTexts, sections_from_awkward_files) {
    struct Case { const char* what; std::string text; std::vector<std::string> crash; };
    const Case cases[] = {
        {"plain", "[Крушение]\nодин\nдва\n", {"один", "два"}},
        {"bom and crlf", "\xEF\xBB\xBF[Крушение]\r\n  один  \r\n\r\n", {"один"}},
        {"comments and blanks", "# note\n[ Крушение ]\n   # also a comment\n\nодин\n", {"один"}},
        {"a header again continues", "[Крушение]\nодин\n[Капсула]\nx\n[Крушение]\nдва\n", {"один", "два"}},
        {"not utf-8 lines are left out", "[Крушение]\n\xC0\xAF\xFF bad\nодин\n\xED\xA0\x80\n", {"один"}},
        {"before any header", "один\n[Другое]\nдва\n", {NOT_FOUND_CRASH}},
        {"empty", "", {NOT_FOUND_CRASH}},
        {"header cut off", "[Крушение\nодин\n", {NOT_FOUND_CRASH}},
    };
    for (const Case& c : cases) EXPECT_EQ(JournalTexts::parse(c.text, "f.txt").section("Крушение"), c.crash) << c.what;
}

TEST(JournalTexts, missing_and_huge_files) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lv_journal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const JournalTexts none = JournalTexts::load(dir / "absent.txt");
    EXPECT_EQ(none.section("Капсула"),
              std::vector<std::string>{"(текст журнала не найден: раздел [Капсула] в " + (dir / "absent.txt").string() + ")"});
    // Ten megabytes of one long line and many texts: read, not choked on.
    {
        // The inner block closes the stream, so everything is flushed to disk before load() reads
        // it.
        std::ofstream f(dir / "big.txt", std::ios::binary);
        f << "[Капсула]\n" << std::string(6u << 20, 'a') << "\n";
        for (int k = 0; k < 200000; ++k) f << "запись " << k << "\n";
    }
    const JournalTexts big = JournalTexts::load(dir / "big.txt");
    // The long line is entry 0 and the 200000 short ones follow, which makes 200001 and puts
    // "запись 0" at index 1. An assert, because a shorter section would make that index invalid.
    ASSERT_EQ(big.section("Капсула").size(), 200001u);
    EXPECT_EQ(big.section("Капсула")[1], "запись 0");
    std::filesystem::remove_all(dir);
}

TEST(JournalTexts, the_games_file_has_every_section) {
    const JournalTexts& t = JournalTexts::shared();
    // A missing section would have size 1, the fallback line, so the lower bound also proves the
    // section was found.
    EXPECT_GE(t.section(JournalTexts::CAPSULE).size(), 6u);
    EXPECT_GE(t.section(JournalTexts::CRASH).size(), 6u);
    for (const char* s : {JournalTexts::WRECK, JournalTexts::OUTPOST, JournalTexts::PRISON, JournalTexts::BIOLAB,
                          JournalTexts::CAMP})
        EXPECT_EQ(t.section(s).front().rfind("(текст журнала не найден", 0), std::string::npos) << s;
}

// One note is changed step by step, so each new field must win over those already set: the crash
// index over the log index, the custom text over both. A log index past either end is clamped,
// while a crash index wraps: with 6 crash texts, 6 + 2 gives entry 2.
TEST(LogNote, text_rules) {
    const auto logs = JournalTexts::shared().section(JournalTexts::CAPSULE);
    const auto crash = JournalTexts::shared().section(JournalTexts::CRASH);
    LogNote n;
    EXPECT_EQ(n.text(), logs[0] + "\n\n" + logs[1] + "\n\n" + logs[2]);
    n.log_index = 40;
    EXPECT_EQ(n.text(), logs.back());
    n.log_index = -2;
    EXPECT_EQ(n.text(), logs.front());
    n.crash_index = int(crash.size()) + 2;
    EXPECT_EQ(n.text(), crash[2]);
    n.custom_text = "своё";
    EXPECT_EQ(n.text(), "своё");
}

// The journal already holds the text, so neither note adds a line, yet each still gives its notice
// and its grab: two touches of a and one of b make 2 of each, not 3.
TEST(LogNote, a_note_is_read_once_and_its_text_kept_once) {
    FakePickupTaker hero;
    hero.journal.push_back("уже было");
    LogNote a, b;
    a.custom_text = b.custom_text = "уже было";
    a.touch(hero);
    a.touch(hero);  // a second body in the same frame finds it taken
    b.touch(hero);
    EXPECT_EQ(hero.journal, std::vector<std::string>{"уже было"});
    EXPECT_EQ(hero.notices.size(), 2u);
    EXPECT_EQ(hero.grabs, 2);
    EXPECT_TRUE(hero.bag.empty());
    EXPECT_TRUE(a.picked() && a.is_queued_for_deletion());
}

TEST(LogNote, the_drawn_tablet) {
    const engine::Image img = LogNote::paint_tablet();
    ASSERT_EQ(img.width(), 24);
    ASSERT_EQ(img.height(), 16);
    EXPECT_EQ(img.get_pixel(0, 0).a, 0.0f);
    EXPECT_GT(img.get_pixel(10, 3).g, img.get_pixel(10, 12).g);  // the screen is bright at the top
}
