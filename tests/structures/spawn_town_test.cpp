// The spawn town's layout: the overlay's answers at its edges, the cells the
// builders leave, the prop rows and decor, and the same town in two processes.
#include "structures/spawn_town.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "sky/planet_table.h"

namespace {

// A town answers only after build(); before that it behaves as the unbuilt hook tested below.
SpawnTown built() {
    SpawnTown t;
    t.build();
    return t;
}

// Reads three numbers in a row from index `at`, so at + 2 must stay inside the row's 22 fields.
// The tests read the position at 1, the up direction at 7 and the mount direction at 10.
glm::dvec3 row_vec(const engine::Json& row, int at) {
    return {row[size_t(at)].get<double>(), row[size_t(at + 1)].get<double>(), row[size_t(at + 2)].get<double>()};
}

// FNV-1a over the generated blocks of every chunk under the town and its
// band, then over the prop rows: what a peer sees of the town.
uint64_t town_digest() {
    // The town is built and handed to the terrain before any chunk is generated, so the hashed
    // blocks include what the town writes.
    Terrain terrain(1);
    terrain.load_planet(PlanetTable::profile_of(0), 1337);
    SpawnTown town;
    town.build();
    terrain.set_town(&town);
    terrain.init_noise();
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint8_t b) {
        h ^= b;
        h *= 0x100000001b3ull;
    };
    // The overlay covers local -64 to 63, so the first and last chunks are those holding C - 64
    // and C + 63, both included.
    const int c0 = (SpawnTown::C - 64) / Geom::CHUNK, c1 = (SpawnTown::C + 63) / Geom::CHUNK;
    for (int ci = c0; ci <= c1; ++ci)
        for (int cj = c0; cj <= c1; ++cj) {
            const auto res = terrain.gen_chunk_data(terrain.noise(0), SpawnTown::FACE, ci, cj);
            // Zero marks a chunk that was not generated. The caller checks for it, or two runs
            // failing alike would compare as equal.
            if (!res) return 0;
            for (const uint8_t b : res->data) mix(b);
        }
    // The id is hashed along with the row's JSON text, so a changed number, a new order or a
    // shifted id all alter the digest.
    for (const auto& [id, row] : SpawnTown::rows())
        for (const char c : std::to_string(id) + row.dump()) mix(uint8_t(c));
    return h;
}

}  // namespace

// Without build() the hook must be neutral: each column is OUT, the natural height 77 passes
// through and -1 leaves the generated block as it is.
TEST(SpawnTown, an_unbuilt_hook_leaves_generation_alone) {
    const SpawnTown t;
    EXPECT_EQ(t.local_of(4, 2176, 2176), SpawnTown::OUT);
    EXPECT_EQ(t.height_at(0, 0, 77), 77);
    EXPECT_EQ(t.cell(0, 0, 0), -1);
}

