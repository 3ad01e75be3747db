#include "planet/sky_openness.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "living_ground_fixture.h"

namespace {

constexpr int F = 4;
constexpr int C = 1608;  // the middle of chunk (100, 100)

// 7 x 7 chunks around C, stone up to `ground`.
void load_around(LivingGround& g, int ground) { g.load_block(F, 97, 97, 7, ground); }

glm::dvec3 eye_in(int i, int j, int layer, double above = 0.6) {
    return Geom::direction(F, i + 0.5, j + 0.5) * (Geom::layer_radius(layer) + above);
}

double settle(SkyOpenness& s, const glm::dvec3& eye, double seconds = 3.0, int64_t serial = 0) {
    const glm::dvec3 up = glm::normalize(eye);
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) s.update(1.0 / 60.0, eye, up, serial);
    return s.openness();
}

}  // namespace

TEST(SkyOpenness, OpenSkyCaveAndShaft) {
    {
        LivingGround g;
        load_around(g, 60);
        SkyOpenness s(g.blocks);
        EXPECT_DOUBLE_EQ(settle(s, eye_in(C, C, 61)), 1.0);
        EXPECT_DOUBLE_EQ(s.last_rays(), 1.0);
    }
    {
        // A sealed room of 5 x 5 x 3 under 40 layers of stone.
        LivingGround g;
        load_around(g, 100);
        g.put_box(F, C - 2, C + 2, C - 2, C + 2, 60, 62, Vox::AIR);
        SkyOpenness s(g.blocks);
        const glm::dvec3 eye = eye_in(C, C, 61);
        const glm::dvec3 up = glm::normalize(eye);
        // It darkens at 1.4 a second once the measure has seen the rays.
        for (int f = 0; f < 30; ++f) s.update(1.0 / 60.0, eye, up, 0);
        EXPECT_GT(s.openness(), 0.4);
        EXPECT_DOUBLE_EQ(settle(s, eye), 0.0);
        EXPECT_DOUBLE_EQ(s.hole_cached(), 0.0);
        const SkyDimming d = SkyOpenness::dimming(s.openness(), false);
        EXPECT_DOUBLE_EQ(d.ambient, 0.015);
        EXPECT_DOUBLE_EQ(d.background, 0.0);
        EXPECT_DOUBLE_EQ(d.sun, 0.0);
        EXPECT_DOUBLE_EQ(d.moon, 0.0);
        EXPECT_FALSE(d.reflections);
        EXPECT_DOUBLE_EQ(SkyOpenness::dimming(0.0, true).sun, 1.0) << "a sun that casts shadows is left alone";
    }
    {
        // Five steps along a tunnel from the foot of a shaft open to the sky.
        LivingGround g;
        load_around(g, 100);
        g.put_box(F, C, C + 5, C, C, 61, 61, Vox::AIR);
        g.put_box(F, C + 5, C + 5, C, C, 62, 100, Vox::AIR);
        SkyOpenness s(g.blocks);
        EXPECT_NEAR(settle(s, eye_in(C, C, 61, 0.5)), 0.7 * std::sqrt(0.75), 1e-9);
        EXPECT_LT(s.last_rays(), 0.1);
    }
}

TEST(SkyOpenness, GlassLeavesAndWaterAboveDoNotDarken) {
    for (const int roof : {Vox::GLASS, Vox::LEAVES, Vox::BIRCH_LEAVES, Vox::WATER}) {
        LivingGround g;
        load_around(g, 60);
        g.put_box(F, C - 40, C + 40, C - 40, C + 40, 64, 70, roof);
        SkyOpenness s(g.blocks);
        EXPECT_DOUBLE_EQ(settle(s, eye_in(C, C, 61)), 1.0) << roof;
    }
    // The same roof of planks closes the sky.
    LivingGround g;
    load_around(g, 60);
    g.put_box(F, C - 40, C + 40, C - 40, C + 40, 64, 64, Vox::PLANKS);
    SkyOpenness s(g.blocks);
    EXPECT_LT(settle(s, eye_in(C, C, 61)), 0.7);
}

TEST(SkyOpenness, RaysAcrossAFaceSeamUseTheMarchingTest) {
    LivingGround g;
    // Face 4's edge at i = 0 meets face 1; both sides loaded.
    g.load_block(4, 0, 98, 3, 60);
    for (int cj = 97; cj < 102; ++cj)
        for (int ci = 268; ci < 272; ++ci) g.load(ChunkKey{1, ci, cj}, 60);
    SkyOpenness s(g.blocks);
    const glm::dvec3 eye = Geom::direction(4, 2.5, 1600.5) * (Geom::layer_radius(61) + 1.0);
    const glm::dvec3 up = glm::normalize(eye);
    const auto [ai, aj, n] = Geom::grid_axes(4, 2.5, 1600.5);
    const glm::dvec3 dir = glm::normalize(-ai + 0.3 * up);
    const GeomLocation end = Geom::locate(eye + dir * SkyOpenness::CAVE_RAY_LEN);
    ASSERT_NE(end.face, 4);
    EXPECT_TRUE(s.ray_to_sky(eye, dir));
    // A wall on the other face stops it, as the march finds it.
    const BlockCell across = Geom::block_at(eye + dir * 8.0);
    ASSERT_NE(across.face, 4);
    for (int y = 60; y < 100; ++y)
        for (int dj = -3; dj <= 3; ++dj)
            for (int di = -3; di <= 3; ++di)
                g.put_box(across.face, across.i + di, across.i + di, across.j + dj, across.j + dj, y, y, Vox::STONE);
    EXPECT_FALSE(s.ray_to_sky(eye, dir));
    EXPECT_EQ(s.ray_to_sky(eye, dir), s.ray_to_sky_steps(eye, dir));
}

