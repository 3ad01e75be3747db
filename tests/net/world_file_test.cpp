/*
 * Saves sample worlds to disk, reads them back and checks what survives, from a plain round trip
 * to malformed entries, broken files, failed saves and a writer killed halfway. sample_world
 * supplies known values that the tests look up by id, and TempDir gives each disk test a folder of
 * its own. Whole worlds are compared as JSON where any change must show, and single fields where
 * the loader converts or drops something.
 */
#include "net/world_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <utility>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/lv_world_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // With an error code, a failed removal is reported here instead of thrown; a throw out of
        // a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller reads it.
void write_text(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The tests refer to these values by number, such as seed 9, chest 42 and sapling 6, so a change
// here needs the same change in their checks.
ServerWorld sample_world() {
    ServerWorld w;
    w.seed = 9;
    // An edit to 0 is a stored entry and not an absent one; the snapshot test reads this cell back
    // as 0.
    w.edits[0][GridCell{4, 2176, 2176, 64}] = 0;
    w.edits[2][GridCell{1, 3, 7, 70}] = 12;
    w.props[0][42] = Json::array({115, 1.5, 2.5, 3000.0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 1, 2, 65, -1, 0, 0, 0, 7});
    w.accounts.add("Ёж", "0123456789abcdef");
    w.accounts.find(1)->operator[]("kit") = Json{{"bag", {{"101", 3}}}};
    w.bio[0][42] = {{101, 3}, {5, 64}};
    w.bio[0][43] = {};  // an empty chest is left out
    w.pstate[0][42] = {{"door", 1}};
    w.plants[1][5] = {1, 2, 3, 1, 0, 0, 0, 1, 0, 1700000000.0, 1.0};
    w.saplings[0][6] = {4, 10, 11, 65, 1700000000.0, 600.0};
    w.bans[3] = "спам";
    w.mail["1:3"] = {{1, "привет", 1700000000.5}};
    w.cracked[1] = {3};
    w.time = 0.75;
    w.day = 12;
    w.lamps[0][8] = {1.0, 2.0, 3.0};
    w.town = 2;
    ShipRecord s;
    s.acc = 1;
    s.planet = 2;
    s.p = {5, 6, 7};
    s.home = {2, 5, 6, 7, 0, 0, 0, 1};
    w.ships[3] = s;
    w.ship_counter = 3;
    CorpseRecord c;
    c.p = {1, 1, 1};
    c.loot = {{101, 2}};
    c.a = 1;
    c.n = "Ёж";
    c.t = 1700000001.0;
    w.corpses[0][77] = c;
    w.house_net = Json{{"houses", Json::object()}, {"cats", Json::array()}, {"next_cat", 4}};
    w.wild_days["0:1:2"] = 5;
    w.next_peer = 31;
    return w;
}

}  // namespace

TEST(WorldFile, every_section_survives_a_save_and_load) {
    TempDir dir;
    const fs::path file = dir.path / "w.json";
    const ServerWorld w = sample_world();
    ASSERT_TRUE(WorldFile::save(file, w));
    // The file holds account key hashes: the owner alone may read it.
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const Json doc = *engine::read_json_file(file);
    EXPECT_EQ(doc.size(), 20u);  // the 19 sections and the peer counter
    EXPECT_FALSE(doc["bio"]["0"].contains("43"));
    // An edit is written flat as five numbers: four for the cell, then the block.
    EXPECT_EQ(doc["edits"]["2"], Json::array({1, 3, 7, 70, 12}));
    // The stored text must not contain the plain key, yet key_matches has to accept that key after
    // loading.
    EXPECT_EQ(doc["accounts"]["1"]["key"].get<std::string>().find("0123456789abcdef"), std::string::npos);

    ServerWorld back;
    ASSERT_EQ(WorldFile::read(file, back), WorldFile::Read::Loaded);
    EXPECT_EQ(back.seed, 9);
    EXPECT_EQ(back.edits, w.edits);
    EXPECT_EQ(back.props[0][42], w.props.at(0).at(42));
    EXPECT_TRUE(back.accounts.key_matches(1, "0123456789abcdef"));
    EXPECT_EQ(back.accounts.find(1)->at("kit"), w.accounts.find(1)->at("kit"));
    EXPECT_EQ(back.bio[0][42], w.bio.at(0).at(42));
    EXPECT_EQ(back.pstate, w.pstate);
    EXPECT_EQ(back.plants, w.plants);
    EXPECT_EQ(back.saplings[0][6].grow, 600.0);
    EXPECT_EQ(back.bans, w.bans);
    ASSERT_EQ(back.mail["1:3"].size(), 1u);
    EXPECT_EQ(back.mail["1:3"][0].text, "привет");
    EXPECT_EQ(back.cracked, w.cracked);
    EXPECT_EQ(back.time, 0.75);
    EXPECT_EQ(back.day, 12);
    EXPECT_EQ(back.lamps, w.lamps);
    EXPECT_EQ(back.town, 2);
    EXPECT_EQ(back.ships[3].p, glm::dvec3(5, 6, 7));
    EXPECT_EQ(back.ship_counter, 3);
    EXPECT_EQ(back.corpses[0][77].loot, w.corpses.at(0).at(77).loot);
    EXPECT_EQ(back.corpses[0][77].n, "Ёж");
    EXPECT_EQ(back.house_net, w.house_net);
    EXPECT_EQ(back.wild_days, w.wild_days);
    EXPECT_EQ(back.next_peer, 31);
}

