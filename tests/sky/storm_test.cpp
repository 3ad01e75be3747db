/*
 * Checks the rules of a storm as separate functions: the flash, the storm level, who gets hit, the
 * thunder, where bolts land, the fog, the crater and the shape of the bolt. They keep no shared
 * state; Flash and StormFog remember values between calls, and the storm level is handed back in
 * by the caller. The crater tests work on GridBlocks, a small set of cells put down by hand.
 * Random choices use fixed seeds or the bolt's id, so each run gives the same result.
 */
#include "sky/storm.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "grid_blocks.h"
#include "sky/bolt_mesh.h"

TEST(Storm, flash_shape_and_a_second_flash_keeps_half_the_first) {
    struct Row {
        double age, value;
    };
    // The flash dips to 0.6 at 0.03 s, rises to a second peak of 0.85 at 0.11 s and is out by 0.55
    // s. An age below 0 gives no light.
    for (const Row& r : {Row{0.0, 1.0}, Row{0.03, 0.6}, Row{0.11, 0.85}, Row{0.3, 0.315}, Row{0.55, 0.0},
                         Row{2.0, 0.0}, Row{-0.1, 0.0}})
        EXPECT_NEAR(storm::flash_shape(r.age), r.value, 1e-9) << r.age;

    storm::Flash f;
    f.start(1.0);
    // Half of the running 1.0 is more than the new 0.4, so 0.5 wins and the flash starts again
    // from age 0.
    f.start(0.4);
    EXPECT_EQ(f.amp, 0.5);
    EXPECT_NEAR(f.step(0.0), 0.5, 1e-12);
    // Past 0.55 s the flash is over, and amp is cleared so that it adds nothing to a later one.
    EXPECT_EQ(f.step(1.0), 0.0);
    EXPECT_EQ(f.amp, 0.0);
}

TEST(Storm, heavy_takes_five_seconds_end_to_end) {
    double h = 0.0;
    // 25 steps of 0.1 s are 2.5 s, at 0.2 a second: 0.5. The next 10 s would go well past 1, so
    // the exact 1.0 shows the clamp.
    for (int k = 0; k < 25; ++k) h = storm::step_heavy(h, true, 0.1);
    EXPECT_NEAR(h, 0.5, 1e-9);
    for (int k = 0; k < 100; ++k) h = storm::step_heavy(h, true, 0.1);
    EXPECT_EQ(h, 1.0);
    h = storm::step_heavy(h, false, 5.0);
    EXPECT_EQ(h, 0.0);
}

TEST(Storm, strike_radius_for_players_and_creatures) {
    // The limits themselves are misses: 3.8 for a player and 3.5 for a creature.
    EXPECT_FALSE(storm::hits_player(3.8));
    EXPECT_TRUE(storm::hits_player(3.79));
    EXPECT_FALSE(storm::hits_creature(3.5));
    EXPECT_TRUE(storm::hits_creature(3.49));
}

TEST(Storm, thunder_kind_volume_and_delay_by_distance) {
    struct Row {
        double d;
        int kind;
        double db, t;
    };
    // The kind changes at 150 m, and at 600 m the last kind is in use. The volume falls by 1 for
    // each 400 m: 3 - 100/400 = 2.75 near by, -2 - 150/400 = -2.375 farther off, -7 - 600/400 =
    // -8.5 far away. At 3000 m the drop is held at 4, giving -11, and the delay at 7 s instead of
    // 3000/340 = 8.8 s.
    for (const Row& r : {Row{100.0, 0, 2.75, 100.0 / 340.0}, Row{149.0, 0, 3.0 - 149.0 / 400.0, 149.0 / 340.0},
                         Row{150.0, 1, -2.0 - 0.375, 150.0 / 340.0}, Row{600.0, 2, -8.5, 600.0 / 340.0},
                         Row{3000.0, 2, -11.0, 7.0}}) {
        const storm::Thunder t = storm::thunder_at(r.d);
        EXPECT_EQ(t.kind, r.kind) << r.d;
        EXPECT_NEAR(t.db, r.db, 1e-9) << r.d;
        EXPECT_NEAR(t.t, r.t, 1e-9) << r.d;
    }
    EXPECT_NEAR(storm::thunder_at(100.0).t, 0.29, 0.005);
}

