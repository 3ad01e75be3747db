/*
 * Tests the terrain generator as a whole, from pinned bytes to single queries. A terrain is loaded
 * for a planet, then chunks are generated through a numbered noise slot, and slot 0 also serves
 * the height and biome queries. Many tests compare the two paths: the height of a column's centre
 * direction tells which cells of the generated chunk should be ground, sea or cave. Others rely on
 * generation being a pure function of planet and key, whichever slot, thread or terrain does the
 * work.
 */
#include "planet/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>

#include <glm/geometric.hpp>

#include "terrain_fixture.h"

namespace {

// One pinned chunk: the planet's index in the table, the chunk key, the fixture's checksum of all
// cells and the highest layer that is not air.
struct GoldenChunk {
    const char* label;
    int planet;
    ChunkKey key;
    uint64_t sum;
    int max_y;
};

// Pinned bytes of generated chunks. A change here changes every world: it
// must be a deliberate decision, never a side effect.
const GoldenChunk GOLDEN[] = {
    {"terra spawn", 0, {4, 136, 136}, 0x0a59e3a4dca53daeull, 65},
    {"terra city", 0, {4, 148, 138}, 0x24ccbb8b407627a2ull, 73},
    {"terra cube corner", 0, {0, 0, 0}, 0x7796f0c5144756caull, 70},
    {"terra far corner", 0, {3, 271, 271}, 0xe8c4a08bdb9da7ccull, 75},
    {"arida halls", 1, {4, 136, 136}, 0x244d0138bedcfc07ull, 66},
    {"petra stone", 2, {0, 40, 200}, 0xd887cab216b24ebeull, 72},
    {"silva island", 3, {5, 135, 57}, 0x735f9abfe73beb7aull, 85},
    {"serdolik resin", 4, {1, 10, 10}, 0x6c8fa64077132f07ull, 63},
    {"kuznya rich ores", 5, {5, 100, 50}, 0x59f5e41c8599228cull, 65},
};

}  // namespace

TEST(TerrainGolden, pinned_chunks) {
    for (const GoldenChunk& g : GOLDEN) {
        SCOPED_TRACE(g.label);
        const auto t = make_terrain(g.planet);
        const GenResult r = gen(*t, g.key);
        // The checksum runs over the cells in index order, so a block that merely moved changes it
        // as well.
        EXPECT_EQ(checksum(r.data), g.sum);
        EXPECT_EQ(r.max_y, g.max_y);
        EXPECT_EQ(r.min_y, 0);
    }
}

TEST(Terrain, same_key_on_two_slots_and_two_terrains_gives_the_same_bytes) {
    // Three workers give slots 0 to 3, so slot 3 used below exists; the second terrain has only
    // slots 0 and 1.
    const auto a = make_terrain(0, 3);
    const auto b = make_terrain(0, 1);
    for (const ChunkKey k : {ChunkKey{4, 136, 136}, ChunkKey{0, 0, 0}, ChunkKey{2, 271, 5}, ChunkKey{4, 148, 137}}) {
        const GenResult r1 = gen(*a, k, 1);
        const GenResult r2 = gen(*a, k, 3);
        const GenResult r3 = gen(*b, k, 1);
        EXPECT_EQ(r1.data, r2.data);
        EXPECT_EQ(r1.data, r3.data);
        EXPECT_EQ(r1.max_y, r3.max_y);
    }
}

