#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/animation_player.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "items/item_ids.h"
#include "net/head_look.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "net/player_state.h"

namespace {

double angle_about(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& u) {
    return std::atan2(glm::dot(glm::cross(a, b), u), glm::dot(a, b));
}

glm::dvec3 turned(double radians) {
    // About +y from -z.
    return glm::dvec3(glm::rotate(glm::dmat4(1.0), radians, glm::dvec3(0, 1, 0)) * glm::dvec4(0, 0, -1, 0));
}

struct Figure {
    engine::SceneTree tree;
    NetAvatar* fig = nullptr;
    explicit Figure(bool models = true) {
        NetAvatar::Services sv;
        sv.load_models = models;
        fig = static_cast<NetAvatar*>(tree.root()->add_child(std::make_unique<NetAvatar>(5, sv)));
        fig->setup("Аня", 5);
    }
    void frames(double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) fig->step(1.0 / 60.0);
    }
};

}  // namespace

TEST(NetAvatar, the_first_aim_jumps_and_later_rows_are_approached) {
    Figure f(false);
    f.fig->aim({10, 0, 0}, {0, 0, -1}, {0, 1, 0});
    EXPECT_EQ(f.fig->figure_position(), glm::dvec3(10, 0, 0));
    f.fig->aim({11, 0, 0}, {0, 0, -1}, {0, 1, 0});
    f.fig->step(0.06);  // half the time constant
    EXPECT_NEAR(f.fig->figure_position().x, 10.5, 1e-6);
    f.frames(2.0);
    EXPECT_NEAR(f.fig->figure_position().x, 11.0, 1e-4);
    // A look straight up leaves the facing as it was.
    const glm::dvec3 before = f.fig->body_facing();
    f.fig->aim({11, 0, 0}, {0, 1, 0}, {0, 1, 0});
    f.frames(0.5);
    EXPECT_NEAR(glm::distance(f.fig->body_facing(), before), 0.0, 1e-9);
}

TEST(NetAvatar, a_standing_body_follows_the_look_only_beyond_0_9_rad) {
    struct Case {
        double look, body_after;
    };
    for (const Case c : {Case{0.8, 0.0}, Case{1.0, 0.1}, Case{-1.4, -0.5}}) {
        SCOPED_TRACE(c.look);
        Figure f(false);
        f.fig->aim({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        f.fig->aim({0, 0, 0}, turned(c.look), {0, 1, 0});
        f.frames(3.0);
        EXPECT_NEAR(angle_about({0, 0, -1}, f.fig->body_facing(), {0, 1, 0}), c.body_after, 1e-6);
    }
    // A moving body keeps turning to the look.
    Figure f(false);
    f.fig->aim({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    for (int k = 0; k < 120; ++k) {
        f.fig->aim({0.05 * k, 0, 0}, turned(0.8), {0, 1, 0});
        f.fig->step(1.0 / 60.0);
    }
    EXPECT_GT(angle_about({0, 0, -1}, f.fig->body_facing(), {0, 1, 0}), 0.5);
}

TEST(NetAvatar, clips_are_chosen_by_base_then_by_words) {
    const std::vector<std::string> clips = {"Idle", "Walk", "Attack_scout", "Attack", "sprint_loop", "Drink"};
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::IDLE, 0), "Idle");
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::RUN, 0), "sprint_loop");
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::EAT, 0), "Drink");
    EXPECT_EQ(NetAvatar::clip_for(clips, PlayerState::JUMP, 0), "");
    EXPECT_EQ(NetAvatar::clip_for({}, PlayerState::IDLE, 0), "");
}