TEST(SkyOpenness, SweepIsSkippedWhileStillUnlessTheEditSerialChanges) {
    LivingGround g;
    load_around(g, 60);
    SkyOpenness s(g.blocks);
    const glm::dvec3 eye = eye_in(C, C, 61);
    const glm::dvec3 up = glm::normalize(eye);
    for (int f = 0; f < 6; ++f) s.update(1.0 / 60.0, eye, up, 7);
    ASSERT_EQ(s.sweeps_begun(), 1);
    ASSERT_EQ(s.ray_next(), 0);
    // Moved 0.15 m, same serial, under 2 s: no new sweep.
    for (int f = 0; f < 60; ++f) s.update(1.0 / 60.0, eye + up * 0.15, up, 7);
    EXPECT_EQ(s.sweeps_begun(), 1);
    // A block write anywhere starts one.
    s.update(1.0 / 60.0, eye, up, 8);
    EXPECT_EQ(s.sweeps_begun(), 2);
    for (int f = 0; f < 5; ++f) s.update(1.0 / 60.0, eye, up, 8);
    // Still and unchanged: again only after 2 s.
    for (int f = 0; f < 110; ++f) s.update(1.0 / 60.0, eye, up, 8);
    EXPECT_EQ(s.sweeps_begun(), 2);
    for (int f = 0; f < 15; ++f) s.update(1.0 / 60.0, eye, up, 8);
    EXPECT_EQ(s.sweeps_begun(), 3);
    // Moving 0.2 m or more starts one at once.
    for (int f = 0; f < 6; ++f) s.update(1.0 / 60.0, eye, up, 8);
    s.update(1.0 / 60.0, eye + up * 0.25, up, 8);
    EXPECT_EQ(s.sweeps_begun(), 4);
}

TEST(SkyOpenness, OddEyesGiveDefinedValues) {
    struct Case {
        const char* name;
        glm::dvec3 eye;
        bool loaded;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"below layer 0", eye_in(C, C, 0, -20.0), true},
        {"above layer 127", eye_in(C, C, 127, 50.0), true},
        {"on a cube corner", glm::normalize(glm::dvec3(1, 1, 1)) * (Geom::layer_radius(61) + 0.6), false},
        {"on a face edge", glm::normalize(glm::dvec3(1, 0.2, 1)) * (Geom::layer_radius(61) + 0.6), false},
        {"in missing chunks", eye_in(C, C, 61), false},
        {"at the centre", glm::dvec3(0.0), true},
        {"not finite", glm::dvec3(inf, 0.0, 0.0), true},
    };
    for (const Case& c : cases) {
        LivingGround g;
        if (c.loaded) load_around(g, 60);
        SkyOpenness s(g.blocks);
        const glm::dvec3 up = glm::length(c.eye) > 1.0 && std::isfinite(c.eye.x) ? glm::normalize(c.eye) : glm::dvec3(0, 1, 0);
        for (int f = 0; f < 240; ++f) s.update(1.0 / 60.0, c.eye, up, 0);
        EXPECT_GE(s.openness(), 0.0) << c.name;
        EXPECT_LE(s.openness(), 1.0) << c.name;
        for (int k = 0; k < SkyOpenness::RAY_COUNT; ++k) (void)s.ray_to_sky(c.eye, SkyOpenness::sky_dir(k, up));
    }
    // Unloaded chunks read as air: a cave whose neighbourhood is missing looks open.
    LivingGround g;
    SkyOpenness s(g.blocks);
    EXPECT_DOUBLE_EQ(settle(s, eye_in(C, C, 61)), 1.0);
    // A chunk that reaches the top layer: its ceiling is 128 and rays end by length.
    LivingGround h;
    load_around(h, 60);
    h.put_box(F, C + 30, C + 30, C + 30, C + 30, 61, 127, Vox::STONE);
    SkyOpenness t(h.blocks);
    EXPECT_DOUBLE_EQ(settle(t, eye_in(C, C, 61)), 1.0);
    EXPECT_EQ(t.ceiling_layer(), 128);
}

TEST(SkyOpenness, FanDirectionsHaveTheirElevations) {
    const glm::dvec3 up = glm::normalize(glm::dvec3(0.3, 0.4, 0.86));
    const auto elevation = [&](int k) {
        return std::asin(std::clamp(glm::dot(SkyOpenness::sky_dir(k, up), up), -1.0, 1.0)) * 180.0 / 3.14159265358979;
    };
    EXPECT_NEAR(elevation(0), 90.0, 1e-6);
    EXPECT_NEAR(elevation(1), 32.0, 0.1);
    EXPECT_NEAR(elevation(2), 51.3, 0.1);
    EXPECT_NEAR(elevation(9), 14.0, 0.1);
    EXPECT_NEAR(elevation(20), 14.0, 0.1);
}
