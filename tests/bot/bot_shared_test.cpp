/*
 * Runs a bot board against a real folder in a temporary directory, with time held in plain numbers
 * that the tests move by hand. The Unix time stamps records and decides when they are stale, while
 * the second clock only ages the board's cache. A test puts records in through publishing or as
 * raw files, lets the cache lapse where it needs a fresh read of the folder, and then checks what
 * the lookups return.
 */
#include "bot/bot_shared.h"

#include <gtest/gtest.h>

#include <fstream>

#include "net/net_rig.h"

namespace fs = std::filesystem;

namespace {

constexpr double NOW = 1.8e9;

struct Board : ::testing::Test {
    TestDir dir;
    double unix_now = NOW;
    double clock = 0.0;
    // Both clocks are read through `this`, so changing a member moves time for the board at once.
    // It must stay declared after `dir`, whose path its initializer uses.
    BotShared board{dir.path / "bots", [this] { return unix_now; }, [this] { return clock; }};

    // Carries no "t": the stamp the tests read back has to come from publishing.
    static engine::Json record(const std::string& name, const std::string& server = "host", int planet = 0) {
        return {{"name", name}, {"role", "builder"}, {"server", server}, {"planet", planet}};
    }
    void write_raw(const std::string& file, const std::string& text) {
        fs::create_directories(dir.path / "bots");
        std::ofstream(dir.path / "bots" / file) << text;
    }
    // The cache forgets.
    void later() { clock += BotShared::CACHE + 1.0; }
};

}  // namespace

TEST_F(Board, a_published_record_is_read_back_by_its_slug_and_leaves_no_temporary_file) {
    board.publish(record("Ёлка Два"));
    // The slug is lower case with an underscore for the space, Cyrillic included, while the key in
    // `all()` stays the full name.
    EXPECT_TRUE(fs::exists(dir.path / "bots" / "ёлка_два.json"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path / "bots")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    const auto& all = board.all();
    ASSERT_TRUE(all.contains("Ёлка Два"));
    EXPECT_DOUBLE_EQ(all.at("Ёлка Два")["t"].get<double>(), NOW);
}

// Records go to the folder through the bot's writer, off the frame: the
// board that published one reads it back at once, from memory, while
// another bot's board sees it only once the file is down.
TEST_F(Board, its_own_record_reads_back_before_the_writer_has_put_it_down) {
    std::vector<std::pair<fs::path, std::string>> waiting;
    // Holds each write back in `waiting`, so the folder stays empty until `write_now` below.
    board.write = [&waiting](const fs::path& f, std::string text) { waiting.emplace_back(f, std::move(text)); };
    board.publish(record("Me"));
    BotShared other{dir.path / "bots", [this] { return unix_now; }, [this] { return clock; }};
    EXPECT_FALSE(other.all().contains("Me"));
    // With the cache lapsed and still no file to read, the record can only come from the board's
    // own memory.
    later();
    ASSERT_TRUE(board.all().contains("Me"));
    EXPECT_DOUBLE_EQ(board.all().at("Me")["t"].get<double>(), NOW);
    ASSERT_EQ(waiting.size(), 1u);
    BotFileWriter::write_now(waiting[0].first, waiting[0].second);
    other.refresh();
    EXPECT_TRUE(other.all().contains("Me"));
    // Its own record ages out like any other.
    unix_now += BotShared::STALE + 1.0;
    later();
    EXPECT_FALSE(board.all().contains("Me"));
}

TEST_F(Board, readers_skip_what_they_cannot_trust) {
    engine::Json good = record("Good");
    // A well-formed death is a pair of position and time; this one shows that the checks below do
    // not reject every "deaths" list.
    good["deaths"] = engine::Json::array({engine::Json::array({BotShared::v3({10.0, 20.0, 400.0}), NOW})});
    board.publish(good);
    const std::string t = std::to_string(NOW);
    // Rows with a "t" are fresh, so age cannot be why they are dropped. Cells are face, i, j,
    // layer, and the rows spoil one part at a time: face 6, column 4352, layer 128. The six deaths
    // are each well formed, so only their number counts against them, as only its size does
    // against the padded record.
    const std::pair<const char*, std::string> bad[] = {
        {"torn.json", "{\"name\": \"Torn\", \"t\": "},
        {"list.json", "[1, 2, 3]"},
        {"inf.json", "{\"name\": \"Inf\", \"t\": " + t + ", \"home\": [1e999, 0, 0]}"},
        {"face.json", "{\"name\": \"Face\", \"t\": " + t + ", \"site\": [6, 10, 10, 64]}"},
        {"column.json", "{\"name\": \"Col\", \"t\": " + t + ", \"site\": [0, 4352, 10, 64]}"},
        {"layer.json", "{\"name\": \"Layer\", \"t\": " + t + ", \"shelters\": [[0, 10, 10, 128]]}"},
        {"deaths.json", "{\"name\": \"Deaths\", \"t\": " + t + ", \"deaths\": \"here\"}"},
        {"spot.json", "{\"name\": \"Spot\", \"t\": " + t + ", \"deaths\": [[[1, 2], 5]]}"},
        {"far.json", "{\"name\": \"Far\", \"t\": " + t + ", \"deaths\": [[[1e9, 0, 0], 5]]}"},
        {"six.json", "{\"name\": \"Six\", \"t\": " + t + ", \"deaths\": [" +
                         "[[1,2,3],1],[[1,2,3],1],[[1,2,3],1],[[1,2,3],1],[[1,2,3],1],[[1,2,3],1]]}"},
        {"huge.json", "{\"name\": \"Huge\", \"t\": " + t + ", \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}"},
    };
    for (const auto& [file, text] : bad) write_raw(file, text);
    later();
    const auto& all = board.all();
    // The count also catches a bad record let in under some other name.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_TRUE(all.contains("Good"));
}

TEST_F(Board, records_fade_after_six_hours_and_others_means_same_server_and_planet) {
    board.publish(record("Old"));
    unix_now = NOW + BotShared::STALE + 1.0;
    board.publish(record("Me"));
    board.publish(record("Near"));
    board.publish(record("OtherServer", "elsewhere"));
    board.publish(record("OtherPlanet", "host", 2));
    later();
    EXPECT_FALSE(board.is_bot("Old"));
    // Four of the five drop out: Old by age, Me as the one asking, the other two by server and by
    // planet.
    const auto others = board.others("Me", "host", 0);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0]["name"], "Near");
    // One written 5 h 59 min ago still counts.
    unix_now = NOW + BotShared::STALE + 1.0 + 5 * 3600 + 59 * 60;
    // Near was stamped at NOW + STALE + 1, so it is now 5 * 3600 + 59 * 60 = 21540 s old, a minute
    // short of six hours.
    later();
    EXPECT_TRUE(board.is_bot("Near"));
}

