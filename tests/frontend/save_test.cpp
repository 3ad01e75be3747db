/*
 * Runs Save against a temporary folder and checks both its answers and the files it leaves. The
 * groups cover listing and naming slots, taking over an old single-file save, and surviving a kill
 * in mid-write. The clock is the fixture's now field, which gives slot names their number, so
 * expected names such as world_1000 follow from it. Most saves pass four null pointers, because
 * these tests are about the file and not about the world inside it.
 */
#include "frontend/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "frontend/save_fixture.h"

using engine::Json;

TEST(SaveSlots, list_newest_first_with_defaults) {
    SaveFolder f;
    f.put_slot("world_100", {{"saved_at", 100.0}, {"world_name", "Сто"}, {"planet", 2}});
    f.put_slot("world_300", {{"saved_at", 300.0}, {"world_name", "Триста"}});
    // An integer date must sort among the real-valued ones: 300.0, 200, 100.0. This slot also has
    // no name and so gets the default one.
    f.put_slot("world_200", {{"saved_at", 200}});
    // A missing date counts as 0.0, which puts the slot last instead of dropping it.
    f.put_slot("world_old", {{"world_name", "Без даты"}});
    // None of the next four entries may become a row: a wrong extension, an array instead of an
    // object, cut-off JSON, and a directory with a matching name.
    f.put("notes.txt", "{}");
    f.put("list.json", "[1, 2, 3]");
    f.put("broken.json", "{\"saved_at\": 5");
    std::filesystem::create_directories(f.saves() / "folder.json");

    const std::vector<SaveMeta> rows = f.save.list_saves();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].slot, "world_300");
    EXPECT_EQ(rows[1].slot, "world_200");
    EXPECT_EQ(rows[1].name, "Без названия");
    EXPECT_EQ(rows[2].slot, "world_100");
    EXPECT_EQ(rows[2].planet, 2);
    EXPECT_EQ(rows[3].slot, "world_old");
    EXPECT_EQ(rows[3].saved_at, 0.0);
}

TEST(SaveSlots, new_slot_names_and_trims) {
    SaveFolder f;
    // The fraction is cut, not rounded: 1234.9 gives world_1234.
    f.now = 1234.9;
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {{"   ", "Новый мир"}, {"", "Новый мир"}, {"  Терра-2 ", "Терра-2"}, {"Мир", "Мир"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The name stays the same in each round because new_slot writes no file, so the number is
        // still free.
        EXPECT_EQ(f.save.new_slot(c.typed), "world_1234");
        EXPECT_EQ(f.save.current_name, c.name);
    }
    EXPECT_TRUE(f.save.list_saves().empty()) << "no file before the first save";
}

TEST(SaveSlots, save_writes_one_slot_and_reads_back) {
    SaveFolder f;
    f.save.new_slot("Мой мир");
    ASSERT_TRUE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
    // The later clock must change saved_at but not the slot, which keeps the number from its
    // creation at 1000.
    f.now = 2000.0;
    ASSERT_TRUE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
    const auto rows = f.save.list_saves();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].slot, "world_1000");
    EXPECT_EQ(rows[0].saved_at, 2000.0);
    const Json doc = f.save.read_save();
    EXPECT_EQ(doc["version"], 2);
    EXPECT_EQ(doc["world_name"], "Мой мир");
    // No stray temporary file is left beside the slot.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.saves())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(SaveSlots, save_without_slot_starts_one_from_current_name) {
    SaveFolder f;
    f.save.current_name = "Безымянный";
    ASSERT_TRUE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(f.save.current_slot, "world_1000");
}

TEST(SaveSlots, read_save_picks_newest_when_none_current) {
    SaveFolder f;
    // An empty folder gives an empty document, not an error.
    EXPECT_TRUE(f.save.read_save().empty());
    f.put_slot("world_1", {{"saved_at", 1.0}, {"world_name", "Старый"}});
    f.put_slot("world_9", {{"saved_at", 9.0}, {"world_name", "Новый"}});
    const Json doc = f.save.read_save();
    // Reading has a side effect: the slot that was picked becomes current, so a following save
    // goes to the same file.
    EXPECT_EQ(f.save.current_slot, "world_9");
    EXPECT_EQ(f.save.current_name, "Новый");
    EXPECT_EQ(doc["world_name"], "Новый");
}

TEST(SaveSlots, unreadable_slot_is_kept_aside_not_overwritten) {
    // Valid JSON is not enough: an array, null or a bare string is as unreadable as cut-off or
    // empty text, since a slot must hold an object.
    const char* texts[] = {"{\"saved_at\": 5, \"player\": {", "[1, 2, 3]", "null", "", "\"text\""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SaveFolder f;
        f.put("world_5.json", text);
        f.save.current_slot = "world_5";
        EXPECT_TRUE(f.save.read_save().empty());
        // The new world that now starts under this slot saves over nothing.
        ASSERT_TRUE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
        // The bytes set aside must equal the original text exactly, so that the player's data
        // could still be recovered by hand.
        EXPECT_EQ(engine::read_file(f.saves() / "world_5.json.unreadable"), std::string(text));
        EXPECT_EQ(f.save.read_save()["version"], 2);
    }
}

