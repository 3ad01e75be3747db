/*
 * Runs the tutorial's saved record through a real file in the temp directory: cases write raw text
 * or a record, then check both the loaded values and what is left in the file. The fixture owns
 * the path and one progress object on it, so a test can step through several file states in order,
 * and TearDown removes the file afterwards.
 */
#include "tutorial/tutorial_progress.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/files/json_file.h"

namespace {

struct ProgressFile : ::testing::Test {
    // The process id keeps test processes that run at the same time from sharing one file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("lv_tutorial_progress_" + std::to_string(::getpid()) + ".json");
    TutorialProgress progress{file};
    // The temporary stream closes at the end of the statement, so the text has left its buffer
    // before the next load. Opening truncates, so nothing of the previous case remains.
    void write(const std::string& text) { std::ofstream(file) << text; }
    std::string read() const { return engine::read_file(file).value_or("<missing>"); }
    void TearDown() override { std::filesystem::remove(file); }
};

}  // namespace

TEST_F(ProgressFile, bad_input_gives_the_defaults_and_is_rewritten) {
    struct Row {
        const char* text;
        TutorialRecord want;
    };
    // Fields are judged one by one: the number 1 is no boolean, so graduated falls back to false
    // while the valid gift beside it survives, and 4.7 loses its fraction and gives 4.
    const Row rows[] = {
        {"garbage{{", {}},
        {R"({"zone": 3, "gradu)", {}},                                // truncated
        {R"([1, 2, 3])", {}},                                          // not an object
        {R"({"zone": "five", "graduated": 1, "gift": true})", {0, false, true}},  // wrong types
        {R"({"zone": 15})", {10, false, false}},                       // clamped
        {R"({"zone": -2, "gift": false})", {0, false, false}},
        {R"({"zone": 4.7, "graduated": true})", {4, true, false}},
    };
    for (const Row& r : rows) {
        write(r.text);
        EXPECT_EQ(progress.load(), r.want) << r.text;
        // The file now holds the record it was read as, so the next start
        // reads it cleanly.
        const auto doc = engine::parse_json(read());
        ASSERT_TRUE(doc && doc->is_object()) << r.text;
        EXPECT_EQ((*doc)["zone"], r.want.zone);
        EXPECT_EQ((*doc)["graduated"], r.want.graduated);
        EXPECT_EQ((*doc)["gift"], r.want.gift);
    }
    std::filesystem::remove(file);
    EXPECT_EQ(progress.load(), TutorialRecord{});
    EXPECT_FALSE(std::filesystem::exists(file));  // a missing file is no error and stays missing
}

TEST_F(ProgressFile, the_record_is_one_sorted_line_and_the_gift_is_taken_once) {
    ASSERT_TRUE(progress.save({10, true, true}));
    EXPECT_EQ(read(), "{\"gift\":true,\"graduated\":true,\"zone\":10}\n");
    EXPECT_TRUE(progress.graduated());
    EXPECT_TRUE(progress.take_gift());
    EXPECT_FALSE(progress.take_gift());
    EXPECT_EQ(progress.load(), (TutorialRecord{10, true, false}));
    write(R"({"zone": 2, "graduated": false, "gift": false, "extra": [1]})");
    EXPECT_EQ(progress.load(), (TutorialRecord{2, false, false}));  // other members are ignored
    // Nothing can be created under /proc, so the save has to report its failure through the return
    // value.
    EXPECT_FALSE(TutorialProgress("/proc/no_such_dir/tutorial.json").save({1, false, false}));
}
