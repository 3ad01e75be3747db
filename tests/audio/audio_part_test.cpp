#include "audio/audio_part.h"

#include <vector>

#include <gtest/gtest.h>

#include "sky/planet_table.h"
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
