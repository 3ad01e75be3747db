// The cave age journal and its file: the cap and its pruning, what a damaged
// file gives, and the read-merge-write that keeps every other world's entries.
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "houses/cave_age_file.h"
#include "houses/cave_journal.h"

namespace {

// Each instance gets its own path from the process id and a counter that grows with every
// instance, so tests run side by side in several processes do not meet in one file. Nothing is
// created on disk here: until write() or a save runs, the path names no file.
struct TempFile {
    std::filesystem::path path;
    TempFile() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("lv_cave_age_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".json");
    }
    // Removal goes through an error code because a destructor must not throw, and either file may
    // be absent. The second removal takes the lock file that sits beside the data file, named by
    // adding ".lock" to the whole name, as in x.json.lock.
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::path lock = path;
        lock += ".lock";
        std::filesystem::remove(lock, ec);
    }
    void write(const std::string& text) const { std::ofstream(path) << text; }
    // Gives the file's bytes unchanged, so two reads can be compared exactly; a file that cannot
    // be opened reads as an empty string.
    std::string read() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST(CaveJournal, past_max_dug_the_hundred_oldest_cells_of_that_planet_go) {
    CaveJournal j;
    // k % 4000 and k / 4000 give every k its own cell, and the day grows with k, so the order of
    // age is the order of k: k = 0 is the oldest, and k = 4000 is cell i 0, j 1.
    for (int k = 0; k < int(CaveJournal::MAX_DUG); ++k) j.note_dug("Арида", {4, k % 4000, k / 4000, 40}, 10.0 + k);
    j.note_dug("Петра", {1, 5, 5, 30}, 1.0);  // older than all, but on another planet
    EXPECT_EQ(j.dug_count("Арида"), CaveJournal::MAX_DUG);
    j.note_dug("Арида", {4, 100, 100, 41}, 99999.0);  // the 30001st
    // One cell over the cap drops a hundred at once: 30001 - 100 = 29901. The oldest hundred are k
    // = 0 to 99, all with j = 0, so i = 100 is the first that must survive.
    EXPECT_EQ(j.dug_count("Арида"), 29901u);
    for (int k = 0; k < 100; ++k) EXPECT_FALSE(j.dug_day("Арида", {4, k, 0, 40})) << k;
    EXPECT_TRUE(j.dug_day("Арида", {4, 100, 0, 40}));
    EXPECT_TRUE(j.dug_day("Арида", {4, 100, 100, 41}));
    EXPECT_EQ(j.dug_count("Петра"), 1u);
    // A cell dug again starts its age anew.
    j.note_dug("Петра", {1, 5, 5, 30}, 7.5);
    EXPECT_DOUBLE_EQ(*j.dug_day("Петра", {1, 5, 5, 30}), 7.5);
}

TEST(CaveJournal, damaged_entries_are_skipped_and_the_rest_is_read) {
    struct Case {
        const char* what;
        const char* text;
        size_t dug_petra;
        size_t torn_petra;
    };
    // The counts are what must survive of Петра. A text that does not parse gives nothing, not
    // even the good cell before the break, while a wrong type inside valid JSON costs only its own
    // part: a bad "dug" still lets "torn" be read. The last case puts one good cell among nine bad
    // ones, with faults in the number of parts, a letter, the face, the layer, an index too large
    // for a 32-bit int, and the day's type or size.
    const Case cases[] = {
        {"truncated", R"({"slot:a": {"dug": {"Петра": {"1,2,3,40": 2.5, "1,2,3,4)", 0, 0},
        {"not an object", R"([1, 2, 3])", 0, 0},
        {"world not an object", R"({"slot:a": 5})", 0, 0},
        {"NaN is no JSON", R"({"slot:a": {"dug": {"Петра": {"1,2,3,40": NaN}}}})", 0, 0},
        {"dug not an object", R"({"slot:a": {"dug": [1], "torn": {"Петра": {"1,2,3,40": 2.5}}}})", 0, 1},
        {"planet not an object",
         R"({"slot:a": {"dug": {"Арида": 3, "Петра": {"1,2,3,40": 2.5}}}})", 1, 0},
        {"bad cells beside a good one",
         R"({"slot:a": {"dug": {"Петра": {"1,2,3,40": 2.5, "1,2,3": 1, "1,2,3,4,5": 1, "x,2,3,4": 1,
            "9,2,3,4": 1, "1,2,3,128": 1, "1,99999999999,3,4": 1, "1,2,5,6": "3", "1,2,6,6": 1e300,
            "1,2,7,6": null}}}})",
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile f;
        f.write(c.text);
        CaveJournal j;
        CaveAgeFile::load(f.path, "slot:a", j);
        EXPECT_EQ(j.dug_count("Петра"), c.dug_petra);
        // The planet is looked up first because at() throws when it has no torn cells at all.
        EXPECT_EQ(j.torn().count("Петра") ? j.torn().at("Петра").size() : 0u, c.torn_petra);
        // The next save writes the file whole again, with this world's entries.
        j.note_dug("Сильва", {2, 7, 7, 20}, 3.0);
        ASSERT_TRUE(CaveAgeFile::save(f.path, "slot:a", j.to_json()));
        CaveJournal back;
        CaveAgeFile::load(f.path, "slot:a", back);
        EXPECT_EQ(back.dug_count("Сильва"), 1u);
        EXPECT_EQ(back.dug_count("Петра"), c.dug_petra);
    }
}

