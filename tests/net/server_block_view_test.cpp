#include "net/server_block_view.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/derelict_site.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "structures/spawn_town.h"

namespace {

constexpr int64_t SEED = 1337;

int town_planet() {
    for (int p = 0; p < ServerBlockView::PLANETS; ++p)
        if (PlanetTable::profile_of(p).seed == SpawnTown::TERRA_SEED) return p;
    return -1;
}

// The top solid layer of a column in the view.
int top_solid(BlockView& view, int planet, int face, int i, int j) {
    for (int y = Geom::LAYERS - 1; y >= 0; --y)
        if (!block_passable(view.block(planet, GridCell{face, i, j, y}))) return y;
    return -1;
}

}  // namespace

TEST(ServerBlockView, reads_the_seed_terrain_as_the_generator_makes_it) {
    const std::map<int, PlanetEdits> none;
    ServerBlockView view(SEED, none);
    // Planet 1 has no town: the view is the generator's chunk byte for byte.
    Terrain t(1);
    t.load_planet(PlanetTable::profile_of(1), SEED);
    const int face = 2, ci = 100, cj = 37;
    const std::optional<GenResult> made = t.gen_chunk_data(t.noise(0), face, ci, cj);
    ASSERT_TRUE(made);
    size_t differ = 0;
    for (int lx = 0; lx < Geom::CHUNK; ++lx)
        for (int lj = 0; lj < Geom::CHUNK; ++lj)
            for (int y = 0; y < Geom::LAYERS; ++y)
                differ += view.block(1, GridCell{face, ci * Geom::CHUNK + lx, cj * Geom::CHUNK + lj, y}) !=
                          made->data[size_t(Geom::cidx(lx, lj, y))];
    EXPECT_EQ(differ, 0u);
}

TEST(ServerBlockView, edges_of_the_world_are_air_above_and_bedrock_elsewhere) {
    const std::map<int, PlanetEdits> none;
    ServerBlockView view(SEED, none);
    struct Case { int planet; GridCell c; uint8_t want; };
    const Case cases[] = {
        {0, {0, 10, 10, Geom::LAYERS}, uint8_t(Vox::AIR)},       // over the top layer
        {0, {0, 10, 10, -1}, uint8_t(Vox::BEDROCK)},             // under the bottom
        {-1, {0, 10, 10, 60}, uint8_t(Vox::BEDROCK)},            // no such planet
        {6, {0, 10, 10, 60}, uint8_t(Vox::BEDROCK)},
        {0, {7, 10, 10, 60}, uint8_t(Vox::BEDROCK)},             // no such face
        {0, {0, -1, 10, 60}, uint8_t(Vox::BEDROCK)},             // off the face
        {0, {0, 10, Geom::COLS, 60}, uint8_t(Vox::BEDROCK)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.planet << " " << k.c.face << " " << k.c.i << " " << k.c.j << " " << k.c.y);
        EXPECT_EQ(view.block(k.planet, k.c), k.want);
    }
    EXPECT_EQ(view.cached_chunks(), 0u);  // none of them made a chunk
}

TEST(ServerBlockView, journal_lies_over_a_cached_chunk_at_once) {
    std::map<int, PlanetEdits> edits;
    ServerBlockView view(SEED, edits);
    const int face = 3, i = 1000, j = 2000;
    const int top = top_solid(view, 0, face, i, j);
    ASSERT_GT(top, 0);
    const GridCell ground{face, i, j, top}, sky{face, i, j, top + 5};
    const uint8_t natural = view.block(0, ground);
    ASSERT_EQ(view.block(0, sky), uint8_t(Vox::AIR));
    // Written after the chunk was cached: the view sees both writes.
    edits[0][ground] = uint8_t(Vox::AIR);
    edits[0][sky] = uint8_t(Vox::STONE);
    EXPECT_EQ(view.block(0, ground), uint8_t(Vox::AIR));
    EXPECT_EQ(view.block(0, sky), uint8_t(Vox::STONE));
    EXPECT_EQ(view.natural(0, ground), natural);
    // Another planet's journal is not this one's.
    EXPECT_EQ(view.block(1, sky), view.natural(1, sky));
}

TEST(ServerBlockView, keeps_a_bounded_cache_and_makes_an_evicted_chunk_anew_alike) {
    const std::map<int, PlanetEdits> none;
    ServerBlockView view(SEED, none, 3);
    const int face = 1;
    auto column_of = [&](int chunk) { return top_solid(view, 2, face, chunk * Geom::CHUNK + 5, 700); };
    const int first = column_of(10);
    for (int chunk = 11; chunk < 16; ++chunk) column_of(chunk);
    EXPECT_EQ(view.cached_chunks(), 3u);
    EXPECT_EQ(column_of(10), first);
    EXPECT_EQ(view.cached_chunks(), 3u);
}

TEST(ServerBlockView, stands_the_spawn_town_as_an_online_client_sees_it) {
    const int planet = town_planet();
    ASSERT_GE(planet, 0);
    const std::map<int, PlanetEdits> none;
    ServerBlockView view(SEED, none);
    SpawnTown town;
    town.build();
    const int base = SpawnTown::layer();
    size_t laid = 0, differ = 0;
    for (int x = -SpawnTown::HALF; x < SpawnTown::HALF; x += 7)
        for (int z = -SpawnTown::HALF; z < SpawnTown::HALF; z += 7)
            for (int a = 0; a < SpawnTown::H; ++a) {
                const BlockId b = town.cell(x, z, a);
                if (b < 0 || base + a < 1) continue;
                ++laid;
                differ += view.block(planet, GridCell{SpawnTown::FACE, SpawnTown::C + x, SpawnTown::C + z, base + a}) !=
                          uint8_t(b);
            }
    EXPECT_GT(laid, 100u);
    EXPECT_EQ(differ, 0u);
}

TEST(ServerBlockView, levels_the_derelict_platform_of_an_alien_planet) {
    const std::map<int, PlanetEdits> none;
    ServerBlockView view(SEED, none);
    int sites = 0;
    for (int planet = 0; planet < ServerBlockView::PLANETS; ++planet) {
        const PlanetProfile profile = PlanetTable::profile_of(planet);
        Terrain t(1);
        t.load_planet(profile, SEED);
        const DerelictSite site = DerelictSite::compute(profile, t.default_spawn_position(),
                                                        [&t](const glm::dvec3& d) { return t.height(t.noise(0), d); });
        if (site.empty()) continue;
        ++sites;
        SCOPED_TRACE(testing::Message() << "planet " << planet);
        const GeomLocation at = Geom::locate(site.dir() * Geom::layer_radius(site.layer()));
        const int i = int(std::floor(at.i)), j = int(std::floor(at.j));
        EXPECT_EQ(top_solid(view, planet, at.face, i, j), site.layer());
    }
    EXPECT_GT(sites, 0);
}