TEST(SaveSlots, delete_leaves_slot_current_and_ignores_missing) {
    SaveFolder f;
    f.save.new_slot("x");
    ASSERT_TRUE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
    f.save.delete_save();
    EXPECT_EQ(f.save.current_slot, "world_1000");
    EXPECT_TRUE(f.save.list_saves().empty());
    // Deleting again, now with no file, must do no harm, and the same goes for an unknown slot.
    f.save.delete_save();
    f.save.delete_slot("world_77");
    f.save.delete_slot("../outside");
    // A name that would lead out of the saves folder gets an empty path.
    EXPECT_TRUE(f.save.slot_path("../outside").empty());
}

// A folder nobody can write into: a plain file stands where the folder
// should be (this holds for root too, unlike file rights).
TEST(SaveSlots, unwritable_folder_fails_and_nothing_is_lost) {
    SaveFolder f;
    f.save.new_slot("Мир");
    // A plain file cannot take the place of an existing directory, so the folder goes first;
    // remove_all accepts that there may be none.
    std::filesystem::remove_all(f.saves());
    ASSERT_TRUE(engine::write_file_atomic(f.saves(), "not a folder"));
    EXPECT_FALSE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(f.save.last_error().empty());
    EXPECT_TRUE(f.save.list_saves().empty());
    EXPECT_EQ(engine::read_file(f.saves()), "not a folder");
}

TEST(SaveMigration, old_single_save_becomes_a_slot) {
    SaveFolder f;
    ASSERT_TRUE(engine::write_file_atomic(f.dir / "save_single.json", R"({"planet": 1, "edits": {}})"));
    f.now = 4242.5;
    // Listing is what triggers the move. The slot name uses whole seconds, 4242, while saved_at
    // keeps 4242.5.
    const auto rows = f.save.list_saves();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].slot, "world_4242");
    EXPECT_EQ(rows[0].name, "Прежний мир");
    EXPECT_EQ(rows[0].saved_at, 4242.5);
    EXPECT_EQ(rows[0].planet, 1);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "save_single.json"));
    const Json doc = *engine::read_json_file(f.saves() / "world_4242.json");
    EXPECT_FALSE(doc.contains("version")) << "an old file stays an old file until it is saved again";
}

TEST(SaveMigration, unreadable_old_save_is_moved_aside) {
    SaveFolder f;
    ASSERT_TRUE(engine::write_file_atomic(f.dir / "save_single.json", "[1, 2]"));
    EXPECT_TRUE(f.save.list_saves().empty());
    EXPECT_FALSE(std::filesystem::exists(f.dir / "save_single.json"));
    EXPECT_TRUE(std::filesystem::exists(f.dir / "save_single.json.unreadable"));
}

TEST(SaveMigration, old_save_stays_when_slot_cannot_be_written) {
    SaveFolder f;
    ASSERT_TRUE(engine::write_file_atomic(f.dir / "save_single.json", R"({"planet": 0})"));
    ASSERT_TRUE(engine::write_file_atomic(f.saves(), "not a folder"));
    EXPECT_TRUE(f.save.list_saves().empty());
    EXPECT_TRUE(std::filesystem::exists(f.dir / "save_single.json"));
    // With the obstacle gone, the next listing tries again, so a failed move costs nothing but a
    // delay.
    std::filesystem::remove(f.saves());
    EXPECT_EQ(f.save.list_saves().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "save_single.json"));
}

TEST(SaveMigration, never_overwrites_a_slot_of_the_same_second) {
    SaveFolder f;
    f.put_slot("world_1000", {{"saved_at", 999.0}, {"world_name", "Свежий"}});
    ASSERT_TRUE(engine::write_file_atomic(f.dir / "save_single.json", R"({"planet": 0})"));
    const auto rows = f.save.list_saves();
    ASSERT_EQ(rows.size(), 2u);
    // The clock stands at 1000 and world_1000 is taken, so the old save moves on to world_1001.
    // Its date, 1000, is newer than 999, so it comes first.
    EXPECT_EQ(rows[0].slot, "world_1001");
    EXPECT_EQ(rows[1].name, "Свежий");
}

// A save killed at any moment leaves the old or the new slot, never a torn
// one: the child writes a large world over and over until it is killed.
TEST(SaveCrash, sigkill_mid_save_always_leaves_a_parsable_slot) {
    SaveFolder f;
    f.save.new_slot("Крах");
    Json big = Json::object();
    Json flat = Json::array();
    for (int k = 0; k < 200000; ++k) flat.push_back(k % 97);
    big["Терра"] = flat;

    // One full save up front means that a child killed before its first write still leaves a slot
    // to read.
    ASSERT_TRUE(f.save.save_game(nullptr, nullptr, nullptr, nullptr));
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child works through its own Save and loops until the signal, so it never returns
            // into the test framework.
            Save s(f.dir);
            s.current_slot = "world_1000";
            Json doc = Json::object();
            doc["version"] = 2;
            doc["edits"] = big;
            for (int n = 0;; ++n) {
                doc["saved_at"] = double(n);
                s.write_slot("world_1000", doc);
            }
        }
        // The delay runs from 2 ms (round 0) to 20 ms (round 12) and then repeats, so that kills
        // land at different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1500 * (round % 13)));
        ::kill(child, SIGKILL);
        // Waiting for the child to end makes sure that nobody is still writing when the slot is
        // read, and leaves no zombie process.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::optional<Json> doc = engine::read_json_file(f.saves() / "world_1000.json");
        ASSERT_TRUE(doc.has_value());
        ASSERT_TRUE(doc->is_object());
        EXPECT_EQ((*doc)["version"], 2);
    }
}
