#include "net/edit_table.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <vector>

#include "engine/core/rng.h"

namespace {

GridCell random_cell(engine::Rng& rng, int spread) {
    return GridCell{int(rng.randi_range(0, 5)), int(rng.randi_range(0, spread)), int(rng.randi_range(0, spread)),
                    int(rng.randi_range(0, 127))};
}

std::map<uint64_t, uint8_t> contents(const EditTable& t) {
    std::map<uint64_t, uint8_t> out;
    for (const auto& [key, blk] : t) EXPECT_TRUE(out.emplace(key.bits, blk).second) << "an entry walked twice";
    return out;
}

// Random writes, overwrites and erases against an ordered map: a small key
// range makes keys come back after being erased, so tombstones are reused and
// the table rehashes over them many times.
TEST(EditTable, AgreesWithAMapThroughWritesAndErases) {
    engine::Rng rng(5);
    EditTable table;
    std::map<uint64_t, uint8_t> model;
    for (int step = 0; step < 200000; ++step) {
        const EditKey k(random_cell(rng, 12));
        if (rng.randi_range(0, 2) == 0) {
            EXPECT_EQ(table.erase(k), model.erase(k.bits));
        } else {
            const auto blk = uint8_t(rng.randi_range(0, 42));
            table[k] = blk;
            model[k.bits] = blk;
        }
        if (step % 20000 == 0) {
            ASSERT_EQ(contents(table), model);
        }
    }
    EXPECT_EQ(table.size(), model.size());
    EXPECT_EQ(contents(table), model);
    for (const auto& [bits, blk] : model) {
        EditKey k;
        k.bits = bits;
        ASSERT_EQ(table.count(k), 1u);
        EXPECT_EQ(table.at(k), blk);
        EXPECT_EQ(table.find(k)->second, blk);
    }
}

// The spawn-guard sweep erases while it walks: every entry is seen once and
// exactly the chosen ones go.
TEST(EditTable, EraseWhileWalkingVisitsEveryEntryOnce) {
    engine::Rng rng(9);
    EditTable table;
    for (int k = 0; k < 5000; ++k) table[random_cell(rng, 4351)] = uint8_t(k % 43);
    const std::map<uint64_t, uint8_t> before = contents(table);
    size_t seen = 0;
    for (auto it = table.begin(); it != table.end();) {
        ++seen;
        if (it->second % 2 == 0)
            it = table.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(seen, before.size());
    std::map<uint64_t, uint8_t> odd;
    for (const auto& [bits, blk] : before)
        if (blk % 2) odd[bits] = blk;
    EXPECT_EQ(contents(table), odd);
    EXPECT_EQ(table.size(), odd.size());
}

TEST(EditTable, EdgesOfTheKeyRangeAndEmptyTables) {
    EditTable table;
    const GridCell zero{0, 0, 0, 0}, top{5, 4351, 4351, 127};
    EXPECT_EQ(table.find(zero), table.end());
    EXPECT_EQ(table.erase(zero), 0u);
    EXPECT_THROW((void)table.at(zero), std::out_of_range);
    table[zero] = 7;  // the all-zero key is a real cell
    table[top] = 9;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(zero), 7);
    EXPECT_EQ(table.at(top), 9);
    EXPECT_EQ(table[zero], 7);  // reading through [] adds nothing
    EXPECT_EQ(table.size(), 2u);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.begin(), table.end());
    table[top] = 1;
    EXPECT_EQ(table.size(), 1u);
}

TEST(EditTable, EqualityIgnoresInsertionOrderAndHistory) {
    EditTable a, b;
    const GridCell cells[] = {{0, 1, 2, 3}, {4, 2176, 2176, 64}, {5, 4351, 0, 1}};
    for (int k = 0; k < 3; ++k) a[cells[k]] = uint8_t(k + 1);
    b[GridCell{1, 1, 1, 1}] = 5;  // a tombstone in b's history
    for (int k = 2; k >= 0; --k) b[cells[k]] = uint8_t(k + 1);
    b.erase(GridCell{1, 1, 1, 1});
    EXPECT_EQ(a, b);
    b[cells[0]] = 9;
    EXPECT_NE(a, b);
    b[cells[0]] = 1;
    b[GridCell{2, 2, 2, 2}] = 1;
    EXPECT_NE(a, b);
}

}  // namespace

