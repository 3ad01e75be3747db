/*
 * Dresses small hand-built chunks with plants and checks which kinds appear, where and how
 * densely. Each test fills layers of a FixtureChunk, passes its bytes and max_y to Flora::dress
 * with a chunk key, and counts the instances that come back. The key and the seed drive the
 * scatter, so the same chunk bytes under many keys give many independent samples. The profile
 * decides between the grass, water and desert sets, and an optional site keeps desert plants out
 * of its area. The last test covers the register that answers whether a point touches a thorn.
 */
#include "planet/flora.h"

#include <cmath>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "planet/fake_derelict_area.h"
#include "planet/geom.h"
#include "planet/thorn_register.h"
#include "planet/vox.h"
#include "planet_fixture_chunks.h"

namespace {

PlanetProfile terra() { return PlanetProfile{}; }

PlanetProfile desert() {
    PlanetProfile p;
    p.name = "Арида";
    p.surface = Vox::SAND;
    p.has_water = false;
    p.cave_lakes = true;
    return p;
}

// Stone to 59, then `top` blocks at 60 up to the given layers.
FixtureChunk ground(int top_block, int top_layer = 60) {
    FixtureChunk c;
    c.fill(0, 59, Vox::STONE);
    c.fill(60, top_layer, top_block);
    return c;
}

}  // namespace

TEST(Flora, GrassGrowsOnlyOnAGrassTopWithAirAbove) {
    const Flora flora(terra(), 1337);
    struct Case {
        const char* name;
        std::function<void(FixtureChunk&)> build;
        bool grass;
    };
    // The base chunk is grass at 60 with air above. Leaves at 66 forbid grass although layers 61
    // to 65 are still air, while a stone at 127, the last layer, does not.
    const Case cases[] = {
        {"grass top", [](FixtureChunk&) {}, true},
        {"under a tree crown", [](FixtureChunk& c) { c.fill(66, 68, Vox::LEAVES); }, false},
        {"dirt top", [](FixtureChunk& c) { c.fill(60, 60, Vox::DIRT); }, false},
        {"sand top", [](FixtureChunk& c) { c.fill(60, 60, Vox::SAND); }, false},
        {"snow on the grass", [](FixtureChunk& c) { c.fill(61, 61, Vox::SNOW); }, false},
        {"blocks up to the last layer", [](FixtureChunk& c) { c.fill(127, 127, Vox::STONE); }, true},
    };
    for (const Case& c : cases) {
        FixtureChunk chunk = ground(Vox::GRASS);
        c.build(chunk);
        const FloraScatter s = flora.dress(ChunkKey{4, 100, 100}, chunk.data.data(), chunk.max_y);
        // Grass comes in two kinds, and the choice between them is not tested here, so both are
        // added up.
        const size_t tufts = s.grass[0].size() + s.grass[1].size();
        EXPECT_EQ(tufts > 0, c.grass) << c.name;
        EXPECT_EQ(s.water[0].size() + s.desert[0].size(), 0u) << c.name;
    }
    // On a desert-flora planet no column gets grass, even a grass top.
    const Flora arida(desert(), 1337);
    FixtureChunk chunk = ground(Vox::GRASS);
    const FloraScatter s = arida.dress(ChunkKey{4, 100, 100}, chunk.data.data(), chunk.max_y);
    EXPECT_EQ(s.grass[0].size() + s.grass[1].size(), 0u);
}

