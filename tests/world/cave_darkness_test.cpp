#include "world/cave_darkness.h"

#include <gtest/gtest.h>

#include "engine/render/environment.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"
#include "world/world_look.h"

// Walking into a sealed room darkens the sky's lights to their cave shares;
// walking out brings them back, and in space nothing is dimmed.
TEST(CaveDarkness, sealed_room_dims_the_look_and_the_open_sky_restores_it) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    for (int cj = 118; cj <= 122; ++cj)
        for (int ci = 98; ci <= 102; ++ci) give_data(w, {ChunkKey{4, ci, cj}});
    WorldLook& look = w.look();
    const float ambient = look.env()->ambient_energy;
    const glm::vec3 fog = look.env()->fog_light_color;
    s.follow();
    const int i = 1608, j = 1928;
    for (int y = 50; y <= 52; ++y) ASSERT_TRUE(w.set_block_ijy(4, i, j, y, Vox::AIR));
    s.body->pos = Geom::direction(4, i + 0.5, j + 0.5) * (Geom::layer_radius(51) + 0.5);
    for (int f = 0; f < 180; ++f) s.frame();
    EXPECT_NEAR(look.env()->ambient_energy, ambient * 0.015f, 1e-5);
    EXPECT_NEAR(look.env()->background_energy, 0.0f, 1e-6);
    EXPECT_NEAR(look.env()->fog_light_color.x, fog.x * 0.05f, 1e-5);
    EXPECT_FALSE(look.env()->sky_reflections);
    EXPECT_FALSE(look.moon_light()->visible);
    // Out under the sky again: the sky clock's values as they were.
    s.body->pos = Geom::direction(4, i + 0.5, j + 0.5) * (Geom::layer_radius(62) + 1.6);
    for (int f = 0; f < 120; ++f) s.frame();
    EXPECT_FLOAT_EQ(look.env()->ambient_energy, ambient);
    EXPECT_FLOAT_EQ(look.env()->background_energy, 1.0f);
    EXPECT_TRUE(look.env()->sky_reflections);
    EXPECT_TRUE(w.cave_darkness().ray_to_sky(s.body->pos, glm::normalize(s.body->pos)));
    // In space the measure stops and nothing is dimmed, wherever the body is.
    s.body->pos = Geom::direction(4, i + 0.5, j + 0.5) * (Geom::layer_radius(51) + 0.5);
    w.look().set_space_mode(w, true);
    for (int f = 0; f < 120; ++f) s.frame();
    EXPECT_FLOAT_EQ(look.env()->ambient_energy, ambient);
}