TEST_F(Board, the_nearest_chest_strictly_within_range) {
    engine::Json a = record("A"), b = record("B");
    a["public_chest"] = BotShared::v3({400.0, 0.0, 0.0});
    b["public_chest"] = BotShared::v3({0.0, 300.0, 0.0});
    board.publish(a);
    board.publish(b);
    const auto got = board.chest_of("Me", "host", 0, "public_chest", glm::dvec3(0.0));
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(got->y, 300.0);
    // B's chest lies exactly 300 away, and a distance equal to the range is refused.
    EXPECT_FALSE(board.chest_of("Me", "host", 0, "public_chest", glm::dvec3(0.0), 300.0));
}

TEST_F(Board, the_nearest_rocket_by_its_ship_else_its_chest) {
    engine::Json far = record("Far"), near = record("Near"), none = record("None");
    far["rocket"] = {{"ship", BotShared::v3({600.0, 0.0, 0.0})}, {"ready", true}, {"dest", 3}};
    // A chest near but a ship far: the ship decides.
    near["rocket"] = {{"chest", BotShared::v3({10.0, 0.0, 0.0})}, {"seated", true}};
    none["rocket"] = {{"ready", true}};  // neither ship nor chest
    board.publish(far);
    board.publish(near);
    board.publish(none);
    // From the origin Near's chest is 10 away and Far's ship 600; None has no position to measure,
    // so being ready does not help it.
    auto r = board.rocket_of("Me", "host", 0, glm::dvec3(0.0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "Near");
    EXPECT_TRUE(r->seated);
    // Near's record names neither "ready" nor "dest", so these are the defaults.
    EXPECT_FALSE(r->ready);
    EXPECT_EQ(r->dest, -1);
    // Out of range of the near one, the far one is the only one within 700 m.
    later();
    // From x = 500 Near is 490 away and Far 100, so a range of 120 leaves only Far.
    r = board.rocket_of("Me", "host", 0, glm::dvec3(500.0, 0.0, 0.0), 120.0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "Far");
    EXPECT_TRUE(r->ready);
    EXPECT_EQ(r->dest, 3);
    // Here Near is just over 900 away and Far about 1082, both beyond the default range.
    EXPECT_FALSE(board.rocket_of("Me", "host", 0, glm::dvec3(0.0, 0.0, 900.0)));
}
