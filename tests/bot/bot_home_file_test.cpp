// The home file: what is written comes back, and a file from another hand
// is refused or clamped rather than believed.
#include <gtest/gtest.h>

#include <unistd.h>

#include "bot/bot_home_file.h"
#include "user_dir.h"

namespace {

using engine::Json;

// Both tests start from this record, so each value in it has to be one the reader accepts: a
// hostile row must fail through its single change alone. The quarry has to be present and fill
// needs two cells, because rows below alter the one and spoil the first of the other.
BotHomeRecord sample() {
    BotHomeRecord r;
    r.key = "127.0.0.1/0";
    r.role = "miner";
    r.site = {1, 2000, 2100, 64};
    r.done = true;
    QuarryRecord q;
    q.start = {1, 2005, 2111, 64};
    q.di = 0;
    q.dj = -1;
    q.step = 7;
    q.max = 50;
    q.n = 3;
    r.quarry = q;
    r.shelters = {{1, 1990, 2050, 63}};
    r.scaffold = {{1, 2001, 2099, 66}, {1, 2001, 2099, 67}};
    r.dig = {{1, 2003, 2103, 64}};
    r.fill = {{1, 2004, 2104, 62}, {1, 2004, 2104, 63}};
    return r;
}

}  // namespace

TEST(BotHomeFile, a_written_home_reads_back_whole_and_the_write_replaces_the_file_at_once) {
    const auto dir = fresh_user_dir("home_file");
    std::filesystem::create_directories(dir);
    // The nick is folded to lower case, Cyrillic included, and its space becomes an underscore, so
    // the file name holds neither capitals nor blanks.
    const auto file = BotHomeFile::path(dir, "Кремень Второй");
    EXPECT_EQ(file.filename().string(), "bot_кремень_второй_home.json");
    ASSERT_TRUE(BotHomeFile::write(file, sample()));
    std::string why;
    const auto back = BotHomeFile::read(file, why);
    // The assert ends the test on an empty result, before the lines below dereference it; the
    // reader's reason is printed with the failure.
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->key, "127.0.0.1/0");
    EXPECT_EQ(back->site, (GridCell{1, 2000, 2100, 64}));
    EXPECT_TRUE(back->done);
    ASSERT_TRUE(back->quarry);
    EXPECT_EQ(back->quarry->start, (GridCell{1, 2005, 2111, 64}));
    EXPECT_EQ(back->quarry->dj, -1);
    EXPECT_EQ(back->quarry->step, 7);
    EXPECT_EQ(back->quarry->max, 50);
    EXPECT_EQ(back->scaffold.size(), 2u);
    EXPECT_EQ(back->fill, sample().fill);
    // No temporary file is left beside it.
    int files = 0;
    // Each regular file adds 1 and a folder adds 0, so the sum stays 1 only while the home file is
    // alone.
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A place that cannot take the file (a folder stands there) is refused.
    std::filesystem::create_directories(dir / "taken.json");
    EXPECT_FALSE(BotHomeFile::write(dir / "taken.json", sample()));
    std::filesystem::remove_all(dir);
}

TEST(BotHomeFile, hostile_files_are_refused_with_the_field_named_or_clamped) {
    const Json good = BotHomeFile::to_json(sample());
    struct Case {
        const char* what;
        const char* pointer;
        Json value;
        const char* why;  // "" : read, the value clamped or dropped
    };
    const Case cases[] = {
        {"three-number site", "/site", Json::array({1, 2, 3}), "site"},
        {"face 9", "/site", Json::array({9, 10, 10, 64}), "site"},
        {"i = -5", "/site", Json::array({1, -5, 10, 64}), "site"},
        {"layer above the sky", "/site", Json::array({1, 5, 10, 900}), "site"},
        {"site as text", "/site", "1,2,3,4", "site"},
        {"role a number", "/role", 7, "role"},
        {"key missing", "/key", nullptr, "key"},
        {"done as text", "/done", "yes", "done"},
        {"scaffold an object", "/scaffold", Json::object(), "scaffold"},
        {"quarry a list", "/quarry", Json::array(), "quarry"},
        {"quarry max 10^9", "/quarry/max", 1000000000, ""},
        {"quarry dir diagonal", "/quarry/dir", Json::array({1, 1}), ""},
        {"a fill cell off the face", "/fill/0", Json::array({1, 99999, 3, 4}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = good;
        // A null value means "remove the key field", whatever the row's pointer says. A row that
        // should drop another field needs its own handling here.
        if (c.value.is_null()) doc.erase("key");
        else doc[Json::json_pointer(c.pointer)] = c.value;
        std::string why;
        const auto rec = BotHomeFile::from_json(doc, why);
        if (*c.why) {
            EXPECT_FALSE(rec);
            EXPECT_EQ(why, c.why);
            continue;
        }
        ASSERT_TRUE(rec) << why;
        // The extra checks find their row by its label, so rewording a label in the table silently
        // skips its check.
        if (std::string(c.what) == "quarry max 10^9") {
            ASSERT_TRUE(rec->quarry);
            EXPECT_EQ(rec->quarry->max, QuarryRecord::DEEP);
        }
        if (std::string(c.what) == "quarry dir diagonal") {
            // A step of {1, 1} moves along both axes. The whole quarry is dropped for it, yet the
            // rest of the record is still read.
            EXPECT_FALSE(rec->quarry);
        }
        if (std::string(c.what) == "a fill cell off the face") {
            // The sample has two fill cells; the first now has i = 99999 and is dropped alone,
            // leaving one.
            EXPECT_EQ(rec->fill.size(), 1u);
        }
    }
    std::string why;
    // The root itself must be an object: a list is refused before any field matters.
    EXPECT_FALSE(BotHomeFile::from_json(Json::array({1, 2}), why));
}