TEST(Terrain, workers_generate_at_once_with_their_own_slots) {
    const auto t = make_terrain(0, 4);
    std::vector<ChunkKey> keys;
    for (int n = 0; n < 8; ++n) keys.push_back({4, 130 + n, 140 - n});
    std::vector<std::vector<uint8_t>> want;
    // The expected bytes are made on slot 0 before any thread starts, so they come from
    // undisturbed serial runs.
    for (const ChunkKey& k : keys) want.push_back(gen(*t, k, 0).data);
    // Each thread writes only its own element, so no lock is needed, and the sums are read after
    // the join.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            // Each worker starts at another key, worker 2 at key 2, and wraps round, so different
            // chunks are in work at once while every worker still covers all eight. Worker w uses
            // slot w + 1; no two threads share a noise set.
            for (int round = 0; round < 2; ++round)
                for (size_t n = 0; n < keys.size(); ++n)
                    mismatches[size_t(w)] += gen(*t, keys[(n + size_t(w)) % keys.size()], w + 1).data !=
                                             want[(n + size_t(w)) % keys.size()];
        });
    for (std::thread& th : workers) th.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(Terrain, every_chunk_is_well_formed) {
    // Chunks of every planet: near the spawn, on every cube corner and edge.
    const ChunkKey keys[] = {{4, 136, 136}, {4, 147, 137}, {0, 0, 0},     {1, 271, 0}, {2, 0, 271},
                             {3, 271, 271}, {5, 135, 0},   {2, 136, 136}, {3, 60, 200}};
    for (int planet = 0; planet < PlanetTable::COUNT; ++planet) {
        const auto t = make_terrain(planet);
        for (const ChunkKey& k : keys) {
            SCOPED_TRACE(testing::Message() << "planet " << planet << " chunk " << k.face << "," << k.ci << ","
                                            << k.cj);
            const GenResult r = gen(*t, k);
            ASSERT_EQ(r.data.size(), size_t(Geom::CHUNK_CELLS));
            EXPECT_EQ(r.key, k);
            EXPECT_EQ(r.min_y, 0);
            // The top is found again from the cells themselves, so a max_y that generation failed
            // to raise for some late block shows up below.
            int top = 0;
            for (int lj = 0; lj < 16; ++lj)
                for (int lx = 0; lx < 16; ++lx) {
                    ASSERT_EQ(cell(r, lx, lj, 0), Vox::BEDROCK);  // caves never cut layer 0
                    for (int y = 0; y < Geom::LAYERS; ++y) {
                        const int b = cell(r, lx, lj, y);
                        ASSERT_LT(b, Vox::COUNT);
                        if (b != Vox::AIR) top = std::max(top, y);
                        if (y > 0) {
                            ASSERT_NE(b, Vox::BEDROCK);
                        }
                    }
                }
            EXPECT_EQ(r.max_y, top);
        }
    }
}

TEST(Terrain, keys_past_the_face_are_carried_over_the_seam) {
    const auto t = make_terrain(0);
    const std::optional<GenResult> past = t->gen_chunk_data(t->noise(1), 0, -1, 0);
    ASSERT_TRUE(past.has_value());
    // The result carries the key of the real chunk, not the one asked for: one step left of face 0
    // is the last chunk column of face 4.
    EXPECT_EQ(past->key, (ChunkKey{4, 271, 0}));
    EXPECT_EQ(past->data, gen(*t, ChunkKey{4, 271, 0}).data);
    // Only faces 0 to 5 exist. Another face yields no result, whereas an index just past an edge
    // is wrapped.
    EXPECT_FALSE(t->gen_chunk_data(t->noise(1), 6, 0, 0).has_value());
    EXPECT_FALSE(t->gen_chunk_data(t->noise(1), -1, 0, 0).has_value());
}

TEST(Terrain, heights_are_continuous_across_seams) {
    for (int planet : {0, 2}) {
        const auto t = make_terrain(planet);
        const NoiseSet& ns = t->noise(0);
        // Samples the column's centre, as generation's own columns are checked elsewhere in these
        // tests.
        const auto h = [&](int f, int i, int j) { return t->height(ns, Geom::direction(f, i + 0.5, j + 0.5)); };
        int across = 0, inside = 0;
        for (int f = 0; f < Geom::FACES; ++f)
            for (int edge = 0; edge < 4; ++edge)
                for (int a = 0; a < Geom::COLS; a += 2) {
                    // For each edge, ii and jj name the column on the edge, oi and oj the one a
                    // step outside, ni and nj the one a step inside. Edge 1 takes i = 4351,
                    // outside 4352 and inside 4350, while a runs along the edge.
                    const int ii = edge == 0 ? 0 : edge == 1 ? 4351 : a, jj = edge == 2 ? 0 : edge == 3 ? 4351 : a;
                    const int oi = edge == 0 ? -1 : edge == 1 ? 4352 : a, oj = edge == 2 ? -1 : edge == 3 ? 4352 : a;
                    const int ni = edge == 0 ? 1 : edge == 1 ? 4350 : a, nj = edge == 2 ? 1 : edge == 3 ? 4350 : a;
                    // The outside column has no place on this face, so it is turned into the
                    // neighbour face's own column before its height is asked.
                    const ColumnRef w = Geom::wrap_column(f, oi, oj);
                    across = std::max(across, std::abs(h(f, ii, jj) - h(w.face, w.i, w.j)));
                    // The steps inside the face are the yardstick: a seam may be hardly steeper
                    // than the ground beside it.
                    inside = std::max(inside, std::abs(h(f, ii, jj) - h(f, ni, nj)));
                }
        // Rounding to whole layers allows a step of 2 where the true slope is
        // just over one layer a column; a broken seam jumps by many layers.
        EXPECT_LE(across, std::max(inside, 1) + 1) << "planet " << planet;
        // The first bound grows with steep ground inside the face, so this one caps the seam step
        // outright.
        EXPECT_LE(across, 2) << "planet " << planet;
    }
}