TEST(NetAvatar, the_colonist_model_stands_on_its_feet_and_plays_the_acts) {
    Figure f;
    if (!f.fig->model()) GTEST_SKIP() << "the colonist model is not in the resource folder";
    ASSERT_NE(f.fig->animation(), nullptr);
    ASSERT_NE(f.fig->head_look(), nullptr);
    ASSERT_NE(f.fig->head_look()->bone(), nullptr);  // found on attach
    f.fig->aim({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    f.fig->show_state(PlayerState::WALK, -1);
    EXPECT_EQ(f.fig->clip_now(), "Walk");
    f.fig->show_state(PlayerState::MINE, ItemIds::RIFLE);
    EXPECT_EQ(f.fig->clip_now(), "Attack");
    // The rifle's muzzle is in front of the figure, at hand height.
    const glm::dvec3 m = f.fig->muzzle_point();
    if (m != glm::dvec3(0.0)) {
        EXPECT_LT(m.z, -0.3);
        EXPECT_GT(m.y, 0.8);
    }
    // Wear code 1 paints eleven parts; 0 takes every paint off.
    f.fig->show_wear(1);
    int painted = 0;
    std::function<void(engine::Node*)> count = [&](engine::Node* n) {
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->material_override) ++painted;
        for (engine::Node* c : n->children()) count(c);
    };
    count(f.fig->model());
    EXPECT_EQ(painted, 11);
    f.fig->show_wear(0);
    painted = 0;
    count(f.fig->model());
    EXPECT_EQ(painted, 0);
}

TEST(NetAvatar, the_head_turns_toward_the_look_within_its_limits) {
    engine::SceneTree tree;
    auto* skel = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("Armature")));
    auto* neck = skel->make_child<engine::Node3D>("Neck");
    auto* head = neck->make_child<engine::Node3D>("Head");
    auto* player = static_cast<engine::AnimationPlayer*>(
        tree.root()->add_child(std::make_unique<engine::AnimationPlayer>(std::vector<engine::AnimationClip>{}, skel)));
    auto* look = skel->make_child<HeadLook>();
    look->attach(skel, player);
    look->up = {0, 1, 0};
    look->body_fwd = {0, 0, -1};
    look->look = turned(2.0);  // beyond the limit
    for (int k = 0; k < 120; ++k) player->advance(1.0 / 60.0);
    EXPECT_NEAR(look->yaw(), HeadLook::MAX_YAW, 1e-3);
    const glm::vec3 face = head->basis * glm::vec3(0, 0, -1);
    EXPECT_NEAR(angle_about({0, 0, -1}, glm::dvec3(face), {0, 1, 0}), HeadLook::MAX_YAW, 1e-3);
    // Passes never add up: the player resets the bone before each.
    for (int k = 0; k < 60; ++k) player->advance(1.0 / 60.0);
    EXPECT_NEAR(angle_about({0, 0, -1}, glm::dvec3(head->basis * glm::vec3(0, 0, -1)), {0, 1, 0}), HeadLook::MAX_YAW,
                1e-3);

    // A skeleton without a head bone turns nothing.
    auto* other = static_cast<engine::Node3D*>(tree.root()->add_child(std::make_unique<engine::Node3D>("Other")));
    auto* arm = other->make_child<engine::Node3D>("Arm");
    auto* hl = other->make_child<HeadLook>();
    hl->attach(other, nullptr);
    hl->look = turned(0.5);
    hl->modify(0.1);
    EXPECT_EQ(hl->bone(), nullptr);
    EXPECT_EQ(arm->basis, glm::mat3(1.0f));
}

TEST(NetAvatar, a_figure_without_a_model_keeps_its_hit_body_name_and_lights) {
    Figure f(false);
    EXPECT_EQ(f.fig->model(), nullptr);
    ASSERT_NE(f.fig->hit(), nullptr);
    EXPECT_EQ(f.fig->hit()->peer_id, 5);
    EXPECT_NE(f.fig->find_child("Nick"), nullptr);
    f.fig->show_lamp(true);
    f.fig->show_fire(true);
    f.fig->show_state(PlayerState::IDLE, ItemIds::BLASTER);
    EXPECT_NE(f.fig->find_child("Lamp"), nullptr);
    EXPECT_NE(f.fig->find_child("Fire"), nullptr);
    EXPECT_EQ(f.fig->muzzle_point(), glm::dvec3(0.0));
    f.fig->show_wear(2);  // nothing to paint, nothing breaks
    EXPECT_EQ(f.fig->clip_now(), "");
}
