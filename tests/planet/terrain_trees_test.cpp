/*
 * Covers tree growth from the choice of species to finished chunks. tree_species picks a log by
 * position and biome name, grow_species builds a trunk and crown of that log into a chunk's bytes,
 * and leaf_disc lays one layer of leaves. The growing functions draw from a random generator
 * passed in, so a fixed seed repeats the same tree. The last two tests look for trunks and leaves
 * in fully generated chunks.
 */
#include "planet/terrain_trees.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "terrain_fixture.h"

namespace {

// The ground layer of the hand-made chunk; a trunk's first block is at 61.
constexpr int FLAT = 60;

// Grass at layer 60 over dirt, air above.
std::vector<uint8_t> flat_chunk() {
    std::vector<uint8_t> d(size_t(Geom::CHUNK_CELLS), uint8_t(Vox::AIR));
    // The 256 columns are runs of 128 cells each, so c * 128 + y is layer y of column c.
    for (int c = 0; c < 256; ++c) {
        for (int y = 0; y < FLAT; ++y) d[size_t(c * 128 + y)] = uint8_t(y == 0 ? Vox::BEDROCK : Vox::DIRT);
        d[size_t(c * 128 + FLAT)] = uint8_t(Vox::GRASS);
    }
    return d;
}

}  // namespace

TEST(TerrainTrees, pick_weighted) {
    // The weights add up to 12, with running sums 3, 7, 9 and 12. The shares therefore end at
    // 0.25, 0.5833, 0.75 and 1, and a roll exactly on 0.25 still belongs to the first entry. A
    // roll past 1 falls to the last.
    const WeightedId forest[] = {{Vox::LOG, 3}, {Vox::BIRCH_LOG, 4}, {Vox::ASPEN_LOG, 2}, {Vox::SPRUCE_LOG, 3}};
    struct Case { double roll; BlockId want; };
    const Case cases[] = {{0.0, Vox::LOG},          {0.25, Vox::LOG},        {0.2501, Vox::BIRCH_LOG},
                          {0.5833, Vox::BIRCH_LOG}, {0.59, Vox::ASPEN_LOG},  {0.76, Vox::SPRUCE_LOG},
                          {1.0, Vox::SPRUCE_LOG},   {1.5, Vox::SPRUCE_LOG}};
    for (const Case& c : cases) EXPECT_EQ(TerrainTrees::pick_weighted(forest, c.roll), c.want) << c.roll;
}

TEST(TerrainTrees, species_by_biome_and_grove) {
    const auto t = make_terrain(0);
    std::map<std::string, std::set<BlockId>> seen;
    for (const char* biome : {"лес", "тундра", "тропики", "равнина", "болото", "пустыня"})
        for (int gi = 0; gi < 480; gi += 3)
            for (int gj = 0; gj < 96; gj += 5) seen[biome].insert(t->tree_species(4, gi, gj, biome));
    // Comparing whole sets shows both that no foreign species appears and that none of the
    // expected ones is missing.
    EXPECT_EQ(seen["лес"], (std::set<BlockId>{Vox::LOG, Vox::BIRCH_LOG, Vox::ASPEN_LOG, Vox::SPRUCE_LOG}));
    EXPECT_EQ(seen["тундра"], (std::set<BlockId>{Vox::SPRUCE_LOG, Vox::BIRCH_LOG}));
    EXPECT_EQ(seen["тропики"], (std::set<BlockId>{Vox::LOG}));
    EXPECT_EQ(seen["пустыня"], (std::set<BlockId>{Vox::LOG}));
    EXPECT_EQ(seen["равнина"], (std::set<BlockId>{Vox::LOG, Vox::BIRCH_LOG, Vox::ASPEN_LOG}));
    EXPECT_EQ(seen["болото"], (std::set<BlockId>{Vox::LOG, Vox::BIRCH_LOG, Vox::ASPEN_LOG}));
    // A grove has a main species: most of its trees are of it.
    std::map<BlockId, int> grove;
    // The square begins at multiples of 48 and is 48 columns wide.
    for (int gi = 96; gi < 144; ++gi)
        for (int gj = 48; gj < 96; ++gj) ++grove[t->tree_species(4, gi, gj, "лес")];
    int most = 0;
    for (const auto& [id, n] : grove) most = std::max(most, n);
    // That is more than 1497 of the 2304 positions.
    EXPECT_GT(most, 48 * 48 * 65 / 100);
}