TEST(Terrain, heights_stay_in_range) {
    // A profile with an absurd amplitude still clamps into 4..118.
    PlanetProfile p = PlanetTable::profile_of(2);
    p.amp = 500.0;
    const auto t = make_terrain(p);
    std::set<int> seen;
    // A stride of 37 spreads 118 samples over the whole width of the face.
    for (int i = 0; i < Geom::COLS; i += 37) {
        const int h = t->height(t->noise(0), Geom::direction(3, i + 0.5, 1000.5));
        EXPECT_GE(h, Terrain::HEIGHT_MIN);
        EXPECT_LE(h, Terrain::HEIGHT_MAX);
        seen.insert(h);
    }
    // Both limits must actually be reached; otherwise the range checks would hold even if nothing
    // were clamped.
    EXPECT_TRUE(seen.count(Terrain::HEIGHT_MIN) && seen.count(Terrain::HEIGHT_MAX));
    // Here y is a chunk index along the face, not a layer. Even where the ground is clamped at its
    // highest, the topmost block must stay inside the chunk.
    for (int y = 0; y < Geom::LAYERS; ++y) ASSERT_LT(gen(*t, ChunkKey{3, y, 62}).max_y, Geom::LAYERS);
}

TEST(Terrain, sea_beach_and_flooded_caves) {
    const auto t = make_terrain(0);
    const int sea = t->profile().water;
    int beaches = 0, under = 0, flooded = 0;
    for (int n = 0; n < 24; ++n) {
        const ChunkKey k{4, 152 + n, 112};
        const GenResult r = gen(*t, k);
        for (int lj = 0; lj < 16; ++lj)
            for (int lx = 0; lx < 16; ++lx) {
                const glm::dvec3 dir = Geom::direction(k.face, k.ci * 16 + lx + 0.5, k.cj * 16 + lj + 0.5);
                const int h = t->height(t->noise(0), dir);
                // Runs only where the ground lies below the sea. Every cell from just above the
                // ground up to sea level must then be water.
                for (int y = h + 1; y <= sea; ++y) ASSERT_EQ(cell(r, lx, lj, y), Vox::WATER);
                under += h < sea;
                // The shore reaches two layers above the sea: with the sea at 58, ground up to 60
                // counts.
                if (h <= sea + 2) {
                    ++beaches;
                    // Shore blocks, unless a cave took the cell (then it is flooded).
                    for (int y = h - 3; y <= h; ++y) {
                        const int b = cell(r, lx, lj, y);
                        // Air passes only above sea level. With ground at 60 and the sea at 58, a
                        // cave may leave layers 59 and 60 empty, but 57 and 58 must be sand or
                        // water.
                        ASSERT_TRUE(b == Vox::SAND || b == Vox::WATER || (b == Vox::AIR && y > sea)) << b;
                    }
                }
                for (int y = 1; y <= std::min(h, sea); ++y) {
                    ASSERT_NE(cell(r, lx, lj, y), Vox::AIR);  // below the sea no cave stays dry
                    // Water below the column's top layer lies in a carved cell, not in the open
                    // sea, so this counts flooded caves only.
                    flooded += cell(r, lx, lj, y) == Vox::WATER && y < h;
                }
            }
    }
    EXPECT_GT(beaches, 100);
    EXPECT_GT(under, 50);
    EXPECT_GT(flooded, 0);
}

