// The stamps that other layouts put into generated ground: a stand-in town
// and a stand-in derelict site show that levelling, cells, caves, seas and
// trees follow the rules of each.
#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/geometric.hpp>

#include "creatures/derelict_site.h"
#include "planet/fake_derelict_area.h"
#include "planet/ground_stamp.h"
#include "terrain_fixture.h"

namespace {

constexpr int GROUND = 50;  // below Terra's sea at 58

// A 31 x 31 layout at the face's centre with a 5-column margin.
class FakeTown final : public GroundStamp {
public:
    int face() const override { return 4; }
    int layers() const override { return 3; }
    glm::ivec2 local_of(int f, int i, int j) const override {
        const int x = i - 2176, z = j - 2176;
        return f == 4 && std::abs(x) <= 20 && std::abs(z) <= 20 ? glm::ivec2(x, z) : OUT;
    }
    bool inside(int x, int z) const override { return std::abs(x) <= 15 && std::abs(z) <= 15; }
    int height_at(int, int, int) const override { return GROUND; }
    // The ground is paved, except a kept row (x = 5) and a cleared row (x = -5).
    BlockId cell(int x, int z, int a) const override {
        if (a == 0) return x == 5 ? -1 : x == -5 ? Vox::AIR : Vox::STONE_BRICK;
        if (a == 1) return x == 0 ? Vox::AIR : -1;
        return x == z ? Vox::GLASS : -1;
    }
};

FakeDerelictArea wreck_at_centre() {
    FakeDerelictArea w;
    w.centre = Geom::direction(4, 2176.0, 2176.0);
    w.ground = GROUND;
    return w;
}

struct Columns {
    int inside = 0, margin = 0;
};

}  // namespace

TEST(TerrainStamps, town_levels_stamps_and_keeps_the_sea_out) {
    for (bool as_tutorial : {false, true}) {
        SCOPED_TRACE(as_tutorial ? "training ground" : "spawn town");
        auto t = make_terrain(0);
        FakeTown town;
        if (as_tutorial) t->set_tutorial(&town);
        else t->set_town(&town);
        Columns seen;
        for (int ci = 134; ci <= 137; ++ci)
            for (int cj = 134; cj <= 137; ++cj) {
                const GenResult r = gen(*t, ChunkKey{4, ci, cj});
                for (int lj = 0; lj < 16; ++lj)
                    for (int lx = 0; lx < 16; ++lx) {
                        const glm::ivec2 l = town.local_of(4, ci * 16 + lx, cj * 16 + lj);
                        if (l == GroundStamp::OUT) continue;
                        for (int y = 1; y < GROUND; ++y) ASSERT_NE(cell(r, lx, lj, y), Vox::AIR) << "no caves in town";
                        // Above the ground stays air, though it lies below the sea.
                        for (int y = GROUND + 3; y <= 70; ++y) ASSERT_EQ(cell(r, lx, lj, y), Vox::AIR);
                        if (town.inside(l.x, l.y)) {
                            ++seen.inside;
                            const glm::dvec3 dir = Geom::direction(4, ci * 16 + lx + 0.5, cj * 16 + lj + 0.5);
                            const BlockId ground = l.x == 5    ? t->biome_at(t->noise(0), dir, GROUND).surface
                                                   : l.x == -5 ? Vox::AIR
                                                               : Vox::STONE_BRICK;
                            ASSERT_EQ(cell(r, lx, lj, GROUND), ground);
                            ASSERT_EQ(cell(r, lx, lj, GROUND + 1), Vox::AIR);  // -1 kept air, air cleared
                            ASSERT_EQ(cell(r, lx, lj, GROUND + 2), l.x == l.y ? Vox::GLASS : Vox::AIR);
                        } else {
                            ++seen.margin;
                            // The margin is levelled but not stamped, and is no beach.
                            const glm::dvec3 dir = Geom::direction(4, ci * 16 + lx + 0.5, cj * 16 + lj + 0.5);
                            const Biome b = t->biome_at(t->noise(0), dir, GROUND);
                            ASSERT_EQ(cell(r, lx, lj, GROUND + 1), Vox::AIR);
                            ASSERT_EQ(cell(r, lx, lj, GROUND), b.surface);
                            ASSERT_EQ(cell(r, lx, lj, GROUND - 1), b.sub);
                        }
                    }
            }
        EXPECT_EQ(seen.inside, 31 * 31);
        EXPECT_EQ(seen.margin, 41 * 41 - 31 * 31);
        EXPECT_TRUE(t->column_reserved(4, 2176, 2176, Geom::direction(4, 2176.5, 2176.5)));
        // Another face is untouched.
        auto plain = make_terrain(0);
        EXPECT_EQ(gen(*t, ChunkKey{0, 135, 135}).data, gen(*plain, ChunkKey{0, 135, 135}).data);
    }
}

TEST(TerrainStamps, derelict_site_levels_without_caves_but_floods) {
    auto t = make_terrain(0);
    const FakeDerelictArea wreck = wreck_at_centre();
    t->set_derelict(&wreck);
    int columns = 0;
    for (int ci = 134; ci <= 137; ++ci)
        for (int cj = 134; cj <= 137; ++cj) {
            const GenResult r = gen(*t, ChunkKey{4, ci, cj});
            for (int lj = 0; lj < 16; ++lj)
                for (int lx = 0; lx < 16; ++lx) {
                    const glm::dvec3 dir = Geom::direction(4, ci * 16 + lx + 0.5, cj * 16 + lj + 0.5);
                    if (!wreck.local(dir)) continue;
                    ++columns;
                    for (int y = 1; y <= GROUND; ++y) ASSERT_NE(cell(r, lx, lj, y), Vox::AIR);
                    // Not a town: the sea stands over a wreck below it.
                    for (int y = GROUND + 1; y <= t->profile().water; ++y) ASSERT_EQ(cell(r, lx, lj, y), Vox::WATER);
                    ASSERT_EQ(cell(r, lx, lj, GROUND), Vox::SAND);  // and its ground is a beach
                }
        }
    EXPECT_GT(columns, 30 * 30);
}

// The spawn town and the training ground are drawn now (their own tests show
// where they stand); the derelict site of a planet without one stays empty.
TEST(TerrainStamps, placeholders_stand_nowhere) {
    const DerelictSite site = DerelictSite::compute(PlanetTable::profile_of(2));
    EXPECT_TRUE(site.empty());
    EXPECT_FALSE(site.local(Geom::direction(4, 2176.5, 2176.5)).has_value());

    // Generation with the placeholder set equals generation without it.
    auto with = make_terrain(0);
    with->set_derelict(&site);
    auto without = make_terrain(0);
    EXPECT_EQ(gen(*with, ChunkKey{4, 136, 136}).data, gen(*without, ChunkKey{4, 136, 136}).data);
}
