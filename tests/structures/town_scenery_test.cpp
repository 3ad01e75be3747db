// The town's dressing: the night switch by the sun, the sliding door with
// its real model, and the fountain's fish, activity and late sound.
#include "structures/town_scenery.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/audio/null_audio.h"
#include "engine/files/user_paths.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gltf_scene.h"
#include "structures/fake_structure_sounds.h"
#include "structures/town_auto_door.h"
#include "structures/town_fountain.h"

TEST(TownScenery, lights_switch_with_a_margin_around_dusk) {
    struct Case { bool night; double sun; bool want; };
    for (const Case c : {Case{true, 0.07, true}, Case{true, 0.081, false}, Case{false, 0.04, false},
                         Case{false, 0.029, true}, Case{true, 0.08, true}, Case{false, 0.03, false}})
        EXPECT_EQ(TownScenery::next_night(c.night, c.sun), c.want) << c.night << " " << c.sun;
}

namespace {

struct DoorRig {
    engine::PhysicsWorld physics;
    engine::Node3D body{"auto_door"};
    TownAutoDoor* door = nullptr;
    engine::Node* model = nullptr;
    DoorRig() {
        body.position = glm::vec3(0.0f, 0.0f, 3001.0f);
        body.basis = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
        engine::GltfScene scene = engine::load_glb(engine::resource_path("models/SpawnTown/auto_door.glb"));
        model = body.add_child(std::move(scene.root));
        door = static_cast<TownAutoDoor*>(body.add_child(std::make_unique<TownAutoDoor>()));
        door->setup(model, &body, &physics);
    }
    // A player at a distance from the sensing point, beside the door.
    std::vector<glm::dvec3> at(double d) const { return {glm::dvec3(d, 0.0, 3002.0)}; }
    double slide(int k) const { return door->leaf(k)->position.x - (k == 0 ? -0.5 : 0.5); }
};

}  // namespace

TEST(TownAutoDoor, opens_near_holds_a_second_and_closes) {
    DoorRig r;
    ASSERT_NE(r.door->leaf(0), nullptr);
    ASSERT_NE(r.door->leaf(1), nullptr);
    EXPECT_EQ(r.door->lamp_colour(), TownAutoDoor::LAMP_SHUT);
    const double dt = 1.0 / 60.0;
    for (int k = 0; k < 60; ++k) r.door->step(dt, r.at(2.7));
    EXPECT_FALSE(r.door->wanted_open());
    EXPECT_EQ(r.door->opening(), 0.0);
    for (int k = 0; k < 30; ++k) r.door->step(dt, r.at(2.5));
    EXPECT_NEAR(r.slide(0), -0.98, 1e-5);
    EXPECT_NEAR(r.slide(1), 0.98, 1e-5);
    EXPECT_EQ(r.door->lamp_colour(), TownAutoDoor::LAMP_OPEN);
    // The boxes stand where the leaves are.
    EXPECT_NEAR(r.door->box_centre(0).x, r.door->leaf(0)->position.x, 1e-4);
    // Gone: still open for about a second, shut 0.45 s later.
    int frames = 0;
    while (r.door->opening() == 1.0 && frames < 300) r.door->step(dt, {}), ++frames;
    EXPECT_NEAR(frames * dt, 1.0, 0.15);
    // Back while closing: the door turns from where it is, without a jump.
    for (int k = 0; k < 6; ++k) r.door->step(dt, {});
    const double mid = r.door->opening();
    ASSERT_GT(mid, 0.0);
    ASSERT_LT(mid, 1.0);
    double last = mid;
    for (int k = 0; k < 12; ++k) {
        r.door->step(dt, r.at(1.0));
        EXPECT_LT(std::abs(r.door->opening() - last), dt / TownAutoDoor::OPEN_TIME + 1e-9);  // no jump
        last = r.door->opening();
    }
    EXPECT_TRUE(r.door->wanted_open());
    EXPECT_GT(r.door->opening(), mid - 0.3);
    EXPECT_EQ(r.door->slides_played(), 3);  // open, close, open: once per change
}

TEST(TownFountain, fish_stay_in_the_basin) {
    TownFountain::Fish f;
    f.r = 3.0;
    for (double t : {0.0, 1.3, 5.2, 17.0}) {
        const glm::dvec3 p = TownFountain::fish_point(f, M_PI / 4, t);
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), TownFountain::HALF_BASIN - 0.35 + 1e-9);
        EXPECT_NEAR(std::abs(p.x), std::abs(p.z), 1e-9);
    }
    f.phase = M_PI / 2;  // the ring at its widest: clamped to 3.05
    const glm::dvec3 p = TownFountain::fish_point(f, M_PI / 4, 0.0);
    EXPECT_NEAR(std::abs(p.x), std::sqrt(std::sqrt(0.5)) * 3.05, 1e-9);
}

TEST(TownFountain, rests_far_away_and_plays_its_late_sound_only_when_active) {
    engine::NullAudio audio;
    engine::Node3D root("root");
    engine::GltfScene scene = engine::load_glb(engine::resource_path("models/SpawnTown/fountain.glb"));
    engine::Node* model = root.add_child(std::move(scene.root));
    auto* fx = static_cast<TownFountain*>(root.add_child(std::make_unique<TownFountain>()));
    FakeStructureSounds sounds(audio);
    fx->sounds = &sounds;
    fx->setup(model);
    EXPECT_EQ(fx->emitters().size(), 13u);
    EXPECT_EQ(fx->fish().size(), 6u);
    const glm::dvec3 near(0, 0, 10), far(0, 0, 71);
    fx->step(0.01, &near);
    ASSERT_TRUE(fx->active());
    ASSERT_EQ(sounds.fountain.size(), 1u);
    // Away and back before the sound exists: silent all along.
    for (int k = 0; k < 40; ++k) fx->step(0.0125, &far);
    EXPECT_FALSE(fx->active());
    for (auto* e : fx->emitters()) EXPECT_FALSE(e->emitting);
    for (const auto& f : fx->fish()) EXPECT_FALSE(f.node->visible);
    for (int k = 0; k < 40; ++k) fx->step(0.0125, &near);
    EXPECT_TRUE(fx->active());
    EXPECT_FALSE(fx->sounding());
    for (int k = 0; k < 40; ++k) fx->step(0.0125, &far);
    ASSERT_FALSE(fx->active());  // within half a second
    const double angle = fx->fish()[0].angle;
    for (int k = 0; k < 40; ++k) fx->step(0.0125, &far);
    EXPECT_NEAR(fx->fish()[0].angle, angle, 1e-12);  // nothing swims while resting
    // The sound arrives while nobody is near: kept, not played.
    sounds.fountain[0].done(std::make_shared<engine::PcmStream>(std::vector<int16_t>(8000, 0), 8000, 1));
    EXPECT_FALSE(fx->sounding());
    for (int k = 0; k < 40; ++k) fx->step(0.0125, &near);
    EXPECT_TRUE(fx->sounding());
}
