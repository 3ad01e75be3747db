/*
 * Checks the sky clock by itself, without a World. A Sky has to be built on an Environment before
 * it takes a planet profile. From then on update and update_moon turn its time of day into light
 * and ambient values, and set_night puts a look into the sky material. The tests read the results
 * back from the lights, the environment and the material parameters.
 */
#include "sky/sky.h"

#include <gtest/gtest.h>

#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/shader_material.h"
#include "sky/planet_table.h"

TEST(Sky, a_clock_never_built_takes_no_profile_and_a_built_one_draws_the_background) {
    Sky bare;
    bare.apply_profile(PlanetTable::profile_of(1));  // Arida: no weather
    EXPECT_FALSE(bare.no_weather());
    EXPECT_FALSE(bare.built());

    Sky sky;
    engine::Environment env;
    sky.build(env);
    ASSERT_TRUE(sky.built());
    EXPECT_EQ(env.background, engine::BackgroundMode::Sky);
    EXPECT_EQ(env.sky_material, sky.material());
    EXPECT_EQ(sky.night(), 0);
    sky.apply_profile(PlanetTable::profile_of(1));
    EXPECT_TRUE(sky.no_weather());
    EXPECT_EQ(sky.day_top, PlanetTable::PLANETS[1].sky_top);
}

TEST(Sky, update_writes_the_lights_and_the_environment_whole) {
    Sky sky;
    engine::Environment env;
    sky.build(env);
    engine::DirectionalLight3D sun, moon;
    sky.time_of_day = 0.25;
    // Zero seconds pass, so the clock still stands at noon for the two updates.
    sky.advance(0.0);
    sky.update(&sun, &env, {0, 0, 1}, false);
    sky.update_moon(&moon, {0, 0, 1}, false);
    EXPECT_GT(sun.energy, 1.2f);
    // Full daylight gives 0.1 + 0.32 = 0.42.
    EXPECT_NEAR(env.ambient_energy, 0.1 + 0.32 * 1.0, 1e-6);
    EXPECT_FALSE(moon.visible);
    // In space: flat ambient, no moon, the flash kept out of the sky.
    sky.flash = 0.8;
    sky.update(&sun, &env, {0, 0, 1}, true);
    sky.update_moon(&moon, {0, 0, 1}, true);
    EXPECT_FLOAT_EQ(env.ambient_energy, 0.25f);
    EXPECT_FALSE(moon.visible);
    EXPECT_EQ(*std::get_if<float>(sky.material()->param("flash")), 0.0f);
    // Without a sun light nothing happens.
    sky.update(nullptr, &env, {0, 0, 1}, false);
    // The 0.25 left by the update in space is still there although this call asks for the ground
    // look: a null sun stops the environment from being written too.
    EXPECT_FLOAT_EQ(env.ambient_energy, 0.25f);
}

TEST(Sky, set_night_writes_the_chosen_look) {
    Sky sky;
    engine::Environment env;
    sky.build(env);
    sky.set_night(5, 1337);
    // The look depends on the night and the seed alone, so choosing it again gives the values to
    // expect. The material stores floats, hence the casts before the exact comparison.
    const NightLook want = NightLook::choose(5, 1337);
    EXPECT_EQ(*std::get_if<float>(sky.material()->param("aurora")), float(want.aurora));
    EXPECT_EQ(*std::get_if<float>(sky.material()->param("star_mul")), float(want.star_mul));
    EXPECT_EQ(sky.night_look.band_n, want.band_n);
}
