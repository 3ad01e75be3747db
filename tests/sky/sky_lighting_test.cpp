/*
 * Checks the light values computed for a moment of the sky and the look drawn for a night.
 * SkyLighting::compute takes the sun's direction, the local up, storm, flash and the space flag,
 * and returns energies, colour and light bases without keeping state. NightLook::choose draws its
 * values from a night number and a planet seed, so equal arguments must give equal skies.
 */
#include "sky/sky_lighting.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "sky/night_look.h"

TEST(SkyLighting, values_by_sun_height_storm_and_space) {
    struct Row {
        const char* what;
        glm::dvec3 sun;
        double storm, flash;
        bool space;
        double day, dusk, sun_energy, ambient, moon;
    };
    // Storm dims sun and ambient by 1 - 0.65 * storm: at 0.5 that is 0.675, at 1 it is 0.35, so
    // noon falls from 1.3 to 0.455. The moon dims less, from 0.8 to 0.32. A flash adds 1.6 times
    // its strength to ambient only. In space the flash of 0.7 and the moon both drop out, and
    // ambient is 0.25.
    const Row rows[] = {
        {"horizon", {1, 0, 0}, 0.0, 0.0, false, 0.0, 1.0, 0.05, 0.1, 0.0},
        {"horizon in a storm", {1, 0, 0}, 0.5, 0.0, false, 0.0, 1.0, 0.05 * 0.675, 0.1 * 0.675, 0.0},
        {"noon", {0, 1, 0}, 0.0, 0.0, false, 1.0, 0.0, 1.3, 0.42, 0.0},
        {"full storm at noon", {0, 1, 0}, 1.0, 0.0, false, 1.0, 0.0, 0.455, 0.42 * 0.35, 0.0},
        {"flash at noon", {0, 1, 0}, 0.0, 0.5, false, 1.0, 0.0, 1.3, 0.42 + 0.8, 0.0},
        {"midnight", {0, -1, 0}, 0.0, 0.0, false, 0.0, 0.0, 0.05, 0.1, 0.8},
        {"midnight storm", {0, -1, 0}, 1.0, 0.0, false, 0.0, 0.0, 0.05 * 0.35, 0.1 * 0.35, 0.32},
        {"space at midnight", {0, -1, 0}, 0.0, 0.7, true, 0.0, 0.0, 0.05, 0.25, 0.0},
    };
    for (const Row& r : rows) {
        SkyLightInput in;
        in.sun_dir = r.sun;
        in.up = {0, 1, 0};
        in.storm = r.storm;
        in.flash = r.flash;
        in.space = r.space;
        const SkyLightValues v = SkyLighting::compute(in);
        EXPECT_NEAR(v.day_amount, r.day, 1e-9) << r.what;
        EXPECT_NEAR(v.dusk_amount, r.dusk, 1e-9) << r.what;
        EXPECT_NEAR(v.sun_energy, r.sun_energy, 1e-9) << r.what;
        EXPECT_NEAR(v.ambient_energy, r.ambient, 1e-9) << r.what;
        EXPECT_NEAR(v.moon_energy, r.moon, 1e-9) << r.what;
        // Visibility follows the energy, so a moon too weak to matter is not shown at all.
        EXPECT_EQ(v.moon_visible, r.moon > 0.001) << r.what;
        EXPECT_EQ(v.space_amount, r.space ? 1.0 : 0.0) << r.what;
        if (r.space) {
            EXPECT_EQ(v.shader_flash, 0.0) << r.what;
        }
    }
}