TEST(Terrain, planets_without_seas) {
    // Petra has neither seas nor halls: no water at all. Arida has halls: water
    // only in carved cells at or below the lake level.
    for (int planet : {1, 2, 4, 5}) {
        const auto t = make_terrain(planet);
        int water = 0, carved = 0;
        for (int ci = 130; ci < 138; ++ci) {
            const GenResult r = gen(*t, ChunkKey{4, ci, 140});
            for (int c = 0; c < Geom::CHUNK_CELLS; ++c) {
                const int y = c % Geom::LAYERS;
                if (r.data[size_t(c)] == Vox::WATER) {
                    ++water;
                    // Water on a planet without cave lakes fails at once, at the first such cell.
                    ASSERT_TRUE(t->profile().cave_lakes) << "planet " << planet;
                    ASSERT_LE(y, Terrain::LAKE_LEVEL);
                }
                if (r.data[size_t(c)] == Vox::AIR && y < 40) ++carved;
            }
        }
        if (t->profile().cave_lakes) {
            EXPECT_GT(water, 0);
            EXPECT_GT(carved, 0);  // halls above the lake level stay dry
        } else {
            EXPECT_EQ(water, 0) << "planet " << planet;
        }
    }
}

TEST(Terrain, caves_reach_the_surface_and_below) {
    const auto t = make_terrain(2);
    int open_tops = 0, deep = 0;  // caves are pockets where the cave noise peaks
    for (int ci = 0; ci < 40; ++ci) {
        const ChunkKey k{0, 40 + ci, 200};
        const GenResult r = gen(*t, k);
        for (int lj = 0; lj < 16; ++lj)
            for (int lx = 0; lx < 16; ++lx) {
                const int h = t->height(t->noise(0), Geom::direction(0, k.ci * 16 + lx + 0.5, k.cj * 16 + lj + 0.5));
                // Air in the very layer that height reports means a cave has cut through the
                // surface.
                open_tops += cell(r, lx, lj, h) == Vox::AIR;
                // Starts at 1 because layer 0 is bedrock and is never carved.
                for (int y = 1; y < Terrain::HALL_FLOOR; ++y) deep += cell(r, lx, lj, y) == Vox::AIR;
            }
    }
    EXPECT_GT(open_tops, 0);
    EXPECT_GT(deep, 0);  // the deepest layers can be carved, layer 0 never
}

TEST(Terrain, hall_threshold_is_lowest_at_mid_depth) {
    EXPECT_DOUBLE_EQ(Terrain::hall_threshold(34), 0.24);
    EXPECT_DOUBLE_EQ(Terrain::hall_threshold(12), 0.38);
    EXPECT_DOUBLE_EQ(Terrain::hall_threshold(56), 0.38);
    EXPECT_DOUBLE_EQ(Terrain::hall_threshold(0), 0.38);
    EXPECT_DOUBLE_EQ(Terrain::hall_threshold(100), 0.38);
    // Halfway up the slope: 45 is 11 layers from the middle at 34, half of the 22 layers to 56, so
    // half of the 0.14 rise is added: 0.24 + 0.07 = 0.31.
    EXPECT_DOUBLE_EQ(Terrain::hall_threshold(45), 0.31);
}

TEST(Terrain, noise_sets_are_built_once_per_planet) {
    Terrain t(0);
    EXPECT_TRUE(t.init_noise());
    EXPECT_EQ(t.worker_count(), 1);  // raised to at least one worker
    // One noise set for slot 0 and one for each worker.
    EXPECT_EQ(t.noise_count(), 2);
    // Slot 0 is not handed out to workers, so the free list starts at 1.
    EXPECT_EQ(t.free_slots(), (std::vector<int>{1}));
    // A repeated call reports that nothing was built and leaves the sets as they are.
    EXPECT_FALSE(t.init_noise());
    EXPECT_EQ(t.noise_count(), 2);

    t.set_worker_count(4);
    t.load_planet(PlanetTable::profile_of(3), 55103);
    // Four workers and slot 0 make five sets once the planet is loaded.
    EXPECT_EQ(t.noise_count(), 5);
    EXPECT_EQ(t.free_slots(), (std::vector<int>{1, 2, 3, 4}));
    // The seed passed to load_planet is the one kept.
    EXPECT_EQ(t.world_seed(), 55103);
    EXPECT_FALSE(t.city_site().present);
}

