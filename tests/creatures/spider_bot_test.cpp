/*
 * Steps a spider robot on a flat test world and checks how it wakes, chases, bites, takes damage,
 * drops items and is drawn. Nest builds the world, the registry and one dormant spider; a test
 * then places the hero with hero() and lets time pass with run(), because moving the hero only
 * stores a position that the next physics step can react to.
 */
#include "creatures/spider_bot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "creatures/flat_life.h"
#include "creatures/night_zombies.h"
#include "world/fake_object_net.h"
#include "creatures/robot_look.h"
#include "creatures/robot_rig.h"
#include "creatures/spider_rig.h"
#include "world/crash_guards.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// Members are built in declaration order: walkers is constructed from registry, and side is
// computed from at, so neither pair may be swapped.
struct Nest {
    FlatLife world;
    MobRegistry registry;
    NightZombies walkers{registry};
    FakeObjectNet net;
    glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    // The cross product is perpendicular to at, the local up, so this is a unit vector along the
    // ground.
    glm::dvec3 side = glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0)));
    SpiderBot* spider = nullptr;
    explicit Nest(bool online = false) {
        walkers.set_world(&world);
        if (online) {
            registry.net = &net;
            registry.planet = [] { return 0; };
        }
        // The 9 comes back in the online test, where the claimed id must be GUARD_BASE + 9.
        spider = walkers.make_spider(at, 9, true);
    }
    void hero(double metres) { world.hero_at = at + side * metres; }
    void run(double s) {
        // Adding 0.5 rounds to the nearest step; plain truncation could lose one when the division
        // lands just under a whole number.
        for (int n = 0; n < int(s / DT + 0.5); ++n) walkers.physics_step(DT);
    }
};

}  // namespace

TEST(SpiderBot, crouches_until_the_hero_comes_within_13_m_stands_1_3_s_and_then_runs_and_bites) {
    Nest n;
    n.hero(13.2);
    n.run(2.0);
    EXPECT_TRUE(n.spider->dormant);
    EXPECT_LT(glm::length(n.spider->position() - n.at), 1e-6);
    n.hero(12.8);
    n.run(DT);
    EXPECT_FALSE(n.spider->dormant);
    // With the waking step this makes 73 steps, about 1.22 s, still short of the 1.3 s.
    n.run(1.2);
    EXPECT_LT(glm::length(n.spider->position() - n.at), 1e-6);  // still unfolding
    n.run(0.5);
    EXPECT_NEAR(n.spider->walk_speed(), SpiderBot::SPIDER_SPEED, 0.1);
    n.run(4.0);
    ASSERT_GE(n.world.hero_hits.size(), 2u);
    EXPECT_EQ(n.world.hero_hits[0], 8);
    // It stops short of its prey.
    EXPECT_GE(glm::length(*n.world.hero_at - n.spider->position()), SpiderBot::STOP_AT - 0.1);
}

TEST(SpiderBot, a_hit_wakes_it_and_counts_and_online_waking_claims_the_crash_guard_id) {
    Nest n(true);
    n.hero(40.0);
    // No step is run and the hero is far beyond 13 m, so the hit alone must wake it, within this
    // call.
    n.spider->take_damage(2, *n.world.hero_at);
    EXPECT_FALSE(n.spider->dormant);
    ASSERT_EQ(n.net.count("ask_mob_claim"), 1);
    // Reading the first ask also fixes the order: the claim goes out before the hit, and so
    // carries full health.
    const FakeObjectNet::Ask& claim = n.net.asks[0];
    EXPECT_EQ(claim.args[1].as_int(), CrashGuards::GUARD_BASE + 9);
    EXPECT_EQ(claim.args[2].as_int(), SpiderBot::KIND);
    EXPECT_EQ(claim.args[4].as_int(), SpiderBot::SPIDER_HEALTH);
    // Claimed, the hit goes to the server.
    EXPECT_EQ(n.net.count("ask_mob_hit"), 1);

    Nest offline;
    offline.hero(40.0);
    offline.spider->take_damage(2, *offline.world.hero_at);
    EXPECT_FALSE(offline.spider->dormant);
    EXPECT_EQ(offline.spider->health, SpiderBot::SPIDER_HEALTH - 2);
}

TEST(SpiderBot, killed_it_leaves_fragments_a_chip_at_times_and_copper) {
    Nest n;
    n.hero(40.0);
    n.spider->take_damage(SpiderBot::SPIDER_HEALTH, *n.world.hero_at);
    EXPECT_TRUE(n.spider->removed());
    std::map<ItemId, int> got;
    for (const auto& [p, item] : n.world.drops) ++got[item];
    EXPECT_EQ(got[ItemIds::METAL_FRAGMENT], 1);
    EXPECT_EQ(got[ItemIds::COPPER_INGOT], 1);
    // A missing key reads as 0 here, so both outcomes of the chance drop pass.
    EXPECT_LE(got[ItemIds::CHIP], 1);
}

// Drawn from its model: crouched low with its legs tucked and its eyes
// pulsing dimly while dormant, standing tall and bright-eyed on the hunt,
// its legs stepping in turn as it runs.
TEST(SpiderBot, its_model_crouches_asleep_and_stands_and_steps_on_the_hunt) {
    Nest n;
    engine::Node3D holder("Looks");
    RobotLooks looks;
    n.hero(30.0);
    n.run(0.5);
    looks.sync_spiders(holder, {n.spider}, DT);
    // Fetched once and read again after later syncs, so the rig must survive them.
    const SpiderRig* rig = looks.rig_of(n.spider);
    ASSERT_NE(rig, nullptr) << RobotLooks::SPIDER_MODEL;
    EXPECT_NEAR(rig->body_height(), 0.22, 0.01);
    EXPECT_LT(rig->eyes(), 0.25f);
    n.hero(5.0);
    n.run(2.0);
    ASSERT_FALSE(n.spider->dormant);
    std::set<float> leg_turns;
    for (int k = 0; k < 30; ++k) {
        n.run(DT);
        looks.sync_spiders(holder, {n.spider}, DT);
        // Each distinct angle adds one entry; a leg that stood still would leave just one.
        leg_turns.insert(RobotRig::find(holder, "Leg_L1")->basis[0].z);
    }
    EXPECT_NEAR(rig->body_height(), 0.62, 0.04);
    EXPECT_FLOAT_EQ(rig->eyes(), 1.0f);
    EXPECT_GT(leg_turns.size(), 10u) << "the legs step";
}