TEST(TerrainTrees, crowns_only_fill_air_and_trunks_overwrite) {
    for (BlockId log : {Vox::BIRCH_LOG, Vox::ASPEN_LOG, Vox::SPRUCE_LOG}) {
        SCOPED_TRACE(log);
        std::vector<uint8_t> d = flat_chunk();
        d[size_t(Geom::cidx(8, 8, FLAT + 2))] = uint8_t(Vox::GLASS);   // in the trunk's way
        d[size_t(Geom::cidx(9, 8, FLAT + 6))] = uint8_t(Vox::STONE);  // in the crown's way
        engine::Rng rng(11);
        TerrainTrees::grow_species(d.data(), 8, 8, FLAT, log, rng);
        // Counts logs upward from layer 61. If the glass at 62 had survived, the count would stop
        // at 1 and miss the lower bound.
        int trunk = 0;
        while (d[size_t(Geom::cidx(8, 8, FLAT + 1 + trunk))] == log) ++trunk;
        EXPECT_GE(trunk, 5);
        EXPECT_LE(trunk, 9);
        EXPECT_EQ(d[size_t(Geom::cidx(9, 8, FLAT + 6))], Vox::STONE);
        EXPECT_EQ(d[size_t(Geom::cidx(8, 8, FLAT + trunk + 1))], Vox::leaves_of(log));  // a leaf on top
        int leaves = 0;
        for (uint8_t b : d) leaves += b == Vox::leaves_of(log);
        EXPECT_GT(leaves, 8);
        for (uint8_t b : d) ASSERT_FALSE(Vox::is_leaves(b) && b != Vox::leaves_of(log));
    }
}

TEST(TerrainTrees, no_tree_near_the_top_of_the_world) {
    std::vector<uint8_t> d(size_t(Geom::CHUNK_CELLS), uint8_t(Vox::AIR));
    const std::vector<uint8_t> before = d;
    engine::Rng rng(3);
    TerrainTrees::grow_species(d.data(), 8, 8, 118, Vox::SPRUCE_LOG, rng);  // 118 + 6 + 3 >= 128
    EXPECT_EQ(d, before);
}

TEST(TerrainTrees, crowns_are_cut_at_the_chunk_edge) {
    std::vector<uint8_t> d = flat_chunk();
    engine::Rng rng(5);
    // The centre is a corner column of the chunk, so most of the disc falls outside.
    TerrainTrees::leaf_disc(d.data(), 0, 15, FLAT + 3, 2, 0.0, Vox::LEAVES, rng);  // reaches two columns out
    int leaves = 0;
    for (uint8_t b : d) leaves += b == Vox::LEAVES;
    EXPECT_GT(leaves, 0);
    // Columns 0 to 2 by rows 13 to 15 remain, nine cells. Leaves past the edge must be dropped,
    // not wrapped into another column of the buffer.
    EXPECT_LE(leaves, 9);  // only the quarter inside the chunk
}

TEST(TerrainTrees, forests_and_tundra_grow_on_grass_and_snow) {
    // Terra's forests and plains, and its pole in the tundra.
    struct Case { int planet; int face; int ci; int cj; };
    for (const Case c : {Case{0, 4, 100, 180}, Case{0, 2, 130, 130}}) {
        const auto t = make_terrain(c.planet);
        // Keyed by the block beneath each trunk's foot, which is a trunk cell with no trunk cell
        // below it. The scan starts at layer 1 so that the cell below exists.
        std::map<int, int> ground_of_trunks;
        for (int n = 0; n < 12; ++n) {
            const GenResult r = gen(*t, ChunkKey{c.face, c.ci + n, c.cj});
            for (int lj = 0; lj < 16; ++lj)
                for (int lx = 0; lx < 16; ++lx)
                    for (int y = 1; y < 127; ++y)
                        if (Vox::is_trunk(cell(r, lx, lj, y)) && !Vox::is_trunk(cell(r, lx, lj, y - 1)))
                            ++ground_of_trunks[cell(r, lx, lj, y - 1)];
        }
        SCOPED_TRACE(c.planet);
        EXPECT_FALSE(ground_of_trunks.empty());
        for (const auto& [ground, n] : ground_of_trunks)
            EXPECT_TRUE(ground == Vox::GRASS || ground == Vox::SNOW) << Vox::name(ground) << " " << n;
        if (c.face == 2) {
            // Looking up a missing key adds it with count 0, so a pole without trees on snow fails
            // here; the loop over the map is already done.
            EXPECT_GT(ground_of_trunks[Vox::SNOW], 0);
        }
    }
}

TEST(TerrainTrees, none_on_a_treeless_planet) {
    const auto t = make_terrain(2);
    // The inner loop binds to a member of a temporary result, which keeps the whole result alive
    // until that loop ends.
    for (int n = 0; n < 6; ++n)
        for (uint8_t b : gen(*t, ChunkKey{4, 130 + n, 130}).data) ASSERT_FALSE(Vox::is_log(b) || Vox::is_leaves(b));
}