TEST(Flora, GrassDensityFollowsThePatchNoise) {
    // Over many columns: a quarter get a tuft where |p| is near 0, about four
    // in five where it is near 1.
    const Flora flora(terra(), 1337);
    const FixtureChunk chunk = ground(Vox::GRASS);
    struct Bucket {
        double lo, hi, expect;
        int cols = 0, tufts = 0;
    };
    // A column's chance of a tuft is 0.25 + 0.55 × |p|. The first bucket uses its middle, |p| =
    // 0.02, giving 0.261; the second is too wide for that, so its expectation is averaged from the
    // columns met.
    Bucket buckets[] = {{0.0, 0.04, 0.25 + 0.55 * 0.02}, {0.72, 2.0, 0.0}};
    double high_sum = 0.0;
    for (int cj = 0; cj < 60; ++cj)
        for (int ci = 0; ci < 60; ++ci) {
            // Steps of two chunks spread the 60 × 60 samples over a wider stretch of the noise:
            // 3600 chunks of 256 columns give about 920,000 columns to share between the buckets.
            const ChunkKey k{4, 60 + ci * 2, 60 + cj * 2};
            const FloraScatter s = flora.dress(k, chunk.data.data(), chunk.max_y);
            std::vector<uint8_t> has(256, 0);
            for (const auto& kind : s.grass)
                for (const FloraInstance& t : kind) {
                    // A tuft stands on the top face of its block, right on the border of two
                    // layers. Half a metre toward the planet's centre puts the point inside the
                    // grass block, so rounding cannot matter; the low four bits of i and j are
                    // then the column within the chunk.
                    const BlockCell b = Geom::block_at(t.origin - glm::normalize(t.origin) * 0.5);
                    has[size_t((b.i & 15) + (b.j & 15) * 16)] = 1;
                }
            for (int lj = 0; lj < 16; ++lj)
                for (int li = 0; li < 16; ++li) {
                    // Taken at the column's centre, hence the 0.5. Another sampling point would
                    // put columns near a bucket's limits in the wrong bucket.
                    const double p = std::abs(flora.patch_noise(Geom::direction(4, k.ci * 16 + li + 0.5, k.cj * 16 + lj + 0.5)));
                    for (Bucket& b : buckets)
                        if (p >= b.lo && p < b.hi) {
                            ++b.cols;
                            b.tufts += has[size_t(li + lj * 16)];
                            // The chance stops growing at |p| = 1, where it is 0.25 + 0.55 = 0.8.
                            if (&b == &buckets[1]) high_sum += 0.25 + 0.55 * std::min(p, 1.0);
                        }
                }
        }
    buckets[1].expect = high_sum / std::max(buckets[1].cols, 1);
    for (const Bucket& b : buckets) {
        // With 10000 independent draws the standard error of a share is at most 0.005, so the
        // tolerance of 0.02 below is four of them. Fewer columns would make that check chancy.
        ASSERT_GT(b.cols, 10000) << b.lo;
        EXPECT_NEAR(double(b.tufts) / b.cols, b.expect, 0.02) << b.lo;
    }
    EXPECT_NEAR(buckets[0].expect, 0.25, 0.02);
    // The bucket starts at 0.25 + 0.55 × 0.72 = 0.646, so passing 0.66 needs a mean |p| above
    // about 0.745: the samples must reach well into the bucket.
    EXPECT_GT(buckets[1].expect, 0.66);
}

TEST(Flora, WaterPlantsByDepth) {
    const Flora flora(terra(), 1337);
    struct Case {
        int depth;
        bool over_air;
        bool reeds, lilies, algae;
    };
    // Reeds stand in water 1 or 2 deep, lilies float on 2 to 4, algae grow in 2 to 6. The last
    // case has the right depth but air under the water instead of a bed, and grows nothing.
    const Case cases[] = {
        {1, false, true, false, false}, {2, false, true, true, true},  {3, false, false, true, true},
        {4, false, false, true, true},  {5, false, false, false, true}, {6, false, false, false, true},
        {7, false, false, false, false}, {2, true, false, false, false},
    };
    for (const Case& c : cases) {
        FixtureChunk chunk;
        chunk.fill(0, 40, Vox::STONE);
        if (c.over_air) chunk.fill(41, 59 - c.depth, Vox::AIR);
        else chunk.fill(41, 59 - c.depth, Vox::SAND);
        // The water's top layer stays at 59 and the bed moves: depth 2 fills 58 and 59 over sand
        // that ends at 57.
        chunk.fill(60 - c.depth, 59, Vox::WATER);
        size_t n[4] = {0, 0, 0, 0};
        for (int k = 0; k < 40; ++k) {
            const FloraScatter s = flora.dress(ChunkKey{4, 50 + k * 3, 90}, chunk.data.data(), chunk.max_y);
            for (int kind = 0; kind < 4; ++kind) n[kind] += s.water[size_t(kind)].size();
            EXPECT_EQ(s.grass[0].size() + s.grass[1].size(), 0u);
        }
        EXPECT_EQ(n[Flora::WP_REEDS] > 0, c.reeds) << c.depth;
        EXPECT_EQ(n[Flora::WP_LILY] + n[Flora::WP_LILY_FLOWER] > 0, c.lilies) << c.depth;
        EXPECT_EQ(n[Flora::WP_ALGAE] > 0, c.algae) << c.depth;
    }
    // Planets without seas or off the list grow none.
    PlanetProfile dry = terra();
    dry.has_water = false;
    EXPECT_EQ(Flora::water_plant_density(dry), 0.0);
    PlanetProfile other = terra();
    other.name = "Петра";
    EXPECT_EQ(Flora::water_plant_density(other), 0.0);
    other.name = "Сильва";
    EXPECT_EQ(Flora::water_plant_density(other), 1.5);
}