// The autosave's snapshot is the world as it stands, and leaves the live
// world as it was: its journals keep their chunk lists (join streams read
// them) and a row replaced afterwards in the live world is not the
// snapshot's.
TEST(WorldFile, a_snapshot_holds_the_world_and_leaves_it_whole) {
    ServerWorld w = sample_world();
    // k % 20 and k / 20 give 300 different cells, 20 by 15. The one made at k = 0 is erased again,
    // so the snapshot also meets a journal that has had a removal.
    for (int k = 0; k < 300; ++k) w.edits[0][GridCell{1, 40 + k % 20, 50 + k / 20, 60}] = uint8_t(k % 7);
    w.edits[0].erase(GridCell{1, 40, 50, 60});
    // Copied before the snapshot is taken, as the measure for both worlds afterwards.
    const ServerWorld before = w;
    const std::shared_ptr<const ServerWorld> snap = WorldFile::snapshot(w);
    EXPECT_EQ(w.edits, before.edits);
    EXPECT_EQ(w.edits.at(0).chunks(), before.edits.at(0).chunks());
    EXPECT_EQ(snap->edits, before.edits);
    EXPECT_EQ(snap->props, before.props);
    EXPECT_EQ(snap->accounts.find(1)->at("kit"), before.accounts.find(1)->at("kit"));
    EXPECT_EQ(snap->house_net, before.house_net);
    EXPECT_EQ(WorldFile::to_json(*snap), WorldFile::to_json(before));

    // Replaced and then erased: the snapshot must keep the old row through both.
    w.props[0][42] = Json::array({1, 0, 0, 0});
    w.props[0].erase(42);
    w.edits[0][GridCell{4, 2176, 2176, 64}] = 9;
    EXPECT_EQ(snap->props.at(0).at(42), before.props.at(0).at(42));
    EXPECT_EQ(snap->edits.at(0).at(GridCell{4, 2176, 2176, 64}), 0);

    // Every table the snapshot shares with the live world, changed in place,
    // added to and erased from afterwards: the snapshot still writes the
    // world of its moment.
    const std::pair<const char*, std::function<void(ServerWorld&)>> changes[] = {
        {"a kit changed in place", [](ServerWorld& x) { (*x.accounts.find(1))["kit"]["bag"]["101"] = 4; }},
        {"an account added", [](ServerWorld& x) { x.accounts.add("Уж", "fedcba9876543210"); }},
        {"a chest's contents", [](ServerWorld& x) { x.bio[0][42][101] = 9; }},
        {"a chest emptied and erased", [](ServerWorld& x) { x.bio[0].erase(42); }},
        {"a door state", [](ServerWorld& x) { x.pstate[0][42]["door"] = 0; }},
        {"a plant moved", [](ServerWorld& x) { x.plants[1][5][0] = 9.0; }},
        {"a sapling gone", [](ServerWorld& x) { x.saplings[0].erase(6); }},
        {"a lamp added", [](ServerWorld& x) { x.lamps[0][9] = {4.0, 5.0, 6.0}; }},
        {"a grave looted", [](ServerWorld& x) { x.corpses[0][77].loot.clear(); }},
        {"a message appended", [](ServerWorld& x) { x.mail["1:3"].push_back({3, "пока", 1700000002.0}); }},
        {"rows on a new planet", [](ServerWorld& x) { x.props[4][1] = Json::array({1, 0, 0, 0}); }},
    };
    // The changes pile up on one live world, so their order counts: chest 42 has its contents
    // changed before the next entry erases it.
    for (const auto& [what, apply] : changes) {
        SCOPED_TRACE(what);
        // Taken anew each round to prove that this change alters what gets written. A change
        // without effect would let the snapshot check pass for nothing.
        const Json live_before = WorldFile::to_json(w);
        apply(w);
        EXPECT_NE(WorldFile::to_json(w), live_before);
        EXPECT_EQ(WorldFile::to_json(*snap), WorldFile::to_json(before));
    }
}

