#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/animation_player.h"
#include "engine/scene/scene_tree.h"

namespace {

engine::AnimationClip turn_clip(const std::string& name, const std::string& node, float degrees, float seconds) {
    engine::AnimationClip c;
    c.name = name;
    c.duration = seconds;
    engine::AnimationChannel ch;
    ch.node = node;
    ch.path = engine::AnimationChannel::Path::Rotation;
    ch.interpolation = "LINEAR";
    ch.components = 4;
    ch.times = {0.0f, seconds};
    const glm::quat a(1, 0, 0, 0), b = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    ch.values = {a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w};
    c.channels.push_back(ch);
    return c;
}

float yaw_degrees(const engine::Node3D& n) {
    const glm::vec3 f = n.basis * glm::vec3(0, 0, -1);
    return glm::degrees(std::atan2(-f.x, -f.z));
}

}  // namespace

TEST(AnimationPlayer, clips_pose_bones_loop_and_blend_from_the_clip_before) {
    engine::SceneTree tree;
    auto* model = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("Model")));
    auto* arm = model->make_child<engine::Node3D>("Arm");
    engine::AnimationPlayer player({turn_clip("Wave", "Arm", 90.0f, 1.0f), turn_clip("Rest", "Arm", 0.0f, 1.0f)}, model);
    EXPECT_FALSE(player.play("Missing", true));
    ASSERT_TRUE(player.play("Wave", true));
    player.advance(0.5);
    EXPECT_NEAR(yaw_degrees(*arm), 45.0f, 0.1f);
    player.advance(0.75);  // 1.25 s looped: a quarter in
    EXPECT_NEAR(yaw_degrees(*arm), 22.5f, 0.1f);
    // Half-way through a 0.2 s blend the pose lies between the two clips.
    ASSERT_TRUE(player.play("Rest", true, 0.2));
    player.advance(0.1);
    const float mid = yaw_degrees(*arm);
    EXPECT_GT(mid, 5.0f);
    EXPECT_LT(mid, 30.0f);
    player.advance(0.2);
    EXPECT_NEAR(yaw_degrees(*arm), 0.0f, 0.1f);
    // A once-clip holds its last pose; modifiers run after the pose.
    ASSERT_TRUE(player.play("Wave", false));
    int ran = 0;
    player.add_modifier([&](double) {
        ++ran;
        EXPECT_NEAR(yaw_degrees(*arm), 90.0f, 0.1f);
    });
    player.advance(3.0);
    EXPECT_EQ(ran, 1);
}

// A time a hair below the last key rounds up to it as a float: the pose is
// the last key's, read from inside the key list.
TEST(AnimationPlayer, a_time_just_below_the_last_key_poses_the_last_key) {
    engine::SceneTree tree;
    auto* model = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("Model")));
    auto* arm = model->make_child<engine::Node3D>("Arm");
    engine::AnimationPlayer player({turn_clip("Wave", "Arm", 90.0f, 0.3f)}, model);
    ASSERT_TRUE(player.play("Wave", false));
    player.advance(double(0.3f) - 1e-9);
    EXPECT_NEAR(yaw_degrees(*arm), 90.0f, 0.1f);
}
