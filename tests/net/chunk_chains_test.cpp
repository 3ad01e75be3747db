#include "net/chunk_chains.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/rng.h"
#include "net/edit_table.h"

// Through every regrowth the map answers as a standard map does: each
// chunk once, its chain as first put, absent chunks absent; the corners of
// the key range (face 0 at column 0, face 5 at the last column) included.
TEST(ChunkChains, AgreesWithAMapThroughRegrowth) {
    engine::Rng rng(4);
    ChunkChains chains;
    std::map<ChunkChains::Key, ChunkChains::Chain> want;
    const ChunkChains::Key corners[] = {EditTable::chunk_key(0, 0, 0), EditTable::chunk_key(5, 0xFFF, 0xFFF)};
    for (uint32_t n = 0; n < 20000; ++n) {
        const ChunkChains::Key k = n < 2 ? corners[n]
                                         : EditTable::chunk_key(int(rng.randi_range(0, 5)), int(rng.randi_range(0, 271)),
                                                                int(rng.randi_range(0, 271)));
        const auto [chain, fresh] = chains.try_emplace(k, {n, n});
        const auto [it, fresh_want] = want.try_emplace(k, ChunkChains::Chain{n, n});
        ASSERT_EQ(fresh, fresh_want);
        EXPECT_EQ(chain->first, it->second.first);
        if (!fresh) chain->last = it->second.last = n;  // a later key of the chunk, as the journal writes it
    }
    EXPECT_EQ(chains.size(), want.size());
    size_t seen = 0;
    chains.for_each([&](ChunkChains::Key k, const ChunkChains::Chain& c) {
        ++seen;
        ASSERT_TRUE(want.count(k));
        EXPECT_EQ(c.first, want.at(k).first);
        EXPECT_EQ(c.last, want.at(k).last);
    });
    EXPECT_EQ(seen, want.size());
    for (int n = 0; n < 2000; ++n) {
        const ChunkChains::Key k = EditTable::chunk_key(int(rng.randi_range(0, 5)), int(rng.randi_range(0, 271)),
                                                        int(rng.randi_range(0, 271)));
        EXPECT_EQ(chains.find(k) != nullptr, want.count(k) == 1);
    }
    chains.clear();
    EXPECT_EQ(chains.size(), 0u);
    EXPECT_EQ(chains.find(corners[0]), nullptr);
}
