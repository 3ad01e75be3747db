/*
 * Checks how reads, local writes and server edits of single blocks behave on flat test chunks, and
 * how repeated refusal notices are held back. The block tests load stone chunks into a BlockWorld,
 * call its block access, then look at what a write can touch: the cells, the journal, the edit
 * serial and the lists recorded by the sink. A local write needs its chunk loaded first, while a
 * server edit for an unloaded chunk waits in the journal until loading replays it. The notice test
 * shares none of this and passes in its own clock values.
 */
#include "planet/block_access.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "planet/block_fixture.h"
#include "planet/notice_debounce.h"

namespace {

bool has(const std::vector<ChunkKey>& v, const ChunkKey& k) { return std::find(v.begin(), v.end(), k) != v.end(); }

}  // namespace

// Chunk (10, 10) covers columns 160 to 175 on both axes, so column 165 is local 5. A bad layer,
// chunk or face reads as AIR, so this read alone cannot tell missing ground from empty space.
TEST(BlockAccess, reads_air_off_the_layers_and_in_unloaded_chunks) {
    BlockWorld w;
    w.load({4, 10, 10});
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 165, 60), Vox::STONE);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 165, 61), Vox::AIR);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 165, -1), Vox::AIR);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 165, 128), Vox::AIR);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 185, 165, 10), Vox::AIR);  // chunk (11, 10) is not loaded
    EXPECT_EQ(w.blocks.get_block_ijy(7, 165, 165, 10), Vox::AIR);  // no such face
    EXPECT_EQ(w.blocks.get_block_at(Geom::block_center(4, 165, 165, 30)), Vox::STONE);
}

TEST(BlockAccess, refuses_writes_that_must_not_change_anything) {
    struct Case {
        const char* what;
        int face, i, j, y, blk;
    };
    // Each row spoils one argument, so a refusal can be put down to that argument alone. Column
    // 200 falls in chunk 12, which is not loaded.
    const Case cases[] = {
        {"bedrock layer", 4, 165, 165, 0, Vox::AIR},      {"above the top layer", 4, 165, 165, 128, Vox::STONE},
        {"below the planet", 4, 165, 165, -3, Vox::AIR},  {"unknown block id", 4, 165, 165, 50, 43},
        {"negative block id", 4, 165, 165, 50, -1},       {"unloaded chunk", 4, 200, 165, 50, Vox::AIR},
        {"no such face", 6, 165, 165, 50, Vox::AIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlockWorld w;
        TestChunk& chunk = w.load({4, 10, 10});
        // A copy is needed because chunk refers to the live cells that a wrongly accepted write
        // would change.
        const std::vector<uint8_t> before = chunk.data;
        EXPECT_FALSE(w.blocks.set_block_ijy(c.face, c.i, c.j, c.y, c.blk));
        EXPECT_EQ(chunk.data, before);
        EXPECT_EQ(w.blocks.edit_serial(), 0);
        EXPECT_EQ(w.journal.entry_count("Терра"), 0u);
        EXPECT_TRUE(w.sink.dirty.empty());
        EXPECT_TRUE(w.sink.grass_woken.empty());
    }
}

TEST(BlockAccess, a_write_marks_its_chunk_and_the_chunks_across_its_edges_never_a_diagonal) {
    struct Case {
        int lx, lj;
        int want;  // chunks marked
    };
    // A corner column gives 3: for local (0, 0) these are the chunk itself, (ci - 1, cj) and (ci,
    // cj - 1), but not (ci - 1, cj - 1).
    const Case cases[] = {{7, 7, 1}, {0, 7, 2}, {15, 7, 2}, {7, 0, 2}, {7, 15, 2},
                          {0, 15, 3}, {15, 0, 3}, {0, 0, 3}, {15, 15, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "local column " << c.lx << "," << c.lj);
        BlockWorld w;
        const int ci = 100, cj = 120, i = ci * 16 + c.lx, j = cj * 16 + c.lj;
        // Loads the diagonal chunks as well. Unloaded chunks are not marked, so without them a
        // wrong diagonal mark would go unseen.
        w.load_around(4, i, j);
        ASSERT_TRUE(w.blocks.set_block_ijy(4, i, j, 61, Vox::PLANKS));
        ASSERT_EQ(int(w.sink.dirty.size()), c.want);
        EXPECT_EQ(w.sink.dirty[0], (ChunkKey{4, ci, cj}));
        for (const ChunkKey& k : w.sink.dirty) {
            const int di = k.ci - ci, dj = k.cj - cj;
            EXPECT_FALSE(di != 0 && dj != 0) << "diagonal " << k.ci << "," << k.cj;
        }
        if (c.lx == 0) {
            EXPECT_TRUE(has(w.sink.dirty, {4, ci - 1, cj}));
        }
        if (c.lx == 15) {
            EXPECT_TRUE(has(w.sink.dirty, {4, ci + 1, cj}));
        }
        if (c.lj == 0) {
            EXPECT_TRUE(has(w.sink.dirty, {4, ci, cj - 1}));
        }
        if (c.lj == 15) {
            EXPECT_TRUE(has(w.sink.dirty, {4, ci, cj + 1}));
        }
    }
}

TEST(BlockAccess, a_write_on_a_face_edge_marks_the_chunk_across_the_seam) {
    struct Case {
        int face, i, j;
    };
    // 4351 is the last column of a face, 272 chunks of 16. Column 2008 is 125 * 16 + 8, inside its
    // chunk, so just one edge is crossed and two chunks are marked.
    const Case cases[] = {{4, 0, 2008}, {4, 4351, 2008}, {0, 2008, 0}, {2, 2008, 4351}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.face << " column " << c.i << "," << c.j);
        BlockWorld w;
        w.load_around(c.face, c.i, c.j);
        ASSERT_TRUE(w.blocks.set_block_ijy(c.face, c.i, c.j, 61, Vox::PLANKS));
        ASSERT_EQ(w.sink.dirty.size(), 2u);
        const int di = c.i == 0 ? -1 : c.i == 4351 ? 1 : 0;
        const int dj = c.j == 0 ? -1 : c.j == 4351 ? 1 : 0;
        // Steps one column off the face and wraps it, for example from (4, 0, 2008) to (4, -1,
        // 2008), then takes the chunk it lands in.
        const ChunkKey across = chunk_of_column(c.face, c.i + di, c.j + dj);
        // Guards the expected value itself: if wrapping stayed on the same face, the next check
        // would prove nothing about seams.
        EXPECT_NE(across.face, c.face);
        EXPECT_EQ(w.sink.dirty[1], across);
    }
}

