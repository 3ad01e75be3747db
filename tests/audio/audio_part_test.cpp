#include "audio/audio_part.h"

#include <filesystem>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "audio/music.h"
#include "audio/fake_voice_node.h"
#include "creatures/night_watch.h"
#include "engine/audio/null_audio.h"
#include "engine/files/user_paths.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world_fixture.h"

TEST(AudioPart, sounds_prewarm_after_8_s_then_one_row_every_0_4_s) {
    std::vector<int> prewarmed;
    WorldScene s([&](World& w) { w.add_component(std::make_unique<AudioPart>(3, [&](int row) { prewarmed.push_back(row); })); },
                 WorldPartsSetup{.only = std::vector<WorldPart>{}});
    s.world->load_planet(PlanetTable::profile_of(0));
    s.follow();
    for (int n = 0; n < 479; ++n) s.frame();  // just under 8 s at 60 frames a second
    EXPECT_TRUE(prewarmed.empty());
    for (int n = 0; n < 2; ++n) s.frame();
    EXPECT_EQ(prewarmed, (std::vector<int>{0}));
    for (int n = 0; n < 24 * 4; ++n) s.frame();
    EXPECT_EQ(prewarmed, (std::vector<int>{0, 1, 2}));  // every row once, then nothing
}

TEST(AudioPart, the_music_plays_on_the_output_turns_to_night_with_the_sky_and_voice_volume_reaches_the_voice) {
    engine::NullAudio audio;
    WorldPartsSetup parts;
    parts.audio = &audio;
    WorldScene s({}, parts);
    // A network node with a voice node, where the client's Net keeps it.
    engine::Node* net = s.tree.root()->make_child<engine::Node>("Net");
    auto* voice = net->make_child<FakeVoiceNode>();
    s.world->load_planet(PlanetTable::profile_of(0));
    s.follow();
    s.frame();
    Music* music = s.world->part<AudioPart>()->music();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->player());
    EXPECT_EQ(music->player()->bus(), "Music");
    EXPECT_GE(audio.buses().find("Music"), 0);
    EXPECT_FALSE(music->night());
    // The normal build composes the tracks into the resource folder; a build
    // without them runs silent.
    std::error_code ec;
    if (std::filesystem::exists(engine::resource_path(Music::TRACKS[0]), ec)) {
        EXPECT_TRUE(music->player()->playing());
        EXPECT_FALSE(music->current_path().empty());
        EXPECT_TRUE(music->rain_player());
    }

    // The sun under the player's horizon: night music; back up: day music.
    Sky* sky = s.world->part<SkyPart>()->sky();
    const glm::dvec3 up = glm::normalize(s.body->pos);
    for (double t : {0.55, 0.6, 0.7, 0.8, 0.9, 0.95}) {
        sky->time_of_day = t;
        sky->advance(0.0);  // the sun follows a time written directly
        if (sky->sun_height(up) < -0.2) break;
    }
    ASSERT_LT(sky->sun_height(up), NightWatch::NIGHT_SUN);
    s.frame();
    EXPECT_TRUE(music->night());
    sky->time_of_day = 0.27;
    sky->advance(0.0);
    ASSERT_GT(sky->sun_height(up), NightWatch::NIGHT_SUN);
    s.frame();
    EXPECT_FALSE(music->night());

    s.world->apply_live_setting("voice_volume");
    s.world->apply_live_setting("clouds");
    EXPECT_EQ(voice->volume_applied, 1);
}
