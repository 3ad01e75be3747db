// A bot's relations to players: the score and its limits, the daily cap on
// talk, what hits and gifts count, and the file kept across a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "bot/bot_relations.h"
#include "user_dir.h"

namespace {

struct Relations : ::testing::Test {
    std::filesystem::path dir = fresh_user_dir("bot_rel");
    double unix_now = 1.8e9;
    std::filesystem::path file() const { return dir / "bot_миро_rel.json"; }
    // The clock lambda reads unix_now through this, so a test moves time by changing the field,
    // even for an object already made. Each call opens the same path, so a second object stands
    // for a restart.
    BotRelations make() { return BotRelations(file(), "Миро", [this] { return unix_now; }); }
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(Relations, talk_counts_seven_times_a_day_and_scores_stay_in_bounds_across_a_restart) {
    BotRelations rel = make();
    for (int i = 0; i < 8; ++i) rel.add("Вася", 0.3, "talk");
    EXPECT_NEAR(rel.score("Вася"), 2.1, 1e-9) << "the eighth talk of the day must add nothing";
    // A whole day of seconds reaches the next day from any hour, so the cap opens again: 2.1 + 0.3
    // = 2.4.
    unix_now += 86400.0;
    rel.add("Вася", 0.3, "talk");
    EXPECT_NEAR(rel.score("Вася"), 2.4, 1e-9);
    EXPECT_EQ(rel.word("Вася"), "");
    rel.add("Вася", 1.0, "paid");
    EXPECT_EQ(rel.word("Вася"), "друг");
    // Ten hits of -3 would sum to -30: the score stops at -20 while the hit count runs on to 10.
    for (int i = 0; i < 10; ++i) rel.add("Зина", -3.0, "hit");
    EXPECT_EQ(rel.score("Зина"), -20.0);
    EXPECT_EQ(rel.hits("Зина"), 10);
    EXPECT_EQ(rel.word("Зина"), "обидчик");
    // Its own name and an empty one are never scored.
    rel.add("Миро", 5.0, "gift");
    rel.add("", 5.0, "gift");
    EXPECT_EQ(rel.score("Миро"), 0.0);

    // The first object is still alive here, so its changes must already be in the file without
    // waiting for its destructor.
    BotRelations again = make();
    EXPECT_NEAR(again.score("Вася"), 3.4, 1e-9);
    // The one "paid" entry counts as a gift.
    EXPECT_EQ(again.gifts("Вася"), 1);
    EXPECT_EQ(again.hits("Зина"), 10);
}

TEST_F(Relations, a_broken_file_reads_as_no_relations) {
    // In turn: text that does not parse, valid JSON with an array at the root, and an object whose
    // entries hold wrong types.
    for (const char* text : {"not json", "[1, 2]", R"({"Вася": 5, "Зина": {"s": "a lot", "hits": null}})"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // make() reads it; opening also truncates what the previous round left.
        std::ofstream(file()) << text;
        BotRelations rel = make();
        EXPECT_EQ(rel.score("Вася"), 0.0);
        EXPECT_EQ(rel.score("Зина"), 0.0);
        // Bad input must still leave a usable object: one hit counts from zero, even where the
        // file had null for hits.
        rel.add("Зина", -3.0, "hit");
        EXPECT_EQ(rel.score("Зина"), -3.0);
        EXPECT_EQ(rel.hits("Зина"), 1);
    }
}
