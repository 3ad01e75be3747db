// A guard robot's circle reaches over the spawn's safe ground, where the
// robot strikes nobody: a bot woken in a house there, its bed just outside
// the circle and the only doorway inside it, walks out by the doorway and
// round the circle to its goal. Kept out of the whole circle it found no
// way out of the house, could dig none on that ground, and rested there
// for as long as the wreck lay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "creatures/creature_sense.h"
#include "creatures/robot.h"
#include "engine/core/log.h"
#include "player/hero_scene.h"
#include "structures/crash_guard.h"
#include "structures/crashed_pod.h"
#include "world/block_net.h"
#include "world/world_blocks.h"
#include "offline_bot.h"
#include "bot_test_seam.h"
#include "wreck_sandbox.h"
#include "spawn_guard_net.h"

namespace {

struct Sandbox : WreckSandbox {
    SpawnGuardNet safe;
    Sandbox() : WreckSandbox("bot_guard_round") {}
    ~Sandbox() { scene.world->blocks().set_net(nullptr); }
};

}  // namespace

TEST(SafeGroundCircle, a_bot_in_a_house_on_safe_ground_walks_out_by_a_doorway_inside_the_circle_and_round_it) {
    Sandbox s;
    ASSERT_TRUE(s.scene.run_until_idle());
    s.base = s.scene.spawn_cell();
    s.top = s.base.y - 3;
    s.scene.flatten(s.base, s.top, 70, Vox::GRASS);
    // A roofed house three high round the bot, its doorway on the +i side.
    for (int di = -3; di <= 3; ++di)
        for (int dj = -3; dj <= 3; ++dj) {
            const bool wall = std::abs(di) == 3 || std::abs(dj) == 3;
            for (int y = s.top + 1; y <= s.top + 3; ++y)
                if (wall && !(di == 3 && dj == 0 && y <= s.top + 2)) s.set(di, dj, y, Vox::COBBLE);
            s.set(di, dj, s.top + 4, Vox::PLANKS);
        }
    s.bot = add_offline_bot(s.scene, "Соня", "builder", s.user, 7);
    s.scene.stand(s.base, s.top);
    ASSERT_TRUE(s.run(120, [&] { return s.bot->started(); }));
    BotBuilderTestSeam::kit(s.bot->builder()).skip();
    s.bot->job = "role";
    s.bot->enter("rest");
    // The safe ground takes in the house and the ground before its door.
    s.safe.centre = s.on_ground(0.0);
    s.safe.r = 9.0;
    s.w().blocks().set_net(&s.safe);
    // The wreck off the doorway's side: the bot's stand a metre outside the
    // circle the walk keeps out of (its guard's reach and two metres), the
    // doorway three metres inside it.
    const double cell = glm::distance(s.on_ground(0.0), s.on_ground(1.0));
    const double off = (Robot::GUARD_R + 3.0) / cell;
    auto* pod = s.w().make_child<CrashedPod>();
    pod->world = &s.w();
    pod->late = true;
    const glm::dvec3 spot = s.on_ground(off);
    pod->start(spot, glm::normalize(s.on_ground(off, 1.0) - spot), {}, 17);
    pod->set_age(CrashedPod::FIRE_TIME + 60.0);
    pod->guard().raise_body();
    ASSERT_NE(s.robot(), nullptr);
    const glm::dvec3 post = pod->object_position();
    ASSERT_GT(glm::distance(s.hero().position_d(), post), Robot::GUARD_R + 2.0);
    ASSERT_LT(glm::distance(s.on_ground(3.0), post), Robot::GUARD_R);
    // The goal behind the house, away from the wreck.
    const glm::dvec3 goal = s.on_ground(-14.0);
    s.bot->walker().go_to(goal, "", 1.5);
    ASSERT_EQ(s.bot->state, "goto");
    double least_hp = 20.0;
    const bool there = s.run(60 * 60, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        return glm::distance(s.hero().position_d(), goal) < 3.0;
    });
    EXPECT_TRUE(there) << s.bot->state << " " << s.bot->mode() << ", " << glm::distance(s.hero().position_d(), goal)
                       << " m from the goal, " << glm::distance(s.hero().position_d(), post) << " m from the post";
    EXPECT_FALSE(s.said("отсюда никуда не пройти"));
    EXPECT_FALSE(s.said("застрял в яме"));
    EXPECT_EQ(least_hp, 20.0) << "the robot struck nobody on the safe ground";
}