TEST(Terrain, ground_queries_on_the_main_thread) {
    auto terra = make_terrain(0);
    const glm::dvec3 spawn = terra->default_spawn_position();
    const GeomLocation l = Geom::locate(spawn);
    EXPECT_EQ(l.face, 4);
    // The middle of a face 4352 columns wide.
    EXPECT_NEAR(l.i, 2176.0, 1e-6);
    // The spawn is three layers above the ground, or above layer 64 where the ground is lower.
    // With the surface at 64 that gives layer 67.
    EXPECT_EQ(l.y, std::max(terra->surface_layer(glm::normalize(spawn)), 64) + 3);
    EXPECT_EQ(terra->snow_fraction(spawn), 0.0);  // the equator is warm
    EXPECT_NE(terra->biome_name_at(spawn), "—");
    // The zero vector has no direction to normalize, so it must be answered with a plain 0.
    EXPECT_EQ(terra->snow_fraction(glm::dvec3(0.0)), 0.0);

    auto arida = make_terrain(1);
    // The dash is the name given where a planet has no biomes.
    EXPECT_EQ(arida->biome_name_at(spawn), "—");
    EXPECT_EQ(arida->snow_fraction(spawn), 0.0);

    // A snow planet without biomes is cold everywhere.
    PlanetProfile snowy = PlanetTable::profile_of(2);
    snowy.surface = Vox::SNOW;
    auto cold = make_terrain(snowy);
    EXPECT_DOUBLE_EQ(cold->snow_fraction(spawn), 0.96);
    EXPECT_EQ(cold->biome_at(cold->noise(0), glm::normalize(spawn), 70).surface, Vox::SNOW);
}

TEST(Terrain, ground_point_scans_a_window_under_the_position) {
    const glm::dvec3 dir = Geom::direction(4, 100.5, 200.5);
    const glm::dvec3 near = dir * (Geom::layer_radius(70) + 0.5);  // in layer 70
    // Builds a block lookup in which a single layer is solid all round the planet; the last
    // argument is the layer.
    const auto only = [](int layer) {
        return [layer](int, int, int, int y) { return y == layer ? Vox::STONE : Vox::AIR; };
    };
    // The point returned lies on the block's upper side, hence the radius of layer 79 for a block
    // in 78. The four checks here pin the window seen from layer 70 to layers 47 through 78.
    EXPECT_NEAR(glm::length(Terrain::ground_point(near, only(78))), Geom::layer_radius(79), 1e-9);
    // A miss is reported as the zero vector, which callers have to tell from a real point.
    EXPECT_EQ(Terrain::ground_point(near, only(79)), glm::dvec3(0.0));  // more than 8 above
    EXPECT_NEAR(glm::length(Terrain::ground_point(near, only(47))), Geom::layer_radius(48), 1e-9);
    EXPECT_EQ(Terrain::ground_point(near, only(46)), glm::dvec3(0.0));  // more than 24 below
    // Never layer 1 or lower.
    const glm::dvec3 low = dir * (Geom::layer_radius(5) + 0.5);
    // The window would reach below the planet's lowest layers from here, so it is cut off at layer
    // 2.
    EXPECT_NEAR(glm::length(Terrain::ground_point(low, only(2))), Geom::layer_radius(3), 1e-9);
    EXPECT_EQ(Terrain::ground_point(low, only(1)), glm::dvec3(0.0));
    // The highest block wins, on the position's own direction.
    const glm::dvec3 g = Terrain::ground_point(near, [](int, int, int, int y) { return y <= 72 ? Vox::DIRT : Vox::AIR; });
    // Every layer up to 72 is solid, so a scan from below would stop too early; the top side of 72
    // is layer 73's radius.
    EXPECT_NEAR(glm::length(g), Geom::layer_radius(73), 1e-9);
    EXPECT_NEAR(glm::length(glm::normalize(g) - dir), 0.0, 1e-12);
}

TEST(TerrainGolden, pinned_heights_and_biomes) {
    // The indexes are fractional so that a case can name a column's corner, 2176.0, or its centre,
    // 2176.5.
    struct Case { int planet; int face; double i, j; int height; std::string_view biome; };
    const Case cases[] = {
        {0, 4, 2176.0, 2176.0, 64, "равнина"},
        {0, 2, 2176.5, 2176.5, 64, "равнина"},
        {0, 0, 0.5, 0.5, 63, "равнина"},
        {0, 5, 1000.5, 3000.5, 64, "пустыня"},
        {1, 4, 2176.0, 2176.0, 64, "—"},
        {2, 1, 17.5, 4000.5, 74, "—"},
        {3, 5, 2168.5, 920.5, 74, "лес"},
    };
    for (const Case& c : cases) {
        auto t = make_terrain(c.planet);
        const glm::dvec3 dir = Geom::direction(c.face, c.i, c.j);
        const int h = t->surface_layer(dir);
        EXPECT_EQ(h, c.height);
        // The biome is asked for at the height just found, so a shift in height can change the
        // biome as well.
        EXPECT_EQ(t->biome_at(t->noise(0), dir, h).name, c.biome);
    }
}
