#include "player/hand_fx.h"

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "planet/geom.h"
#include "planet/vox.h"

TEST(HandFx, hits_breaks_and_placing_ask_for_sound_and_particles) {
    Sfx sfx;
    engine::NullAudio audio;
    HandFx fx(&sfx, &audio, 3);
    std::vector<ParticleShot> shots;
    fx.shot_sink = [&](const ParticleShot& s) { shots.push_back(s); };
    const BlockCell cell{4, 2176, 2176, 64};
    const glm::dvec3 centre = Geom::block_center(4, 2176, 2176, 64);
    const glm::dvec3 up = glm::normalize(centre);

    fx.hit_effect(cell, Vox::STONE, false);
    fx.hit_effect(cell, Vox::GRASS, true);
    fx.place_fx_block(cell, Vox::GLASS);
    fx.place_fx_prop(centre, up, 0);
    EXPECT_EQ(audio.play_count(), 4);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].amount, 10);
    EXPECT_EQ(shots[1].amount, 22);
    EXPECT_NEAR(glm::length(shots[0].position - (centre + up * 0.5)), 0.0, 1e-9);
    EXPECT_NEAR(glm::dot(shots[0].gravity, up), -9.0, 1e-9);
    EXPECT_NEAR(glm::length(shots[1].colour_start - glm::vec4(0.28f, 0.6f, 0.24f, 1.0f)), 0.0, 1e-6);
    // The glass dust glints; the ring rises from the cell's floor.
    EXPECT_TRUE(shots[2].sparkles);
    EXPECT_NEAR(glm::dot(shots[2].position - centre, up), -0.4, 1e-9);
    // Every emitter stands on the local up.
    for (const ParticleShot& s : shots) EXPECT_NEAR(glm::dot(s.basis[1], up), 1.0, 1e-9);

    // Without a sound library or device only the particles remain.
    HandFx silent(nullptr, nullptr, 3);
    silent.hit_effect(cell, Vox::LOG, false);
    silent.pickup_pop(centre);
}