TEST(Storm, bolt_directions_land_near_the_player) {
    engine::Rng rng(3);
    const glm::dvec3 pos = glm::normalize(glm::dvec3(0.2, 0.3, 1.0)) * 3002.0;
    int close = 0;
    for (int k = 0; k < 2000; ++k) {
        const glm::dvec3 d = storm::pick_bolt_dir(pos, rng);
        EXPECT_NEAR(glm::length(d), 1.0, 1e-12);
        // The angle between two unit vectors times the radius gives metres along the ground.
        // Rounding can push the dot product just over 1, where acos gives NaN, hence the min.
        const double dist = std::acos(std::min(1.0, glm::dot(d, glm::normalize(pos)))) * 3002.0;
        EXPECT_GT(dist, 4.9);
        EXPECT_LT(dist, 140.1);
        if (dist < 14.5) ++close;
    }
    // About a tenth of the bolts land within 14.5 m. Chance alone moves the share of 2000 picks by
    // about 0.007, so 0.03 leaves ample room.
    EXPECT_NEAR(close / 2000.0, 0.1, 0.03);
}

TEST(Storm, fog_shortens_with_the_storm_and_takes_new_calm_values) {
    storm::StormFog fog;
    double s = 100.0, e = 200.0;
    // Calm weather changes nothing, but this call takes 100 and 200 as the calm distances.
    EXPECT_FALSE(fog.apply(0.0, s, e));
    EXPECT_TRUE(fog.apply(1.0, s, e));
    // A full storm leaves 0.35 of the near distance and 0.6 of the far one.
    EXPECT_NEAR(s, 35.0, 1e-9);
    EXPECT_NEAR(e, 120.0, 1e-9);
    // Calm again: the calm distances come back, and one changed in calm
    // weather becomes the calm value.
    s = 99.0;
    EXPECT_TRUE(fog.apply(0.0, s, e));
    EXPECT_EQ(s, 100.0);
    EXPECT_EQ(e, 200.0);
    s = 150.0;
    e = 300.0;
    EXPECT_FALSE(fog.apply(0.0, s, e));
    EXPECT_TRUE(fog.apply(0.5, s, e));
    // Half a storm takes half of each cut: 1 - 0.65/2 = 0.675 and 1 - 0.4/2 = 0.8, now of the new
    // calm values.
    EXPECT_NEAR(s, 150.0 * 0.675, 1e-9);
    EXPECT_NEAR(e, 300.0 * 0.8, 1e-9);
}

namespace {

// A sand top cell with neighbours of every kind around it.
GridBlocks sand_patch() {
    GridBlocks g;
    g.column(4, 100, 100, 60, 64, Vox::SAND);
    // Replaces the sand right under the top cell, to show that the cell below is taken without
    // regard to its kind.
    g.put(4, 100, 100, 63, Vox::IRON_ORE);
    g.column(4, 101, 100, 60, 64, Vox::GRASS);
    g.column(4, 99, 100, 60, 64, Vox::STONE);
    g.put(4, 99, 100, 65, Vox::PLANKS);  // not open to the sky
    g.column(4, 100, 101, 60, 64, Vox::PLANKS);
    g.column(4, 100, 99, 60, 64, Vox::DIRT);
    return g;
}

}  // namespace

