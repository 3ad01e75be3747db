/*
 * Effects of the hands are captured here instead of being played: NullAudio counts the sounds and
 * shot_sink receives each ParticleShot, so positions, colours and gravity can be compared with the
 * cell's geometry. The squash of a placed prop is checked separately, by stepping a scene tree
 * through the animation with fixed frame times.
 */
#include "player/hand_fx.h"
#include "player/prop_spring.h"

#include <memory>

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"

// Four calls give four sounds and four shots in the same order: shots[0] is the stone hit, [1] the
// grass break, [2] the glass block and [3] the prop.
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
    // The burst starts on the cell's outer face, half a block above its centre, and falls towards
    // the planet's middle, not along a fixed world axis.
    EXPECT_NEAR(glm::length(shots[0].position - (centre + up * 0.5)), 0.0, 1e-9);
    EXPECT_NEAR(glm::dot(shots[0].gravity, up), -9.0, 1e-9);
    EXPECT_NEAR(glm::length(shots[1].colour_start - glm::vec4(0.28f, 0.6f, 0.24f, 1.0f)), 0.0, 1e-6);
    // The glass dust glints; the ring rises from the cell's floor.
    EXPECT_TRUE(shots[2].sparkles);
    // The floor is 0.5 below the centre, so the ring starts 0.1 above it.
    EXPECT_NEAR(glm::dot(shots[2].position - centre, up), -0.4, 1e-9);
    // Every emitter stands on the local up.
    for (const ParticleShot& s : shots) EXPECT_NEAR(glm::dot(s.basis[1], up), 1.0, 1e-9);

    // Without a sound library or device only the particles remain.
    HandFx silent(nullptr, nullptr, 3);
    // No sink is set on this one either; the calls only have to return.
    silent.hit_effect(cell, Vox::LOG, false);
    silent.pickup_pop(centre);
}

TEST(PropSpring, drawn_parts_squash_stretch_and_settle_at_their_scale) {
    engine::SceneTree tree;
    auto root = std::make_unique<engine::Node>("Game");
    engine::Node* prop = root->make_child<engine::Node>("Prop");
    auto* body = prop->make_child<engine::MeshInstance3D>("Body");
    body->scale = glm::vec3(2.0f);
    auto* hidden = prop->make_child<engine::MeshInstance3D>("Hidden");
    hidden->visible = false;
    tree.set_current_scene(std::move(root));

    PropSpring::play(*prop);
    tree.frame(0.0);  // the deferred start
    EXPECT_NEAR(body->scale.y, 2.0f * 0.82f, 1e-4f);
    // 0.09 s in, the part overshoots to about 1.06 of its size; 0.2 s later it is back at its own
    // scale of 2, not at 1.
    for (int k = 0; k < 9; ++k) tree.frame(0.01);
    EXPECT_NEAR(body->scale.y, 2.0f * 1.06f, 0.02f);
    for (int k = 0; k < 20; ++k) tree.frame(0.01);
    EXPECT_NEAR(body->scale.y, 2.0f, 1e-4f);
    // Invisible meshes are left out of the spring.
    EXPECT_EQ(hidden->scale, glm::vec3(1.0f));
}