TEST(BlockAccess, only_loaded_neighbours_are_marked) {
    BlockWorld w;
    w.load({4, 100, 120});
    // With its neighbours loaded, this corner column would mark three chunks.
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 1600, 1935, 61, Vox::PLANKS));  // local (0, 15)
    EXPECT_EQ(w.sink.dirty, (std::vector<ChunkKey>{{4, 100, 120}}));
}

TEST(BlockAccess, a_write_journals_raises_max_y_and_tells_water_and_grass) {
    BlockWorld w;
    TestChunk& chunk = w.load({4, 10, 10});
    // Stored straight into the cells, past the block access, so it adds no journal entry, serial
    // step or sink record.
    chunk.data[size_t(Geom::cidx(3, 3, 61))] = Vox::WATER;
    // Water replaced by air outside the water flow: plants and water react.
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 163, 163, 61, Vox::AIR));
    EXPECT_EQ(w.sink.plants, (std::vector<ChunkKey>{{4, 10, 10}}));
    EXPECT_EQ(w.sink.water_woken, (std::vector<BlockCell>{{4, 163, 163, 61}}));
    EXPECT_EQ(w.sink.grass_woken.size(), 1u);
    EXPECT_EQ(chunk.max_y, 61);  // raised for air too
    EXPECT_EQ(w.blocks.edit_serial(), 1);
    // The water flow's own writes do neither.
    w.sink.reset();
    // A fresh water cell, since the first one is air by now. The edit serial and the journal carry
    // on across the sink reset.
    chunk.data[size_t(Geom::cidx(4, 3, 61))] = Vox::WATER;
    w.blocks.in_water_update = true;
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 164, 163, 61, Vox::AIR));
    w.blocks.in_water_update = false;
    EXPECT_TRUE(w.sink.plants.empty());
    EXPECT_TRUE(w.sink.water_woken.empty());
    EXPECT_EQ(w.sink.grass_woken.size(), 1u);
    // Placing above the chunk's top raises max_y; the same value is journaled again.
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 165, 165, 90, Vox::PLANKS));
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 165, 165, 90, Vox::PLANKS));
    EXPECT_EQ(chunk.max_y, 90);
    // Four accepted writes, counting the repeated PLANKS, which changed no cell.
    EXPECT_EQ(w.blocks.edit_serial(), 4);
    const auto* edits = w.journal.active_chunk_edits({4, 10, 10});
    ASSERT_NE(edits, nullptr);
    EXPECT_EQ(edits->at(Geom::cidx(5, 5, 90)), Vox::PLANKS);
    // Three entries for four writes: the journal keeps one value per cell, and (5, 5, 90) was
    // written twice.
    EXPECT_EQ(edits->size(), 3u);
}

TEST(BlockAccess, a_dug_cell_survives_the_chunk_being_freed_and_generated_again) {
    BlockWorld w;
    w.load({4, 10, 10});
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 165, 170, 40, Vox::AIR));
    ASSERT_TRUE(w.blocks.set_block_ijy(4, 165, 170, 100, Vox::PLANKS));
    w.unload({4, 10, 10});
    // Layer 39 was never dug, so AIR here shows that the chunk is really gone.
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 170, 39), Vox::AIR);
    TestChunk& again = w.load({4, 10, 10});
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 170, 40), Vox::AIR);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 170, 39), Vox::STONE);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 165, 170, 100), Vox::PLANKS);
    // The new chunk starts with max_y 60; replaying the PLANKS at layer 100 has to raise it, not
    // just fill the cell.
    EXPECT_EQ(again.max_y, 100);
}

