#include "sky/sky_part.h"

#include <vector>

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "sky/sky.h"
#include "world/world_fixture.h"

namespace {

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
    int music_calls = 0;
    f.part.show_precipitation = [&](const PrecipitationState& st) { shown.push_back(st); };
    f.part.rain_music = [&](bool, double) { ++music_calls; };
    f.frame();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown.back().falling);
    EXPECT_EQ(music_calls, 1);
}