TEST(SpawnTown, local_of_and_edge_at_the_rims) {
    // With C = 2176, i = 2112 is local -64 and i = 2239 is local 63; 2111 and 2240 are one step
    // outside.
    const SpawnTown t = built();
    struct Case { int face, i, j; glm::ivec2 want; };
    for (const Case& c : {Case{5, 2176, 2176, SpawnTown::OUT}, Case{4, 2112, 2176, {-64, 0}},
                          Case{4, 2240, 2176, SpawnTown::OUT}, Case{4, 2239, 2239, {63, 63}},
                          Case{4, 2111, 2176, SpawnTown::OUT}, Case{4, -5, 99999, SpawnTown::OUT},
                          Case{-1, 2176, 2176, SpawnTown::OUT}, Case{4, 2176, 2240, SpawnTown::OUT}})
        EXPECT_EQ(t.local_of(c.face, c.i, c.j), c.want) << c.face << " " << c.i << " " << c.j;
    // edge() is 0 on the square from -50 to 49 and then counts cells outward on the farther axis:
    // 63 - 49 = 14, and -64 is also 14 past -50.
    EXPECT_EQ(SpawnTown::edge(-50, 0), 0);
    EXPECT_EQ(SpawnTown::edge(49, 49), 0);
    EXPECT_EQ(SpawnTown::edge(50, 0), 1);
    EXPECT_EQ(SpawnTown::edge(63, -64), 14);
    // Whatever a caller passes: OUT or -1, never a read off the grid.
    for (const int v : {INT_MIN, INT_MIN + 1, -100000, 100000, INT_MAX}) {
        // INT_MIN - C does not fit in an int, and signed overflow is undefined, so extreme
        // coordinates have to be turned away without relying on that difference.
        EXPECT_EQ(t.local_of(4, v, 2176), SpawnTown::OUT) << v;
        EXPECT_EQ(t.local_of(4, 2176, v), SpawnTown::OUT) << v;
        EXPECT_EQ(t.cell(v, 0, 0), -1) << v;
        EXPECT_EQ(t.cell(0, v, 0), -1) << v;
        EXPECT_EQ(t.cell(0, 0, v), -1) << v;
        EXPECT_GT(SpawnTown::edge(v, 0), 0) << v;
    }
    EXPECT_EQ(t.local_of(9, 2176, 2176), SpawnTown::OUT);
}

TEST(SpawnTown, height_blends_from_the_floor_to_the_natural_ground) {
    const SpawnTown t = built();
    const int base = SpawnTown::layer();
    EXPECT_GE(base, 60);
    EXPECT_EQ(t.height_at(0, 0, base + 30), base);
    // Column 56 is 7 cells past 49, halfway through the 14 cells of the band, so it takes half of
    // the 9 layers: 4.5, rounded to 5. At edge 14 the natural height is taken whole, also when it
    // lies below the floor.
    EXPECT_EQ(t.height_at(56, 0, base + 9), base + 5);  // edge 7: 4.5 away from zero
    EXPECT_EQ(t.height_at(63, 10, base - 7), base - 7);
}

TEST(SpawnTown, cells_the_builders_write_and_leave) {
    // AIR and -1 are different answers: AIR clears whatever the terrain had there, -1 leaves it.
    // Heights -1 and 14 are just outside the grid, and x = 50 is just outside the square.
    const SpawnTown t = built();
    struct Case { int x, z, a; BlockId want; };
    for (const Case& c : {Case{50, 0, 0, -1}, Case{0, 0, -1, -1}, Case{0, 0, 14, -1}, Case{0, 0, 0, Vox::COBBLE},
                          Case{0, 20, 1, Vox::AIR}, Case{-16, 20, 2, Vox::STONE_BRICK}, Case{-15, 20, 2, Vox::GLASS},
                          Case{-33, 24, 0, Vox::WATER}, Case{-33, 24, 1, -1}, Case{19, 0, 1, Vox::AIR},
                          Case{19, -3, 1, Vox::AIR}, Case{24, 8, 1, Vox::METAL_BLOCK}, Case{5, 5, 0, Vox::STONE_BRICK}, Case{6, 6, 0, Vox::COBBLE},
                          Case{-6, 34, 2, Vox::AIR}, Case{-6, 30, 2, Vox::METAL_BLOCK}, Case{30, 21, 0, Vox::COBBLE},
                          Case{38, -22, 8, Vox::PLANKS}, Case{38, -19, 5, Vox::BRICK}, Case{-44, -40, 0, Vox::COBBLE}})
        EXPECT_EQ(t.cell(c.x, c.z, c.a), c.want) << c.x << " " << c.z << " " << c.a;
    // The hedge: posts beside each opening, no leaves in it.
    for (const int s : {-4, 3})
        for (const auto& [x, z] : {std::pair{-50, s}, std::pair{49, s}, std::pair{s, -50}, std::pair{s, 49}}) {
            EXPECT_EQ(t.cell(x, z, 1), Vox::STONE_BRICK);
            EXPECT_EQ(t.cell(x, z, 2), Vox::STONE_BRICK);
        }
    // The opening is the six cells from -3 to 2 between the posts at -4 and 3. Only leaves are
    // ruled out, so other blocks may stand there.
    for (int s = -3; s <= 2; ++s)
        for (const auto& [x, z] : {std::pair{-50, s}, std::pair{49, s}, std::pair{s, -50}, std::pair{s, 49}})
            EXPECT_NE(t.cell(x, z, 1), Vox::LEAVES) << x << " " << z;
    // Trees grew in the park and the groves.
    int logs = 0;
    // Only height 1 is scanned, so an upright trunk adds one to the count however tall it is.
    for (int x = -50; x < 50; ++x)
        for (int z = -50; z < 50; ++z) logs += t.cell(x, z, 1) == Vox::LOG;
    EXPECT_GT(logs, 20);
}