TEST(BlockAccess, server_edits_are_checked_and_reach_unloaded_chunks_when_generated) {
    struct Bad {
        const char* what;
        int face, i, j, y, blk;
    };
    const Bad bad[] = {
        {"face 6", 6, 10, 10, 50, 0},        {"face -1", -1, 10, 10, 50, 0},     {"column -1", 4, -1, 10, 50, 0},
        {"column 4352", 4, 10, 4352, 50, 0}, {"layer 0", 4, 10, 10, 0, 0},       {"layer 128", 4, 10, 10, 128, 0},
        {"block 43", 4, 10, 10, 50, 43},     {"block -1", 4, 10, 10, 50, -1},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        BlockWorld w;
        // Holds column (10, 10), so the bad layers and block ids are refused for their own sake,
        // not for a missing chunk.
        w.load({4, 0, 0});
        EXPECT_EQ(w.blocks.apply_net_edit(b.face, b.i, b.j, b.y, b.blk), BlockAccess::NetEdit::REFUSED);
        EXPECT_EQ(w.journal.entry_count("Терра"), 0u);
        EXPECT_EQ(w.blocks.get_block_ijy(4, 10, 10, 50), Vox::STONE);
    }
    BlockWorld w;
    w.load({4, 0, 0});
    EXPECT_EQ(w.blocks.apply_net_edit(4, 10, 10, 50, Vox::AIR), BlockAccess::NetEdit::WRITTEN);
    EXPECT_EQ(w.blocks.get_block_ijy(4, 10, 10, 50), Vox::AIR);
    EXPECT_EQ(w.blocks.apply_net_edit(4, 300, 310, 95, Vox::GLASS), BlockAccess::NetEdit::JOURNALED);
    // Being journaled does not make the edit readable: reads go to loaded cells, and chunk (18,
    // 19) comes only with the next load.
    EXPECT_EQ(w.blocks.get_block_ijy(4, 300, 310, 95), Vox::AIR);
    w.load({4, 18, 19});
    EXPECT_EQ(w.blocks.get_block_ijy(4, 300, 310, 95), Vox::GLASS);
    EXPECT_EQ(w.chunks.at({4, 18, 19})->max_y, 95);
}

TEST(BlockAccess, ground_below_a_point) {
    BlockWorld w;
    TestChunk& chunk = w.load({4, 10, 10});
    // An empty column: the top of layer 0 and bedrock.
    for (int y = 1; y < 128; ++y) chunk.data[size_t(Geom::cidx(2, 2, y))] = Vox::AIR;
    const glm::dvec3 high = Geom::block_center(4, 162, 162, 100);
    // The radius of the top face of layer 0, written as a number so that the check does not lean
    // on layer_radius.
    EXPECT_DOUBLE_EQ(w.blocks.ground_radius_below(high), 2937.0);
    // The fixture fills layer 0 with STONE, so BEDROCK here cannot come from the stored cell.
    EXPECT_EQ(w.blocks.top_block_below(high), Vox::BEDROCK);
    // Water counts as ground.
    chunk.data[size_t(Geom::cidx(2, 2, 30))] = Vox::WATER;
    // The top of layer 30 is the bottom of layer 31, hence the index one above the block found.
    EXPECT_DOUBLE_EQ(w.blocks.ground_radius_below(high), Geom::layer_radius(31));
    EXPECT_EQ(w.blocks.top_block_below(high), Vox::WATER);
    // Stone below a point inside the ground; far above the sky the scan starts at 127.
    EXPECT_DOUBLE_EQ(w.blocks.ground_radius_below(Geom::block_center(4, 165, 165, 40)), Geom::layer_radius(41));
    EXPECT_DOUBLE_EQ(w.blocks.ground_radius_below(Geom::direction(4, 165.5, 165.5) * 9000.0), Geom::layer_radius(61));
    // Unloaded.
    EXPECT_DOUBLE_EQ(w.blocks.ground_radius_below(Geom::block_center(4, 900, 900, 70)), -1.0);
    // Unlike a plain block read, which gives AIR for an unloaded chunk, this answers -1, so "no
    // ground known" stays distinct from a block id.
    EXPECT_EQ(w.blocks.top_block_below(Geom::block_center(4, 900, 900, 70)), -1);
}

TEST(NoticeDebounce, two_refusals_within_4_s_show_one_notice) {
    NoticeDebounce d(4.0);
    struct Step {
        double t;
        bool shown;
    };
    // The clock starts at 0: the first 4 s after start show nothing.
    const Step steps[] = {{1.0, false}, {4.0, true}, {5.0, false}, {7.99, false}, {8.0, true}, {20.0, true}};
    // One object takes the steps in order, as each answer depends on the last notice shown. Hidden
    // calls do not restart the wait: after 4.0 is shown, 7.99 is hidden, yet 8.0 is shown because
    // exactly 4 s have passed.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        EXPECT_EQ(d.should_show(s.t), s.shown);
    }
}