TEST(WorldFile, loading_skips_entries_of_the_wrong_shape) {
    // Good entries stand beside bad ones, so a loader that dropped a whole table for one bad entry
    // would fail too. Sections of the wrong type, such as accounts given as an array, must come
    // out at their defaults.
    const Json doc = Json::parse(R"({
        "seed": 9.0,
        "edits": {"0": [4, 1, 2, 64, 0, 4, 1, 3, 64, 5, 4, 1], "1": "nope", "x": [1, 2, 3, 4, 5]},
        "props": {"0": {"5": [1, 2, 3], "6": "bad", "seven": [1]}, "1": 7},
        "bio": {"0": {"5": {"101": 2.0, "102": "many"}, "6": []}},
        "saplings": {"0": {"1": [4, 1, 2, 64, 100.0], "2": [4, 1, 2, 64, 100.0, 60.0]}},
        "lamps": {"0": {"1": [1, 2], "2": [1, 2, 3]}},
        "mail": {"1:2": [[1, "hi"], [1, "ok", 5.0], "x"], "bad": 3},
        "ships": {"1": {"p": [1, 2, 3]}, "2": "x",
                  "3": {"acc": 4, "planet": 1, "p": [9, 9, 9], "q": [0, 0, 0, 1], "phase": 2, "tgt": 3,
                        "home": [0, 1, 2, 3, 0, 0, 0, 1]}},
        "corpses": {"0": {"1": {"x": [1, 0, 0], "y": [0, 1, 0]},
                          "2": {"p": [1, 2, 3], "x": [1, 0, 0], "y": [0, 1, 0], "loot": {"101": 1.0}}}},
        "accounts": [1, 2],
        "wild_days": 5,
        "town": "two",
        "house_net": [1]
    })");
    const ServerWorld w = WorldFile::from_json(doc);
    EXPECT_EQ(w.seed, 9);
    EXPECT_EQ(w.edit_count(), 2u);  // 12 numbers: two edits, the rest ignored
    EXPECT_EQ(w.edits.at(0).at(GridCell{4, 1, 3, 64}), 5);
    // Only prop 5 is left: 6 is no array, "seven" is no number, and planet 1 holds a number
    // instead of a table.
    EXPECT_EQ(w.prop_count(), 1u);
    // 2.0 is read as the whole number 2, and the text under 102 costs that entry alone.
    EXPECT_EQ(w.bio.at(0).at(5), (std::map<int64_t, int64_t>{{101, 2}}));
    // Sapling 1 lacks its sixth number and lamp 1 its third, so one of each remains.
    EXPECT_EQ(w.saplings.at(0).size(), 1u);
    EXPECT_EQ(w.lamps.at(0).size(), 1u);
    // The message with two fields and the bare string are dropped; the one with three stays.
    ASSERT_EQ(w.mail.at("1:2").size(), 1u);
    EXPECT_EQ(w.mail.at("1:2")[0].text, "ok");
    ASSERT_EQ(w.ships.size(), 1u);
    // A ship that was flying stands at its last landing place.
    const ShipRecord& s = w.ships.at(3);
    // The ship was saved in phase 2 on planet 1 at 9, 9, 9. Its home begins with planet 0 and the
    // point 1, 2, 3, which take their place, and the phase and target are reset.
    EXPECT_EQ(s.planet, 0);
    EXPECT_EQ(s.p, glm::dvec3(1, 2, 3));
    EXPECT_EQ(s.phase, 0);
    EXPECT_EQ(s.tgt, -1);
    // The document holds no counter, so the 3 can only come from the id of the ship that was kept.
    EXPECT_EQ(w.ship_counter, 3);
    // Corpse 1 has no position and is dropped.
    ASSERT_EQ(w.corpses.at(0).size(), 1u);
    EXPECT_EQ(w.corpses.at(0).at(2).loot.at(101), 1);
    EXPECT_TRUE(w.accounts.records.empty());
    EXPECT_TRUE(w.wild_days.empty());
    EXPECT_EQ(w.town, 0);
    EXPECT_EQ(w.house_net, Json::object());
    EXPECT_EQ(w.next_peer, 2);
}