TEST(Storm, a_crater_is_the_same_for_one_bolt_and_cell) {
    const GridBlocks g = sand_patch();
    const SkyCell top{4, 100, 100, 64};
    int below = 0, runs = 0;
    for (int64_t id = 0; id < 400; ++id) {
        const std::vector<SkyCell> a = storm::crater_cells(id, top, g);
        // The bolt's id and the cell decide the crater, so working it out twice gives equal lists
        // in equal order, with the struck cell first.
        EXPECT_EQ(a, storm::crater_cells(id, top, g));
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a[0], top);
        for (size_t k = 1; k < a.size(); ++k) {
            const SkyCell& c = a[k];
            if (c.i == 100 && c.j == 100) {
                EXPECT_EQ(c.y, 63);  // the ore under it is taken whatever it is
                ++below;
                continue;
            }
            EXPECT_EQ(c.y, 64);
            // Only grass, dirt, sand, snow or stone with air above.
            EXPECT_FALSE(c.i == 99 && c.j == 100) << "stone under planks";
            EXPECT_FALSE(c.i == 100 && c.j == 101) << "planks";
        }
        ++runs;
    }
    // The cell below goes with about 0.6 of the bolts. Over 400 ids chance moves that by about
    // 0.025, well within 0.08.
    EXPECT_NEAR(double(below) / runs, 0.6, 0.08);
    GridBlocks spawn = sand_patch();
    spawn.spawn_everywhere = true;
    // At a spawn not even the struck cell is dug.
    EXPECT_TRUE(storm::crater_cells(1, top, spawn).empty());
}

TEST(Storm, clearing_skips_air_spawn_and_claims_and_reports_wrapped_columns) {
    GridBlocks g;
    // Column -1 of face 4 lies on the neighbouring face.
    g.put(4, -1, 200, 64, Vox::DIRT);
    g.put(4, 5, 5, 64, Vox::DIRT);
    // Three cells go in and two come out: layer 65 of column 5, 5 is air and is left out of the
    // report.
    const std::vector<SkyCell> report = storm::clear_cells({{4, -1, 200, 64}, {4, 5, 5, 65}, {4, 5, 5, 64}}, g);
    ASSERT_EQ(report.size(), 2u);
    const ColumnRef w = Geom::wrap_column(4, -1, 200);
    // The report names the cell by its wrapped address on the neighbouring face, not by the -1 it
    // was asked with.
    EXPECT_EQ(report[0], (SkyCell{w.face, w.i, w.j, 64}));
    EXPECT_NE(report[0].face, 4);
    EXPECT_EQ(g.block(4, 5, 5, 64), Vox::AIR);

    GridBlocks claimed;
    claimed.put(4, 5, 5, 64, Vox::DIRT);
    claimed.claim_everywhere = true;
    EXPECT_TRUE(storm::clear_cells({{4, 5, 5, 64}}, claimed).empty());
    EXPECT_EQ(claimed.block(4, 5, 5, 64), Vox::DIRT);
}

TEST(BoltMesh, ribbons_face_the_eye_and_branches_add_triangles) {
    engine::Rng rng(9);
    const glm::dvec3 from(0, 3300, 0), to(0, 3000, 0), eye(2000, 3150, 0);
    const BoltMesh m = BoltMesh::build(from, to, eye, rng);
    ASSERT_EQ(m.positions.size(), m.alpha.size());
    ASSERT_EQ(m.positions.size() % 3, 0u);
    // Main core and halo: 22 segments x 2 triangles x 2 ribbons; 2..4 branches
    // of 7 segments x 2 triangles x 2 ribbons.
    const size_t tris = m.positions.size() / 3;
    // That makes 88 + 56 = 144 to 88 + 112 = 200 triangles.
    EXPECT_GE(tris, 88u + 2u * 28u);
    EXPECT_LE(tris, 88u + 4u * 28u);
    for (size_t k = 0; k < m.positions.size(); k += 3) {
        const glm::dvec3 n = glm::cross(m.positions[k + 1] - m.positions[k], m.positions[k + 2] - m.positions[k]);
        const glm::dvec3 to_eye = glm::normalize(eye - m.positions[k]);
        // Three positions in a row make a triangle. Its normal stays within 60 degrees of the line
        // to the eye; abs is there because either side may face it.
        EXPECT_GT(std::abs(glm::dot(glm::normalize(n), to_eye)), 0.5);
    }
    // The ends of the main line are not jittered.
    const std::vector<glm::dvec3> line = BoltMesh::jagged(from, to, 22, 0.16, rng);
    EXPECT_EQ(line.front(), from);
    EXPECT_EQ(line.back(), to);
    // 22 segments have 23 points.
    EXPECT_EQ(line.size(), 23u);
}
