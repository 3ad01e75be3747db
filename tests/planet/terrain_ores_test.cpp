/*
 * Runs the ore pass by itself on hand-built chunks, so a changed cell can only come from it.
 * stone_chunk lays plain ground, add_ores edits that buffer in place for a chunk key, and the
 * tests then compare it with an untouched copy or count ore ids. Terrains built from profiles with
 * different richness are run over equal keys. The last test goes through the whole generator
 * instead.
 */
#include "planet/terrain_ores.h"

#include <gtest/gtest.h>

#include "terrain_fixture.h"

namespace {

// Bedrock, stone up to layer 62 with a dirt slab on the rows lj < 4, air above.
std::vector<uint8_t> stone_chunk(BlockId body = Vox::STONE) {
    std::vector<uint8_t> d(size_t(Geom::CHUNK_CELLS), uint8_t(Vox::AIR));
    for (int lj = 0; lj < 16; ++lj)
        for (int lx = 0; lx < 16; ++lx) {
            d[size_t(Geom::cidx(lx, lj, 0))] = uint8_t(Vox::BEDROCK);
            // The dirt rows give veins something they must leave alone. With DIRT as the body the
            // chunk holds no stone at all.
            for (int y = 1; y <= 62; ++y) d[size_t(Geom::cidx(lx, lj, y))] = uint8_t(lj < 4 ? Vox::DIRT : body);
        }
    return d;
}

bool is_ore(int b) {
    return b == Vox::IRON_ORE || b == Vox::COPPER_ORE || b == Vox::GOLD_ORE || b == Vox::DIAMOND_ORE;
}

int count_ores(const std::vector<uint8_t>& d) {
    int n = 0;
    for (uint8_t b : d) n += is_ore(b);
    return n;
}

}  // namespace

TEST(TerrainOres, replace_only_stone_and_never_layer_zero) {
    const auto t = make_terrain(0);
    int golds = 0, diamonds = 0;
    for (int ci = 0; ci < 40; ++ci) {
        const ChunkKey k{1, ci, 7};
        const std::vector<uint8_t> before = stone_chunk();
        std::vector<uint8_t> d = before;
        TerrainOres::add_ores(*t, d.data(), k);
        for (int c = 0; c < Geom::CHUNK_CELLS; ++c) {
            // A column's layers lie next to each other in the buffer, so the remainder is the
            // layer: cell 3 * 128 + 20 is layer 20.
            const int y = c % Geom::LAYERS;
            if (d[size_t(c)] == before[size_t(c)]) continue;
            ASSERT_EQ(before[size_t(c)], Vox::STONE) << "y " << y;
            ASSERT_TRUE(is_ore(d[size_t(c)]));
            ASSERT_GE(y, 1);
            if (d[size_t(c)] == Vox::GOLD_ORE) {
                ++golds;
                ASSERT_LE(y, 22);  // gold lies deep
            }
            if (d[size_t(c)] == Vox::COPPER_ORE) {
                ASSERT_GE(y, 21);
            }
            if (d[size_t(c)] == Vox::DIAMOND_ORE) {
                ++diamonds;
                ASSERT_LE(y, TerrainOres::DIAMOND_TOP + 2);
            }
        }
    }
    // Without a find of each kind the depth limits above would pass unchecked.
    EXPECT_GT(golds, 0);
    EXPECT_GT(diamonds, 0);
}

TEST(TerrainOres, veins_centred_off_stone_are_skipped) {
    const auto t = make_terrain(0);
    for (int ci = 0; ci < 20; ++ci) {
        std::vector<uint8_t> d = stone_chunk(Vox::DIRT);
        TerrainOres::add_ores(*t, d.data(), ChunkKey{2, ci, 3});
        EXPECT_EQ(count_ores(d), 0);
    }
}

TEST(TerrainOres, richness_multiplies_the_attempts) {
    PlanetProfile rich = PlanetTable::profile_of(0);
    rich.ore_rich = 3;
    PlanetProfile poor = PlanetTable::profile_of(0);
    poor.ore_rich = 0;  // below 1 counts as 1
    const auto tr = make_terrain(rich);
    const auto tp = make_terrain(poor);
    const auto t1 = make_terrain(0);
    int n_rich = 0, n_poor = 0, n_one = 0;
    for (int ci = 0; ci < 30; ++ci) {
        const ChunkKey k{3, ci, 100};
        std::vector<uint8_t> a = stone_chunk(), b = stone_chunk(), c = stone_chunk();
        TerrainOres::add_ores(*tr, a.data(), k);
        TerrainOres::add_ores(*tp, b.data(), k);
        TerrainOres::add_ores(*t1, c.data(), k);
        n_rich += count_ores(a);
        n_poor += count_ores(b);
        n_one += count_ores(c);
    }
    // Equality can be exact because the profiles differ in richness alone and share seed and keys.
    EXPECT_EQ(n_poor, n_one);
    // Tripled attempts need not triple the ore cells, so the bound is only twice.
    EXPECT_GT(n_rich, 2 * n_one);
}

TEST(TerrainOres, generated_chunks_carry_ore_in_their_stone) {
    const auto t = make_terrain(5);  // three times the deposits
    int ores = 0;
    for (int ci = 0; ci < 4; ++ci) ores += count_ores(gen(*t, ChunkKey{5, 100 + ci, 50}).data);
    EXPECT_GT(ores, 4 * 100);
}