TEST(SpawnTown, building_twice_keeps_the_same_layout) {
    SpawnTown a, b;
    a.build();
    // The layout is shared by all towns in the process. A second build() must keep the same
    // object, or pointers and references taken earlier would no longer match the layout in use.
    const TownLayout* first = &SpawnTown::layout();
    b.build();
    EXPECT_EQ(first, &SpawnTown::layout());
    EXPECT_EQ(a.cell(3, 4, 0), b.cell(3, 4, 0));
}

TEST(SpawnTown, prop_rows_beds_and_chests) {
    const auto rows = SpawnTown::rows();
    ASSERT_EQ(rows.size(), 75u);
    const int base = SpawnTown::layer();
    for (size_t k = 0; k < rows.size(); ++k) {
        // Ids run without gaps from 700000 in row order, so id - 700000 is the row's index; the
        // chest checks below depend on that.
        EXPECT_EQ(rows[k].first, 700000 + int64_t(k));
        EXPECT_EQ(rows[k].second.size(), 22u);
    }
    const engine::Json& lamp = rows.front().second;
    EXPECT_EQ(lamp[0].get<int>(), ItemIds::ELECTRIC_LAMP);
    // Fields 17 to 20 hold face, i, j and layer of a cell: 2175 and 2194 are local -1 and 18.
    EXPECT_EQ(lamp[17].get<int>(), 4);
    EXPECT_EQ(lamp[18].get<int>(), 2175);
    EXPECT_EQ(lamp[19].get<int>(), 2194);
    EXPECT_EQ(lamp[20].get<int>(), base + 4);
    const glm::dvec3 lamp_pos = row_vec(lamp, 1), mount = row_vec(lamp, 10);
    // Positions are measured from the planet's centre, so the normalized position is the local up,
    // and a dot product near -1 means straight down.
    EXPECT_LT(glm::dot(mount, glm::normalize(lamp_pos)), -0.99);  // points down
    EXPECT_EQ(rows.back().second[0].get<int>(), ItemIds::JUNCTION);

    const auto chests = SpawnTown::chest_ids();
    ASSERT_EQ(chests.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        // Beds and chests alternate from row 1, each bed just before its chest: for k = 0 the
        // chest is row 2 and its bed row 1, for k = 11 rows 24 and 23.
        EXPECT_EQ(chests[size_t(k)], 700002 + 2 * k);
        EXPECT_EQ(rows[size_t(chests[size_t(k)] - 700000)].second[0].get<int>(), ItemIds::CHEST);
        EXPECT_EQ(rows[size_t(chests[size_t(k)] - 700001)].second[0].get<int>(), ItemIds::BED);
        // A bed lies on the floor, inside the long house.
        const glm::dvec3 bed = SpawnTown::bed_point(k);
        EXPECT_NEAR(glm::length(bed), Geom::layer_radius(base + 1), 1e-3);
    }
    // An index outside 0 to 11 is clamped to the nearest bed.
    EXPECT_EQ(SpawnTown::bed_point(-3), SpawnTown::bed_point(0));
    EXPECT_EQ(SpawnTown::bed_point(40), SpawnTown::bed_point(11));
    // The pots stand 1 m over their stove's floor, upright on the sphere.
    for (const size_t pot : {33u, 34u}) {
        const engine::Json& row = rows[pot].second;
        EXPECT_EQ(row[0].get<int>(), ItemIds::POT);
        const glm::dvec3 p = row_vec(row, 1);
        EXPECT_NEAR(glm::length(p), Geom::layer_radius(base + 1) + 1.0, 0.01);
        EXPECT_LT(glm::distance(row_vec(row, 7), glm::normalize(p)), 1e-9);
    }
    EXPECT_FALSE(SpawnTown::is_town_id(699999));
    EXPECT_TRUE(SpawnTown::is_town_id(700000));
    // The reserved id range is far wider than the 75 rows in use, so belonging to it does not mean
    // that a row exists.
    EXPECT_TRUE(SpawnTown::is_town_id(709999));
    EXPECT_FALSE(SpawnTown::is_town_id(710000));
}

