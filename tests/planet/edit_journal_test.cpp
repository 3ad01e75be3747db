/*
 * Checks a journal of block edits kept apart by planet name: set_active picks the planet that
 * record, replay and active_chunk_edits work on, so the order of calls decides where an edit
 * lands. Edits are filed under a chunk key and a cell index, then read back by lookup, written
 * over a chunk's bytes by replay, or turned into JSON and loaded into another journal. Recording
 * and loading both refuse entries outside the grid.
 */
#include "planet/edit_journal.h"

#include <gtest/gtest.h>

#include "planet/geom.h"
#include "planet/vox.h"

TEST(EditJournal, planets_never_share_entries_and_a_name_visited_twice_keeps_its_own) {
    EditJournal j;
    j.set_active("Терра");
    ASSERT_TRUE(j.record({4, 1, 2}, 100, Vox::AIR));
    j.set_active("Арида");
    EXPECT_EQ(j.active_chunk_edits({4, 1, 2}), nullptr);
    ASSERT_TRUE(j.record({4, 1, 2}, 100, Vox::GLASS));
    j.set_active("Терра");
    ASSERT_NE(j.active_chunk_edits({4, 1, 2}), nullptr);
    EXPECT_EQ(j.active_chunk_edits({4, 1, 2})->at(100), Vox::AIR);
    EXPECT_EQ(j.chunk_edits("Арида", {4, 1, 2})->at(100), Vox::GLASS);
    EXPECT_EQ(j.entry_count("Терра"), 1u);
    EXPECT_EQ(j.entry_count("Арида"), 1u);
}

TEST(EditJournal, refuses_entries_that_would_write_outside_a_chunk) {
    struct Case {
        const char* what;
        ChunkKey key;
        int idx, blk;
        bool ok;
    };
    // A chunk has 16 × 16 × 128 = 32768 cells, so 32767 is the last index; faces run 0 to 5 and
    // chunks 0 to 271 a side. Block 42 is the highest id accepted.
    const Case cases[] = {
        {"first cell", {0, 0, 0}, 0, Vox::STONE, true},     {"last cell", {5, 271, 271}, 32767, 42, true},
        {"cell 32768", {0, 0, 0}, 32768, Vox::STONE, false}, {"cell -1", {0, 0, 0}, -1, Vox::STONE, false},
        {"block 43", {0, 0, 0}, 5, 43, false},             {"block -1", {0, 0, 0}, 5, -1, false},
        {"face 6", {6, 0, 0}, 5, 1, false},                {"chunk 272", {0, 272, 0}, 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditJournal j;
        j.set_active("Терра");
        EXPECT_EQ(j.record(c.key, c.idx, c.blk), c.ok);
        EXPECT_EQ(j.entry_count("Терра"), c.ok ? 1u : 0u);
    }
}

TEST(EditJournal, replay_writes_the_last_value_and_raises_max_y_for_blocks_only) {
    EditJournal j;
    j.set_active("Терра");
    j.record({4, 3, 3}, Geom::cidx(1, 1, 90), Vox::STONE);
    j.record({4, 3, 3}, Geom::cidx(1, 1, 90), Vox::PLANKS);
    j.record({4, 3, 3}, Geom::cidx(2, 1, 110), Vox::AIR);
    std::vector<uint8_t> data(Geom::CHUNK_CELLS, Vox::STONE);
    int max_y = 70;
    // Three records touch two cells, so the count is 2. The air at layer 110 is written but leaves
    // max_y alone; the planks at 90 raise it from 70.
    EXPECT_EQ(j.replay({4, 3, 3}, data.data(), max_y), 2);
    EXPECT_EQ(data[size_t(Geom::cidx(1, 1, 90))], Vox::PLANKS);
    EXPECT_EQ(data[size_t(Geom::cidx(2, 1, 110))], Vox::AIR);
    EXPECT_EQ(max_y, 90);
    EXPECT_EQ(j.replay({4, 3, 4}, data.data(), max_y), 0);
}

TEST(EditJournal, save_form_round_trips_and_a_malformed_save_loads_only_sound_entries) {
    EditJournal j;
    j.set_active("Терра");
    j.record({4, 3, 3}, 77, Vox::AIR);
    j.record({0, 270, 1}, 32767, Vox::GLASS);
    j.set_active("Петра");
    j.record({2, 5, 6}, 1000, Vox::PLANKS);
    const engine::Json saved = j.to_json();
    // An entry is five numbers in one flat list: face, ci, cj, cell, block. Face 0 comes first
    // though it was recorded second, so the order is not that of recording.
    EXPECT_EQ(saved["Терра"], engine::Json::parse("[0,270,1,32767,19, 4,3,3,77,0]"));

    EditJournal back;
    back.set_active("Петра");
    EXPECT_EQ(back.load_json(saved), 0);
    EXPECT_EQ(back.to_json(), saved);
    EXPECT_EQ(back.active_chunk_edits({2, 5, 6})->at(1000), Vox::PLANKS);

    const engine::Json bad = engine::Json::parse(R"({
        "Терра": [4,3,3,77,0,  4,3,3,32768,1,  4,3,3,-1,1,  4,3,3,5,43,  6,0,0,5,1,
                  4,3,3,5.5,1,  4,3,3,"9",1,  4,3,3,9,2,  4,3],
        "Петра": {"not": "a list"}
    })");
    EditJournal loaded;
    loaded.set_active("Терра");
    // Cells 77 and 9 load although bad entries lie between them: out of range, fractional or text.
    // The two numbers left over at the end make no entry.
    EXPECT_GT(loaded.load_json(bad), 0);
    EXPECT_EQ(loaded.entry_count("Терра"), 2u);
    EXPECT_EQ(loaded.active_chunk_edits({4, 3, 3})->at(9), Vox::DIRT);
    EXPECT_EQ(loaded.entry_count("Петра"), 0u);
    // Not an object at all: an empty journal, which still records.
    EXPECT_GT(loaded.load_json(engine::Json::parse("[1,2,3]")), 0);
    EXPECT_EQ(loaded.planet_count(), 0u);
    EXPECT_TRUE(loaded.record({4, 3, 3}, 1, Vox::AIR));
}