TEST(CaveJournal, a_file_with_more_than_max_dug_cells_keeps_the_newest) {
    TempFile f;
    engine::Json cells = engine::Json::object();
    // The cells are written straight into JSON, since note_dug would prune them on the way.
    // Loading trims exactly to the cap, unlike the hundred dropped while digging: of the 50 extra
    // cells, days 0 to 49 go and day 50 is the oldest kept.
    for (int k = 0; k < int(CaveJournal::MAX_DUG) + 50; ++k)
        cells[CaveJournal::cell_key({0, k % 3000, k / 3000, 50})] = double(k);
    f.write(engine::Json{{"slot:a", {{"dug", {{"Петра", cells}}}}}}.dump());
    CaveJournal j;
    CaveAgeFile::load(f.path, "slot:a", j);
    EXPECT_EQ(j.dug_count("Петра"), CaveJournal::MAX_DUG);
    EXPECT_FALSE(j.dug_day("Петра", {0, 49, 0, 50}));
    EXPECT_TRUE(j.dug_day("Петра", {0, 50, 0, 50}));
}

TEST(CaveAgeFile, a_save_keeps_every_other_world_and_two_worlds_share_nothing) {
    TempFile f;
    CaveJournal a, b;
    a.note_dug("Петра", {4, 10, 10, 50}, 1.25);
    a.note_torn("Петра", {4, 10, 10, 50}, 2.0);
    // The same planet name under both worlds, with different cells, so a mix-up between the two
    // keys would show in the counts and in the cross lookups below.
    b.note_dug("Петра", {4, 20, 20, 50}, 3.0);
    ASSERT_TRUE(CaveAgeFile::save(f.path, "slot:world_1", a.to_json()));
    ASSERT_TRUE(CaveAgeFile::save(f.path, "net:127.0.0.1", b.to_json()));
    // The first world writes again: the second's member stays.
    a.note_dug("Петра", {4, 11, 10, 50}, 1.5);
    ASSERT_TRUE(CaveAgeFile::save(f.path, "slot:world_1", a.to_json()));
    CaveJournal a2, b2;
    CaveAgeFile::load(f.path, "slot:world_1", a2);
    CaveAgeFile::load(f.path, "net:127.0.0.1", b2);
    EXPECT_EQ(a2.dug_count("Петра"), 2u);
    EXPECT_DOUBLE_EQ(*a2.torn_day("Петра", {4, 10, 10, 50}), 2.0);
    EXPECT_EQ(b2.dug_count("Петра"), 1u);
    EXPECT_FALSE(b2.dug_day("Петра", {4, 10, 10, 50}));
    EXPECT_FALSE(a2.dug_day("Петра", {4, 20, 20, 50}));
    // Written compactly, with the cell as text and the day as a number.
    const engine::Json doc = engine::Json::parse(f.read());
    EXPECT_DOUBLE_EQ(doc["slot:world_1"]["dug"]["Петра"]["4,10,10,50"].get<double>(), 1.25);
    EXPECT_EQ(f.read().find('\n'), std::string::npos);
}

TEST(CaveAgeFile, a_write_that_fails_leaves_the_old_file_whole) {
    TempFile f;
    CaveJournal a;
    a.note_dug("Петра", {4, 10, 10, 50}, 1.0);
    ASSERT_TRUE(CaveAgeFile::save(f.path, "slot:a", a.to_json()));
    const std::string before = f.read();
    // A folder where the temporary file should go: the write cannot happen.
    const std::filesystem::path tmp = CaveAgeFile::temp_path(f.path);
    std::filesystem::create_directory(tmp);
    a.note_dug("Петра", {4, 11, 10, 50}, 2.0);
    EXPECT_FALSE(CaveAgeFile::save(f.path, "slot:a", a.to_json()));
    EXPECT_EQ(f.read(), before);
    // TempFile does not know this path, so the folder is removed here; the checks above are
    // EXPECTs, which let the test reach this line even when they fail.
    std::filesystem::remove(tmp);
}

TEST(CaveAgeFile, two_processes_saving_at_once_keep_both_members_and_never_fail) {
    // Bots and players share one user folder, each its own process, so the
    // read-merge-write must hold against another process, not only a thread.
    TempFile f;
    constexpr int ROUNDS = 40;
    // Round k saves cells 0 to k, so the last round, k = 39, leaves 40 cells under its key.
    // Failures are counted instead of asserted, so that the child can report them through its exit
    // code.
    auto run = [&](const char* key, double day0) {
        int failed = 0;
        for (int k = 0; k < ROUNDS; ++k) {
            CaveJournal j;
            for (int c = 0; c <= k; ++c) j.note_dug("Петра", {4, c, 10, 50}, day0 + c);
            if (!CaveAgeFile::save(f.path, key, j.to_json())) ++failed;
        }
        return failed;
    };
    // The path was chosen before the fork, so both processes write the same file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers: the child must neither delete the shared file
    // through its copy of f nor run on into the rest of the test program.
    if (child == 0) ::_exit(run("net:b", 100.0) == 0 ? 0 : 1);
    EXPECT_EQ(run("net:a", 1.0), 0);
    int status = -1;
    // Waiting comes before the loads so that both writers are done. The exit code has a meaning
    // only if the child ended by itself and not by a signal, hence the WIFEXITED check first.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save in the other process failed";
    CaveJournal a, b;
    CaveAgeFile::load(f.path, "net:a", a);
    CaveAgeFile::load(f.path, "net:b", b);
    EXPECT_EQ(a.dug_count("Петра"), size_t(ROUNDS));
    EXPECT_EQ(b.dug_count("Петра"), size_t(ROUNDS));
}