// The autosave's copy shares the table's pages: copies taken at several
// points keep exactly the cells of their moment while the table is written,
// erased and grown past a rehash, and the table never sees a copy's writes.
TEST(EditTable, CopiesKeepTheirCellsWhileEitherSideIsWritten) {
    engine::Rng rng(21);
    EditTable table;
    std::map<uint64_t, uint8_t> model;
    std::vector<std::pair<EditTable, std::map<uint64_t, uint8_t>>> copies;
    for (int step = 0; step < 120000; ++step) {
        // A key range that grows, so the table rehashes with copies held.
        const EditKey k(random_cell(rng, 20 + step / 2000));
        if (rng.randi_range(0, 3) == 0) {
            table.erase(k);
            model.erase(k.bits);
        } else {
            const auto blk = uint8_t(rng.randi_range(0, 200));
            table[k] = blk;
            model[k.bits] = blk;
        }
        if (step % 30000 == 15000) copies.emplace_back(table.cells_only(), model);
    }
    EXPECT_EQ(contents(table), model);
    for (auto& [copy, then] : copies) EXPECT_EQ(contents(copy), then);

    // A copy written (as a worker never does, but a copy is a table) leaves
    // the table alone.
    auto& [copy, then] = copies.front();
    for (const auto& [bits, blk] : then) {
        EditKey k;
        k.bits = bits;
        copy[k] = uint8_t(blk + 1);
    }
    EXPECT_EQ(contents(table), model);
}

// The writer walks its copy on a thread of its own while the tick goes on
// writing the table: the walk sees the cells of the copy's moment.
TEST(EditTable, ACopyIsReadOnAnotherThreadWhileTheTableIsWritten) {
    engine::Rng rng(4);
    EditTable table;
    for (int k = 0; k < 60000; ++k) table[random_cell(rng, 300)] = uint8_t(1 + k % 200);
    const std::map<uint64_t, uint8_t> then = contents(table);
    std::future<std::map<uint64_t, uint8_t>> walked;
    {
        EditTable copy = table.cells_only();
        walked = std::async(std::launch::async, [copy = std::move(copy)] {
            std::map<uint64_t, uint8_t> seen;
            for (int pass = 0; pass < 5; ++pass) seen = contents(copy);
            return seen;
        });
    }
    for (int k = 0; k < 60000; ++k) {
        const EditKey key(random_cell(rng, 300));
        if (k % 3 == 0)
            table.erase(key);
        else
            table[key] = 0;
    }
    EXPECT_EQ(walked.get(), then);
}

// The lists a join stream reads: every held key is listed once, in the
// flat list and in its chunk's chain, through erases, rewrites and
// rehashes, and neither ever reorders, so a reader's place (a position in
// the list or in a chain) stays valid.
TEST(EditTable, ChunkListsHoldEachKeyOnceInTheOrderItEntered) {
    engine::Rng rng(9);
    EditTable table;
    EditTable::Chunks before;
    std::vector<EditKey> listed_before;
    for (int step = 0; step < 50000; ++step) {
        const EditKey k(random_cell(rng, 200));
        if (rng.randi_range(0, 3) == 0)
            table.erase(k);
        else
            table[k] = uint8_t(1 + step % 200);
        if (step == 25000) {
            before = table.chunks();
            listed_before = table.listed();
        }
    }
    const EditTable::Chunks now = table.chunks();
    std::map<uint64_t, int> in_chains, in_list;
    for (const auto& [chunk, keys] : now)
        for (const EditKey& k : keys) {
            EXPECT_EQ(EditTable::chunk_of(k), chunk);
            ++in_chains[k.bits];
        }
    for (const EditKey& k : table.listed()) ++in_list[k.bits];
    EXPECT_EQ(in_chains, in_list);
    for (const auto& [key, blk] : table) EXPECT_EQ(in_list[key.bits], 1);
    for (const auto& [bits, n] : in_list) EXPECT_EQ(n, 1);
    ASSERT_GE(table.listed().size(), listed_before.size());
    EXPECT_TRUE(std::equal(listed_before.begin(), listed_before.end(), table.listed().begin())) << "the list reordered";
    for (const auto& [chunk, keys] : before) {
        const std::vector<EditKey>& chain = now.at(chunk);
        ASSERT_GE(chain.size(), keys.size());
        EXPECT_TRUE(std::equal(keys.begin(), keys.end(), chain.begin())) << "a chunk's chain reordered";
    }
    table.clear();
    EXPECT_TRUE(table.chunks().empty());
    EXPECT_TRUE(table.listed().empty());
}