TEST(WorldFile, a_missing_file_is_a_new_world_and_a_broken_one_is_kept_aside) {
    TempDir dir;
    const fs::path file = dir.path / "server_world.json";
    std::vector<std::string> lines;
    engine::ScopedLogCapture cap([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    ServerWorld w;
    EXPECT_EQ(WorldFile::read(file, w), WorldFile::Read::Missing);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[net]"), std::string::npos);

    // A cut-off object, valid JSON that is no object, and bytes that are not JSON at all: each
    // must count as broken.
    for (const char* bad : {"{\"seed\": 1, \"edits\": ", "[1, 2, 3]", "\xff\xfe garbage"}) {
        SCOPED_TRACE(bad);
        write_text(file, bad);
        // Cleared so that the count below covers this read alone.
        lines.clear();
        EXPECT_EQ(WorldFile::read(file, w), WorldFile::Read::Broken);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(lines.size(), 1u);
    }
    // The three reads may fall within the same second, so a name made from the second alone could
    // repeat and cost a file.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("server_world-broken-", 0) == 0) ++kept;
    }
    EXPECT_EQ(kept, 3);  // one per broken file, none overwritten
}

// Text from outside (a ban reason typed on the admin page, a row as a client
// sent it) may hold bytes that are not UTF-8: the save still happens, with
// the stray bytes replaced, rather than failing the whole file.
TEST(WorldFile, stray_bytes_in_text_do_not_stop_a_save) {
    TempDir dir;
    const fs::path file = dir.path / "w.json";
    ServerWorld w = sample_world();
    // \xC3 opens a two-byte character whose second byte never comes.
    w.bans[4] = "спам\xC3";
    w.props[0][43] = Json::array({115, std::string("\xff"), 0.5});
    ASSERT_TRUE(WorldFile::save(file, w));
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(file, back), WorldFile::Read::Loaded);
    // EF BF BD is the replacement character U+FFFD in UTF-8; the text before the stray byte is
    // untouched.
    EXPECT_EQ(back.bans[4], "спам\xEF\xBF\xBD");
    EXPECT_EQ(back.props[0][43], Json::array({115, "\xEF\xBF\xBD", 0.5}));
    EXPECT_EQ(back.edits, w.edits);
}

TEST(WorldFile, an_interrupted_write_keeps_the_old_file) {
    TempDir dir;
    const fs::path file = dir.path / "w.json";
    ServerWorld w = sample_world();
    ASSERT_TRUE(WorldFile::save(file, w));
    // A crash mid-write leaves a torn temporary file behind; the world file
    // itself is whole.
    write_text(dir.path / "w.json.tmp", "{\"seed\": 1, \"ed");
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(file, back), WorldFile::Read::Loaded);
    // The seed has to be the 9 of the world file and not the 1 in the torn text.
    EXPECT_EQ(back.seed, 9);
    // A save that cannot finish (the target is a folder) fails and leaves
    // nothing half-written.
    const fs::path blocked = dir.path / "blocked.json";
    fs::create_directory(blocked);
    EXPECT_FALSE(WorldFile::save(blocked, w));
    EXPECT_TRUE(fs::is_directory(blocked));
}

// A server killed at any moment of its saves leaves a world file that loads.
TEST(WorldFile, kill_during_saves_always_leaves_a_loadable_file) {
    TempDir dir;
    const fs::path file = dir.path / "w.json";
    ServerWorld big = sample_world();
    // k % 6 differs within each run of five that shares k / 5, so the 20000 cells are distinct. A
    // large file makes each save last longer, which gives the kill more chance to land inside one.
    for (int k = 0; k < 20000; ++k) big.edits[0][GridCell{k % 6, k % 4352, k / 5, 64 + k % 60}] = k % 43;
    // A whole file must be there before the first kill, which may come before the child has
    // finished a save.
    ASSERT_TRUE(WorldFile::save(file, big));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot go on to run the rest of the tests;
            // the kill ends it. Its seed changes stay in its own memory, and the parent's world is
            // unaffected.
            for (int64_t n = 0;; ++n) {
                big.seed = n;
                WorldFile::save(file, big);
            }
        }
        // Waits from 20 to just under 50 ms, different each round. The product is taken before the
        // remainder: round 4 gives 31676 % 30000 = 1676, a wait of 21676 microseconds.
        usleep(useconds_t(20000 + round * 7919 % 30000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing is writing while the file is read, and no dead
        // process is left behind.
        waitpid(child, &status, 0);
        ServerWorld back;
        ASSERT_EQ(WorldFile::read(file, back), WorldFile::Read::Loaded) << "round " << round;
        // The seed is not compared, since it depends on how many saves the child got through; the
        // edit count is the same in each of them.
        EXPECT_EQ(back.edit_count(), big.edit_count());
    }
}
