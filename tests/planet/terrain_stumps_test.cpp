/*
 * Checks where stumps and fallen logs may stand and how a log is laid. stump_spots derives the
 * spots from the chunk key alone, and add_stumps writes them into a chunk's bytes, so a test can
 * ask for a spot first and then look for its blocks in the generated chunk.
 */
#include "planet/terrain_stumps.h"

#include <gtest/gtest.h>

#include "terrain_fixture.h"

TEST(TerrainStumps, spots_are_rare_and_keep_off_the_edge) {
    const auto t = make_terrain(0);
    int chunks_with = 0, fallen = 0;
    for (int ci = 0; ci < 400; ++ci) {
        // Walks a face row by row, 272 chunks to a row: ci 300 becomes chunk 28 of row 11.
        const std::vector<StumpSpot> s = t->stump_spots(4, ci % 272, ci / 272 + 10);
        ASSERT_LE(s.size(), 1u);
        EXPECT_EQ(s, t->stump_spots(4, ci % 272, ci / 272 + 10));
        if (s.empty()) continue;
        ++chunks_with;
        fallen += s[0].fallen;
        EXPECT_GE(s[0].lx, 3);
        // A log of length 4 starting at 12 covers columns 12 to 15, so it still ends inside the
        // chunk.
        EXPECT_LE(s[0].lx, 12);
        EXPECT_GE(s[0].lj, 3);
        EXPECT_LE(s[0].lj, 12);
        EXPECT_TRUE(s[0].length == 3 || s[0].length == 4);
        EXPECT_TRUE(s[0].tall == 1 || s[0].tall == 2);
    }
    EXPECT_GT(chunks_with, 400 * 35 / 100);
    EXPECT_LT(chunks_with, 400 * 55 / 100);
    EXPECT_GT(fallen, 0);
    // Planets without trees or without biomes have none.
    EXPECT_TRUE(make_terrain(2)->stump_spots(4, 1, 1).empty());
    PlanetProfile plain = PlanetTable::profile_of(3);
    plain.biomes = false;
    for (int ci = 0; ci < 20; ++ci) EXPECT_TRUE(make_terrain(plain)->stump_spots(4, ci, 1).empty());
}

TEST(TerrainStumps, fallen_log_stops_at_ground_that_is_not_grass) {
    // Find generated fallen logs in Terra's woods and lay them again over a changed floor.
    const auto t = make_terrain(0);
    int checked = 0;
    for (int n = 0; n < 300 && checked < 3; ++n) {
        const ChunkKey k{4, 100 + n % 100, 180 + n / 100};
        const std::vector<StumpSpot> spots = t->stump_spots(k.face, k.ci, k.cj);
        if (spots.empty() || !spots[0].fallen) continue;
        const StumpSpot& s = spots[0];
        GenResult r = gen(*t, k);
        const int h = t->height(t->noise(0), Geom::direction(k.face, k.ci * 16 + s.lx + 0.5, k.cj * 16 + s.lj + 0.5));
        const int first = cell(r, s.lx, s.lj, h + 1);
        // Axis 0 means the cell holds no lying log.
        if (Vox::log_axis(first) == 0) continue;  // nothing was laid here
        EXPECT_EQ(Vox::log_axis(first), s.along_i ? 1 : 2);
        // Take the log away, make the second column sand, lay it again.
        for (int k2 = 0; k2 < s.length; ++k2) {
            const int x = s.along_i ? s.lx + k2 : s.lx, z = s.along_i ? s.lj : s.lj + k2;
            if (Vox::log_axis(cell(r, x, z, h + 1)) != 0) r.data[size_t(Geom::cidx(x, z, h + 1))] = Vox::AIR;
        }
        const int x1 = s.along_i ? s.lx + 1 : s.lx, z1 = s.along_i ? s.lj : s.lj + 1;
        r.data[size_t(Geom::cidx(x1, z1, h))] = Vox::SAND;
        // The same key yields the same spot, so the log is laid again from the same column.
        TerrainStumps::add_stumps(*t, t->noise(1), r.data.data(), k);
        EXPECT_EQ(cell(r, s.lx, s.lj, h + 1), first);
        EXPECT_EQ(cell(r, x1, z1, h + 1), Vox::AIR);
        const int x2 = s.along_i ? s.lx + 2 : s.lx, z2 = s.along_i ? s.lj : s.lj + 2;
        // The log ends at the sand and does not resume behind it, whatever the ground there.
        EXPECT_EQ(Vox::log_axis(cell(r, x2, z2, h + 1)), 0);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
