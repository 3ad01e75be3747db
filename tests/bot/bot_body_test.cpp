// The bot's hands on a real hero: events through the hero's own input, the
// view written as the hero's facing and pitch.
#include "bot/bot_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "player/hero_scene.h"

namespace {

struct Hands : ::testing::Test {
    HeroScene scene{1};
    BotBody body;
    std::vector<engine::InputEvent> sent;
    BlockCell base;

    void SetUp() override {
        base = scene.spawn_cell();
        scene.flatten(base, base.y - 3, 6);
        scene.stand(base, base.y - 3);
        body.input = &scene.input;
        body.player = scene.player;
        scene.input.event.connect([this](const engine::InputEvent& e) { sent.push_back(e); });
    }
};

}  // namespace

TEST_F(Hands, a_key_goes_out_once_each_way_and_the_hero_walks_on_it) {
    const glm::dvec3 from = scene.player->position_d();
    body.key(engine::Key::W, true);
    body.key(engine::Key::W, true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].pressed);
    scene.frames(40);
    // Held through the hero's own input: it walked along its facing.
    const glm::dvec3 moved = scene.player->position_d() - from;
    EXPECT_GT(glm::dot(moved, scene.player->look().forward()), 1.0);
    body.release_all();
    body.release_all();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[1].pressed);
    EXPECT_FALSE(scene.input.is_action_pressed("move_forward"));
    // The mouse the same way.
    body.mouse(true);
    body.mouse(true);
    body.mouse(false);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].type, engine::InputEvent::Type::MOUSE_BUTTON);
}

TEST_F(Hands, a_jump_wanted_every_frame_holds_space_then_lets_it_go_for_a_frame) {
    const double dt = engine::SceneTree::PHYSICS_DT;
    std::vector<bool> held;
    for (int f = 0; f < 60; ++f) {
        body.tick_jump(dt);
        body.jump();
        held.push_back(body.key_held(engine::Key::SPACE));
        scene.frame();
    }
    // Held for 0.25 s (a frame's rounding either way), up for exactly one
    // frame, held again.
    const size_t up = size_t(std::find(held.begin(), held.end(), false) - held.begin());
    EXPECT_NEAR(double(up) * dt, BotBody::JUMP_HOLD, dt + 1e-9);
    ASSERT_LT(up + 1, held.size());
    EXPECT_TRUE(held[up + 1]);
}

TEST_F(Hands, turning_is_limited_and_aiming_reports_when_close_enough) {
    Player& hero = *scene.player;
    const glm::dvec3 up = body.up();
    const glm::dvec3 fwd = hero.look().forward();
    const glm::dvec3 behind = -fwd;
    body.turn_to(behind, 0.1, 3.0);
    EXPECT_NEAR(std::acos(std::clamp(glm::dot(hero.look().forward(), fwd), -1.0, 1.0)), 0.3, 1e-6);
    // Straight up has no direction in the ground plane: the facing stays.
    const glm::dvec3 before = hero.look().forward();
    body.turn_to(up, 0.1);
    EXPECT_LT(glm::distance(hero.look().forward(), before), 1e-12);
    // 0.05 radians off in facing and in pitch: on target at once.
    const glm::dvec3 side = glm::angleAxis(0.05, up) * hero.look().forward();
    const glm::dvec3 want = glm::normalize(side + up * std::tan(hero.look().pitch() + 0.05));
    EXPECT_TRUE(body.turn_aim(want, 0.0));
    // Snapping looks exactly along a direction.
    body.snap(want);
    EXPECT_GT(glm::dot(hero.camera_forward(), want), 0.9999);
}
