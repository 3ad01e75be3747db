/*
 * Drives the sky part of a World frame by frame and checks what comes out: the night look, the
 * light, the rain or snow and the hurt done by a strike. A SkyScene holds a World with just that
 * part and starts on planet 0. The tests set the clock by hand, run a frame so that the part acts
 * on it, then read the result from the clock, from the precipitation callback or from fakes.
 */
#include "sky/sky_part.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "fake_rain_listener.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "engine/render/shader_material.h"
#include "sky/weather_fx.h"
#include "player/fake_strikeable.h"
#include "world/world_fixture.h"

namespace {

// Members are initialised in the order they stand, so s comes first: part and sky are references
// into the World it makes. The -2 in last_night and last_planet matches no look met here, so the
// first frame gets recorded.
struct SkyScene {
    WorldScene s{{}, WorldPartsSetup{.only = std::vector<WorldPart>{WorldPart::SKY}}};
    SkyPart& part = *s.world->part<SkyPart>();
    Sky& sky = *part.sky();
    std::vector<std::pair<int64_t, int64_t>> nights;
    int64_t last_night = -2, last_planet = -2;
    SkyScene() { s.world->load_planet(PlanetTable::profile_of(0)); }
    // Records a change of the night look after each frame.
    void frame() {
        s.frame();
        if (sky.night() == last_night && sky.night_planet() == last_planet) return;
        last_night = sky.night();
        last_planet = sky.night_planet();
        nights.emplace_back(last_night, last_planet);
    }
};

}  // namespace

TEST(SkyPart, night_look_changes_once_a_day_and_with_the_planet) {
    SkyScene f;
    f.sky.day = 0;
    f.frame();
    f.frame();
    ASSERT_EQ(f.nights.size(), 1u);
    f.sky.day = 1;
    f.frame();
    // The day stays 1, so the third entry comes from the new planet's seed alone.
    f.s.world->load_planet(PlanetTable::profile_of(2));
    f.frame();
    ASSERT_EQ(f.nights.size(), 3u);
    EXPECT_EQ(f.nights[1], (std::pair<int64_t, int64_t>(1, PlanetTable::profile_of(0).seed)));
    EXPECT_EQ(f.nights[2], (std::pair<int64_t, int64_t>(1, PlanetTable::profile_of(2).seed)));
}

TEST(SkyPart, nothing_falls_without_a_player_and_nothing_runs_without_the_systems) {
    SkyScene f;
    f.frame();  // no rain and snow systems yet: the rain step leaves the music alone
    std::vector<PrecipitationState> shown;
    auto music = std::make_unique<FakeRainListener>();
    // Taken before the move: the listener keeps its heap address when the part takes it over, so
    // heard can still be read.
    const FakeRainListener& heard = *music;
    f.part.show_precipitation = [&](const PrecipitationState& st) { shown.push_back(st); };
    f.part.set_rain_listener(std::move(music));
    f.frame();
    // The first frame ran before the callback was set, so the one entry belongs to the second
    // frame and comes even with nothing falling.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown.back().falling);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_FALSE(heard.rain_on);
}

TEST(SkyPart, the_sky_lights_the_scene_from_the_viewers_up) {
    SkyScene f;
    EXPECT_EQ(SkyPart::clock_of(*f.s.world), &f.sky);
    f.s.follow();
    f.sky.from_server = true;
    f.sky.time_of_day = 0.25;  // noon over +z, where the body stands
    f.frame();
    ASSERT_TRUE(f.sky.built());
    const SkyLightValues& v = f.sky.last_light();
    EXPECT_GT(v.day_amount, 0.9);
    EXPECT_FALSE(v.moon_visible);
    // Half a day after noon the sun is behind the planet, so the day amount is exactly 0.
    f.sky.time_of_day = 0.75;
    f.frame();
    EXPECT_EQ(f.sky.last_light().day_amount, 0.0);
    EXPECT_TRUE(f.sky.last_light().moon_visible);
    // The shader's own square clouds stay off in play.
    const auto* cover = std::get_if<float>(f.sky.material()->param("cloud_cover"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(*cover, 0.0f);
}

TEST(SkyPart, rain_falls_at_night_in_a_storm_and_the_mask_gets_built) {
    SkyScene f;
    f.s.follow();
    f.s.put_body_over(ChunkKey{4, 136, 136});
    ASSERT_TRUE(f.s.run_until_idle());
    f.sky.from_server = true;
    f.sky.set_wx(0.9);
    f.sky.time_of_day = 0.75;
    std::vector<PrecipitationState> shown;
    f.part.show_precipitation = [&](const PrecipitationState& st) { shown.push_back(st); };
    // One frame would not do: heavy climbs by 0.2 a second, so it needs over 1 s of storm to pass
    // 0.2.
    for (int k = 0; k < 80; ++k) f.frame();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().falling);
    EXPECT_TRUE(f.part.precipitation().mask().ready());
    EXPECT_GT(f.part.weather_fx()->heavy, 0.2);
    // A planet without weather keeps its clock dry whatever the server says.
    f.s.world->load_planet(PlanetTable::profile_of(2));
    // Still night and the same 0.9 as in the wet case above, so the planet is what makes the
    // difference.
    f.sky.set_from_server(0.75, 0.9, 3);
    f.frame();
    EXPECT_EQ(f.sky.wx, 0.0);
    EXPECT_FALSE(shown.back().falling);
}

TEST(SkyPart, a_strike_hurts_the_creatures_within_35_dm_of_its_ground) {
    SkyScene f;
    const glm::dvec3 ground(0.0, 0.0, 3000.0);
    auto* near = f.s.world->make_child<FakeStrikeable>();
    // Node positions are floats, spaced about 0.0002 apart near 3000, so 3.4 and 3.6 stay clearly
    // on their sides of the 3.5 radius.
    near->position = glm::vec3(ground + glm::dvec3(3.4, 0.0, 0.0));
    auto* far = f.s.world->make_child<FakeStrikeable>();
    far->position = glm::vec3(ground + glm::dvec3(0.0, 3.6, 0.0));
    StormEffects* effects = f.part.weather_fx()->effects();
    ASSERT_TRUE(effects);
    effects->hit_creatures(ground, 3.5, 6.0);
    EXPECT_EQ(near->taken(), 6.0);
    EXPECT_EQ(far->taken(), 0.0);
    // Without a sound library no thunder is played.
    EXPECT_FALSE(effects->play_thunder(0, 0, 0.0, 1.0));
}