TEST(SpawnTown, decor_records_by_model) {
    const auto& decor = SpawnTown::decor();
    ASSERT_EQ(decor.size(), 97u);
    std::map<std::string, int> by;
    for (const TownDecor& d : decor) ++by[d.m];
    const std::map<std::string, int> want = {
        {"street_lamp", 38}, {"bench", 21},  {"planter", 17},   {"plant", 6},         {"floodlight", 4},
        {"flagpole", 2},     {"fountain", 1}, {"board", 1},     {"gate", 1},          {"auto_door", 1},
        {"dining", 1},       {"pad_marks", 1}, {"rocket", 1},   {"_cockpit_light", 1}, {"gantry", 1}};
    EXPECT_EQ(by, want);
    EXPECT_EQ(decor.front().m, "fountain");
    const TownDecor& lamp = decor.back();
    // Both fields are optional and are dereferenced next, so the test has to stop here if either
    // is unset.
    ASSERT_TRUE(lamp.glow && lamp.pool);
    EXPECT_DOUBLE_EQ(lamp.glow->y, 3.35);
    EXPECT_DOUBLE_EQ(*lamp.pool, 4.5);
}

// The same town in two processes: a child run of this test binary prints
// its digest, which the parent compares with its own.
TEST(SpawnTown, two_processes_generate_the_same_town) {
    // The variable is set only in the child's command. The child prints and returns here, before
    // the part that would start yet another process.
    if (std::getenv("LV_TOWN_DIGEST_CHILD")) {
        std::printf("TOWN_DIGEST %llu\n", (unsigned long long)town_digest());
        return;
    }
    // The path uses the parent's own process id because the command runs through a shell, where
    // /proc/self would refer to another process. A separate process is needed at all because the
    // layout is shared within one.
    const std::string cmd =
        "LV_TOWN_DIGEST_CHILD=1 /proc/" + std::to_string(::getpid()) +
        "/exe --gtest_filter=SpawnTown.two_processes_generate_the_same_town 2>/dev/null";
    FILE* child = ::popen(cmd.c_str(), "r");
    ASSERT_NE(child, nullptr);
    unsigned long long theirs = 0;
    char line[512];
    // The test framework prints lines of its own, so lines are skipped until one matches. If none
    // does, theirs stays 0 and cannot equal a digest that passed the non-zero check.
    while (std::fgets(line, sizeof line, child))
        if (std::sscanf(line, "TOWN_DIGEST %llu", &theirs) == 1) break;
    // Reads the rest of the output, so the child can finish writing before the pipe is closed.
    while (std::fgets(line, sizeof line, child)) {}
    ::pclose(child);
    const uint64_t ours = town_digest();
    EXPECT_NE(ours, 0u);
    EXPECT_EQ(uint64_t(theirs), ours);
}
