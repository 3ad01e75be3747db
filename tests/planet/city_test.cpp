#include "planet/city.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/geometric.hpp>

#include "terrain_fixture.h"

namespace {

// Chunks that cover the whole city square of a terrain.
std::vector<ChunkKey> city_chunks(const Terrain& t) {
    const GeomLocation c = Geom::locate(t.city_site().dir);
    std::vector<ChunkKey> out;
    for (int ci = int(c.i - 50) / 16; ci <= int(c.i + 50) / 16; ++ci)
        for (int cj = int(c.j - 50) / 16; cj <= int(c.j + 50) / 16; ++cj) out.push_back({c.face, ci, cj});
    return out;
}

}  // namespace

TEST(City, site_lies_east_of_the_spawn_above_the_sea) {
    auto t = make_terrain(0);
    const CitySite& s = t->city_site();
    ASSERT_TRUE(s.present);
    const glm::dvec3 spawn = t->default_spawn_position();
    const glm::dvec3 want = glm::normalize(spawn + glm::dvec3(200.0, 20.0, 0.0));  // east +x, north +y on face 4
    EXPECT_NEAR(glm::length(s.dir - want), 0.0, 1e-12);
    EXPECT_GE(s.layer, t->profile().water + 4);
    EXPECT_NEAR(glm::dot(s.east, s.dir), 0.0, 1e-12);
    EXPECT_NEAR(glm::dot(s.north, s.dir), 0.0, 1e-12);
    EXPECT_NEAR(glm::length(s.centre), Geom::layer_radius(s.layer) + 1.0, 1e-9);
    EXPECT_EQ(t->city_local(s.dir), (CityLocal{0, 0}));

    // The far side of the planet projects onto the centre too; it is no city.
    EXPECT_FALSE(t->city_local(-s.dir).has_value());
    EXPECT_FALSE(make_terrain(3)->city_site().present);
    EXPECT_FALSE(make_terrain(3)->city_local(s.dir).has_value());
}

TEST(City, every_column_is_levelled_paved_and_stamped) {
    auto t = make_terrain(0);
    const City& city = t->city();
    int columns = 0;
    for (const ChunkKey& k : city_chunks(*t)) {
        const GenResult r = gen(*t, k);
        for (int lj = 0; lj < 16; ++lj)
            for (int lx = 0; lx < 16; ++lx) {
                const glm::dvec3 dir = Geom::direction(k.face, k.ci * 16 + lx + 0.5, k.cj * 16 + lj + 0.5);
                const std::optional<CityLocal> cl = t->city_local(dir);
                if (!cl) continue;
                ++columns;
                const int natural = t->height(t->noise(0), dir);
                const int g = city.platform(*cl, natural);
                if (std::max(std::abs(cl->x), std::abs(cl->z)) <= 34) {
                    ASSERT_EQ(g, city.site().layer);
                }
                // Paved everywhere; ore veins reach into the paving stone as into any stone.
                const int paving = cell(r, lx, lj, g);
                ASSERT_TRUE(paving == Vox::STONE || paving == Vox::COPPER_ORE || paving == Vox::IRON_ORE) << paving;
                for (int y = 1; y < g; ++y) ASSERT_NE(cell(r, lx, lj, y), Vox::AIR) << "no caves in the city";
                for (int y = g - 3; y < g; ++y) ASSERT_EQ(cell(r, lx, lj, y), Vox::DIRT) << "under the paving";
                if (std::abs(cl->x) > 40 || std::abs(cl->z) > 40) continue;  // trees nearby may drop leaves
                for (int above = 1; above < City::STAMP_LAYERS; ++above) {
                    const BlockId b = city.block_at(*cl, above);
                    ASSERT_EQ(cell(r, lx, lj, g + above), b < 0 ? Vox::AIR : b)
                        << "x " << cl->x << " z " << cl->z << " above " << above;
                }
            }
    }
    EXPECT_GT(columns, 80 * 80);  // 93 m a side, columns a little over 1 m here
}

TEST(City, platform_blends_into_the_natural_ground) {
    auto t = make_terrain(0);
    const City& city = t->city();
    const int layer = city.site().layer;
    EXPECT_EQ(city.platform({34, -10}, layer + 12), layer);
    EXPECT_EQ(city.platform({46, 0}, layer + 12), layer + 12);     // outermost ring: natural
    EXPECT_EQ(city.platform({-40, 3}, layer + 12), layer + 6);     // half way
    EXPECT_EQ(city.platform({0, 46}, 10), t->profile().water + 1);  // never below the sea
}

TEST(City, buildings) {
    auto t = make_terrain(0);
    const City& city = t->city();
    int doors = 0, glass = 0, tallest = 0;
    for (int gx = -2; gx <= 2; ++gx)
        for (int gz = -2; gz <= 2; ++gz) {
            if (gx == 0 && gz == 0) continue;
            const CityBuilding b = city.building(gx, gz);
            ASSERT_GE(b.w, 9);
            ASSERT_LE(b.w, 14);
            ASSERT_GE(b.d, 7);
            ASSERT_LE(b.d, 12);
            ASSERT_GE(b.storeys, 3);
            ASSERT_LE(b.storeys, 6);
            const int x0 = 21 * gx - 8 + b.start_x, z0 = 21 * gz - 8 + b.start_z;
            // The doorway: three layers in the wall at bz = d - 1.
            for (int y = 0; y < 3; ++y) EXPECT_EQ(city.block_at({x0 + b.w / 2, z0 + b.d - 1}, y + 1), -1);
            ++doors;
            // Hollow inside, floor paved.
            EXPECT_EQ(city.block_at({x0 + 2, z0 + 2}, 0), Vox::STONE);
            EXPECT_EQ(city.block_at({x0 + 2, z0 + 2}, 4), -1);
            // A wall whose rim coordinate is odd has glass on every middle storey layer.
            if ((b.w - 1) % 2 == 1)
                for (int bz = 0; bz < b.d; ++bz) {
                    const BlockId v = city.block_at({x0 + b.w - 1, z0 + bz}, 2);
                    EXPECT_TRUE(v == Vox::GLASS || v == -1) << v;
                    glass += v == Vox::GLASS;
                }
            for (int above = 0; above < City::STAMP_LAYERS; ++above)
                if (city.block_at({x0, z0}, above) >= 0 || city.block_at({x0 + 1, z0}, above) >= 0)
                    tallest = std::max(tallest, above);
        }
    EXPECT_EQ(doors, 24);
    EXPECT_GT(glass, 0);
    EXPECT_LE(tallest, 20);  // six storeys and the parapet
    // Streets and the plaza: paved, nothing above.
    EXPECT_EQ(city.block_at({10, 0}, 0), Vox::STONE);
    EXPECT_EQ(city.block_at({10, 0}, 1), -1);
    EXPECT_EQ(city.block_at({0, 0}, 5), -1);
}