TEST(SkyLighting, sun_colour_goes_warm_at_dusk_and_lights_face_their_way) {
    SkyLightInput in;
    // The sun lies exactly on the horizon, so dusk is full and the colour shift is at its largest:
    // green falls to 0.744 and blue to 0.536, while red stays.
    in.sun_dir = glm::normalize(glm::dvec3(1, 0, 0.3));
    in.up = {0, 1, 0};
    const SkyLightValues v = SkyLighting::compute(in);
    EXPECT_NEAR(v.sun_color.x, 1.0, 1e-9);
    EXPECT_NEAR(v.sun_color.y, 1.0 - 0.8 * 0.32, 1e-9);
    EXPECT_NEAR(v.sun_color.z, 1.0 - 0.8 * 0.58, 1e-9);
    // -Z of the sun's basis shines from the sun toward the planet; the moon's
    // comes from the other side.
    const glm::dvec3 sun_fwd = -v.sun_basis[2];
    const glm::dvec3 moon_fwd = -v.moon_basis[2];
    EXPECT_NEAR(glm::dot(sun_fwd, -in.sun_dir), 1.0, 1e-9);
    EXPECT_NEAR(glm::dot(moon_fwd, in.sun_dir), 1.0, 1e-9);
    // Near the y axis the basis is built against x and stays orthonormal.
    in.sun_dir = {0, 1, 0};
    const glm::dmat3 b = SkyLighting::compute(in).sun_basis;
    EXPECT_NEAR(glm::length(b[0]), 1.0, 1e-9);
    EXPECT_NEAR(glm::dot(b[0], b[1]), 0.0, 1e-9);
}

TEST(NightLook, one_night_and_planet_always_look_alike) {
    const NightLook a = NightLook::choose(5, 1337), b = NightLook::choose(5, 1337);
    EXPECT_EQ(a.band_n, b.band_n);
    EXPECT_EQ(a.aurora, b.aurora);
    EXPECT_EQ(a.meteor_seed, b.meteor_seed);
    EXPECT_EQ(a.neb_amp[1], b.neb_amp[1]);
    // The same night with another planet's seed must give a different sky.
    const NightLook c = NightLook::choose(5, 55103);
    EXPECT_NE(a.band_n, c.band_n);
    EXPECT_NE(a.meteor_seed, c.meteor_seed);
}

TEST(NightLook, draws_stay_in_their_ranges_and_aurora_mostly_takes_the_planets_pair) {
    int own = 0, aurora_nights = 0;
    const int nights = 2000;
    for (int64_t n = 0; n < nights; ++n) {
        const NightLook l = NightLook::choose(n, 1337);
        EXPECT_NEAR(glm::length(l.band_n), 1.0, 1e-9);
        EXPECT_GE(l.milky_amp, 0.45);
        EXPECT_LT(l.milky_amp, 1.15);
        EXPECT_GE(l.star_mul, 0.75);
        EXPECT_LT(l.star_mul, 1.35);
        // Either no aurora at all or a clearly visible one; faint values between 0 and 0.6 are not
        // drawn.
        EXPECT_TRUE(l.aurora == 0.0 || (l.aurora >= 0.6 && l.aurora < 1.0));
        EXPECT_GE(l.meteor_rate, 0.25);
        EXPECT_LT(l.meteor_rate, 0.6);
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(l.neb_amp[k], 0.0);
            EXPECT_LT(l.neb_amp[k], 0.55);
            EXPECT_GE(l.neb_size[k], 0.04);
        }
        // Counted on every night, including those without an aurora, because the pair is drawn
        // regardless. The expected share is therefore taken over all nights: 0.7 + 0.075 = 0.775.
        if (l.aurora_pair == NightLook::planet_aurora_pair(1337)) ++own;
        if (l.aurora > 0.0) ++aurora_nights;
    }
    // 70% take the planet's own pair, and a quarter of the rest hit it by chance.
    EXPECT_NEAR(double(own) / nights, 0.7 + 0.3 * 0.25, 0.04);
    // About a third of the nights have an aurora. Over 2000 nights the share would stray by
    // roughly 0.01, so 0.04 leaves room, and with fixed seeds the result repeats on each run.
    EXPECT_NEAR(double(aurora_nights) / nights, 0.34, 0.04);
}