TEST(Flora, EveryCactusHasAColliderAndAThornAndTheSiteHasNone) {
    const Flora flora(desert(), 1337);
    FixtureChunk chunk = ground(Vox::SAND);
    size_t cacti = 0, bushes = 0;
    for (int k = 0; k < 80; ++k) {
        const FloraScatter s = flora.dress(ChunkKey{4, 40 + k, 120}, chunk.data.data(), chunk.max_y);
        // A cactus is drawn as two instances but has one collider box, and a thorn bush is two
        // instances as well. Halving them gives the plant counts, and each plant adds one thorn
        // position with one radius at the same index.
        ASSERT_EQ(s.desert[Flora::AF_CACTUS].size(), 2 * s.cactus_boxes.size());
        ASSERT_EQ(s.thorn_positions.size(), s.cactus_boxes.size() + s.desert[Flora::AF_THORN].size() / 2);
        ASSERT_EQ(s.thorn_positions.size(), s.thorn_radii.size());
        for (const FloraBox& b : s.cactus_boxes) {
            EXPECT_NEAR(b.half_extents.x, 0.25, 1e-12);
            // Layer 60 is the sand, and its top face lies at layer_radius(61) = 2997, so the box's
            // centre must be above the ground.
            EXPECT_GT(glm::length(b.centre), Geom::layer_radius(61));
        }
        cacti += s.cactus_boxes.size();
        bushes += s.desert[Flora::AF_THORN].size() / 2;
    }
    // Without these two checks the loop would pass on scatters that hold no plants at all.
    EXPECT_GT(cacti, 0u);
    EXPECT_GT(bushes, 0u);
    // Inside the derelict site's area no cactus, bush or flytrap.
    const FakeDerelictArea site;  // every column
    const Flora inside(desert(), 1337, &site);
    for (int k = 0; k < 80; ++k) {
        const ChunkKey key{4, 40 + k, 120};
        const FloraScatter s = inside.dress(key, chunk.data.data(), chunk.max_y);
        EXPECT_EQ(s.thorn_positions.size() + s.cactus_boxes.size(), 0u);
        EXPECT_FALSE(inside.arida_life(key, chunk.data.data(), chunk.max_y).flytrap.has_value());
    }
}

TEST(Flora, HallFloorsGetMossAndGlowingAlgae) {
    const Flora flora(desert(), 1337);
    FixtureChunk chunk = ground(Vox::SAND, 70);
    chunk.fill(31, 40, Vox::AIR);  // a hall under the dunes, its floor at 30
    // The lake is a copy with water in 29 and 30, so its bed is at 28 and its surface meets the
    // hall's air at 31. The dry chunk keeps its stone floor for the moss.
    FixtureChunk lake = chunk;
    lake.fill(29, 30, Vox::WATER);
    size_t moss = 0, algae = 0;
    for (int k = 0; k < 20; ++k) {
        moss += flora.dress(ChunkKey{4, 40 + k, 120}, chunk.data.data(), chunk.max_y).desert[Flora::AF_MOSS].size();
        const FloraScatter s = flora.dress(ChunkKey{4, 40 + k, 120}, lake.data.data(), lake.max_y);
        algae += s.desert[Flora::AF_ALGAE].size();
        EXPECT_EQ(s.desert[Flora::AF_MOSS].size(), 0u) << "the water column is done";
    }
    EXPECT_GT(moss, 0u);
    EXPECT_GT(algae, 0u);
}

TEST(Flora, TheSameColumnsGetTheSamePlants) {
    const Flora a(terra(), 99), b(terra(), 99);
    const FixtureChunk chunk = ground(Vox::GRASS);
    const FloraScatter s = a.dress(ChunkKey{2, 7, 9}, chunk.data.data(), chunk.max_y);
    const FloraScatter t = b.dress(ChunkKey{2, 7, 9}, chunk.data.data(), chunk.max_y);
    // An assertion that stops the test, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(s.grass[1].size(), t.grass[1].size());
    for (size_t n = 0; n < s.grass[1].size(); ++n) EXPECT_EQ(s.grass[1][n].origin, t.grass[1][n].origin);
}

TEST(ThornRegister, SetReplaceRemoveAndTheStrictRadius) {
    ThornRegister thorns;
    const glm::dvec3 at(0.0, 0.0, 3000.0);
    thorns.set_thorns(ChunkKey{4, 1, 1}, {at}, {0.75});
    EXPECT_EQ(thorns.thorn_at(at + glm::dvec3(0.7, 0.0, 0.0)), at);
    // The zero vector stands for no thorn. 0.75 is exact in binary, so this point lies on the
    // radius itself and shows that the comparison is strict.
    EXPECT_EQ(thorns.thorn_at(at + glm::dvec3(0.75, 0.0, 0.0)), glm::dvec3(0.0)) << "on the radius: nothing";
    thorns.set_thorns(ChunkKey{4, 1, 1}, {at + glm::dvec3(5.0, 0.0, 0.0)}, {0.6});
    EXPECT_EQ(thorns.thorn_at(at), glm::dvec3(0.0));
    EXPECT_EQ(thorns.thorn_count(), 1u);
    // Setting empty lists removes the chunk's record, not just its thorns, so chunk_count falls to
    // 0.
    thorns.set_thorns(ChunkKey{4, 1, 1}, {}, {});
    EXPECT_EQ(thorns.chunk_count(), 0u);
    // Two positions but one radius: only the position that has a radius becomes a thorn.
    thorns.set_thorns(ChunkKey{4, 2, 1}, {at, at}, {0.5});
    EXPECT_EQ(thorns.thorn_count(), 1u);
}
