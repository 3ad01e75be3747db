// The guard a crashed pod brings, in a headless World with the structures
// and the creatures: its body lies by the wreck until a player comes within
// 16 m and rises as a guard robot (a gunner by the crash's seed), a body
// left behind by a taken-apart wreck rises under its keeper at 14 m, the
// burn-down sets the guards alight, and online the guard is one shared mob.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "creatures/creatures_part.h"
#include "creatures/robot.h"
#include "creatures/robot_ragdoll.h"
#include "creatures/spider_bot.h"
#include "planet/geom.h"
#include "structures/crashed_pod.h"
#include "structures/log_note.h"
#include "planet/vox.h"
#include "world/block_fakes.h"
#include "world/crash_guards.h"
#include "world/notice_sink.h"
#include "world/fake_object_net.h"
#include "world/world_fixture.h"

namespace {

// The flat test ground's top (grass at layer 61) around the wreck.
glm::dvec3 ground_at(int face, double i, double j) { return Geom::direction(face, i, j) * Geom::layer_radius(62); }
const glm::dvec3 SPOT = ground_at(Geom::FACE_PX, 900.5, 900.5);

struct GuardScene {
    FakeObjectNet net;
    WorldScene s{{},
                 {.object_net = &net,
                  .only = std::vector<WorldPart>{WorldPart::STRUCTURES, WorldPart::ITEMS, WorldPart::CREATURES}}};

    explicit GuardScene(bool online = false) {
        net.online = online;
        // Ground for the thrown body to land on.
        for (int ci = 55; ci <= 57; ++ci)
            for (int cj = 55; cj <= 57; ++cj) give_data(*s.world, {ChunkKey{Geom::FACE_PX, ci, cj}});
        stand_at(60.0);
        s.follow();
    }
    CreaturesPart& part() { return *s.world->part<CreaturesPart>(); }
    // The player `metres` from the wreck along the ground.
    void stand_at(double metres) {
        const glm::dvec3 side = glm::normalize(glm::cross(SPOT, glm::dvec3(0, 0, 1)));
        s.body->pos = glm::normalize(SPOT + side * metres) * glm::length(SPOT);
    }
    void run(double seconds) {
        for (int k = 0; k < int(seconds * 60.0 + 0.5); ++k) s.frame();
    }
    CrashedPod* wreck(int64_t crash_id = -1, int64_t seed = 1234, const char* variant = "") {
        auto made = std::make_unique<CrashedPod>();
        made->variant = variant;
        made->world = s.world;
        made->crash_id = crash_id;
        made->net = &net;
        auto* pod = static_cast<CrashedPod*>(s.world->add_child(std::move(made)));
        pod->start(SPOT, -glm::normalize(SPOT), {}, seed);
        if (crash_id >= 0) s.world->net_crashes[crash_id] = engine::NodeRef(pod);
        return pod;
    }
    std::vector<Robot*> robots() { return part().zombies().robots(); }
    // Claims for crash guards only: the ground loaded around the player may
    // also bring animals, which are claimed in their own right.
    auto guard_claims() {
        auto claims = net.named("ask_mob_claim");
        std::erase_if(claims, [](const auto* c) { return c->args[1].as_int() < CrashGuards::GUARD_BASE; });
        return claims;
    }
};

}  // namespace

TEST(CrashGuard, the_body_lies_until_a_player_comes_within_16_m_and_rises_as_the_crash_seeds_guard) {
    for (const int64_t seed : {int64_t(1234), int64_t(7)}) {
        SCOPED_TRACE(seed);
        GuardScene g;
        CrashedPod* pod = g.wreck(-1, seed);
        g.run(3.0);
        EXPECT_TRUE(pod->guard().has_body());
        EXPECT_EQ(g.part().body_count(), 1u);
        EXPECT_TRUE(g.robots().empty());
        g.stand_at(16.5);
        g.run(1.0);
        EXPECT_TRUE(g.robots().empty());
        // The ground about the new spot streamed in first, so the robot's
        // rise meets the same world whatever the workers' pace.
        ASSERT_TRUE(g.s.run_until_idle());
        EXPECT_TRUE(g.robots().empty());
        g.stand_at(15.5);
        g.run(0.55);
        ASSERT_EQ(g.robots().size(), 1u);
        Robot* r = g.robots()[0];
        EXPECT_EQ(r->state, Robot::WAKE);
        EXPECT_EQ(r->has_blaster(), CrashGuards::gunner_of(seed));
        EXPECT_LT(glm::length(r->guard_at - SPOT), 1e-6);
        // It gets up where the body lay (this World has no ground loaded, so
        // only the place along the surface is compared).
        const glm::dvec3 u = glm::normalize(SPOT), d = r->position() - pod->guard().body_at();
        EXPECT_LT(glm::length(d - u * glm::dot(d, u)), 0.3);
        EXPECT_EQ(g.part().body_count(), 0u);
        // It counts among the night's walkers and ignores the dawn.
        EXPECT_EQ(g.part().zombies().walkers().size(), 1u);
        g.part().zombies().burrow_all();
        g.run(0.3);
        ASSERT_EQ(g.robots().size(), 1u);
        EXPECT_FALSE(g.robots()[0]->sinking());
    }
    EXPECT_NE(CrashGuards::gunner_of(1234), CrashGuards::gunner_of(7));
}

TEST(CrashGuard, the_burn_down_sets_its_guards_alight_and_takes_a_lying_body_away) {
    // The wreck's clock is moved on so that it burns down just after its
    // guard rose (no ground is loaded here for the guard to stand on long).
    GuardScene g;
    CrashedPod* raised = g.wreck();
    g.run(0.9);
    raised->set_age(CrashedPod::BURN_AT - 0.3);
    g.stand_at(10.0);
    g.run(0.2);
    ASSERT_EQ(g.robots().size(), 1u);
    EXPECT_EQ(g.robots()[0]->state, Robot::WAKE);
    g.run(0.2);
    ASSERT_TRUE(raised->burned());
    ASSERT_EQ(g.robots().size(), 1u);
    EXPECT_EQ(g.robots()[0]->state, Robot::BURN);

    GuardScene h;
    CrashedPod* lying = h.wreck();
    h.run(CrashedPod::BURN_AT + 0.1);
    EXPECT_FALSE(lying->guard().has_body());
    EXPECT_EQ(h.part().body_count(), 0u);
    h.stand_at(5.0);
    h.run(2.0);
    EXPECT_TRUE(h.robots().empty());
}

TEST(CrashGuard, a_body_left_by_a_taken_apart_wreck_rises_under_its_keeper_at_14_m) {
    GuardScene g;
    CrashedPod* pod = g.wreck();
    g.run(4.0);  // the thrown body comes to rest
    for (int k = 0; k < CrashedPod::HITS_TOTAL; ++k) pod->hit(nullptr);
    // Read before the next frame: the taken-apart pod leaves the tree then.
    const glm::dvec3 body = pod->guard().body_at();
    g.run(0.2);
    EXPECT_LT(glm::length(body - SPOT), 12.0);
    EXPECT_EQ(g.part().keeper_count(), 1u);
    EXPECT_EQ(g.part().body_count(), 1u);
    // The keeper measures from the body itself.
    const glm::dvec3 up = glm::normalize(body), away = glm::normalize(glm::cross(up, glm::dvec3(0, 0, 1)));
    g.s.body->pos = glm::normalize(body + away * 14.2) * glm::length(body);
    g.run(1.5);
    EXPECT_TRUE(g.robots().empty());
    g.s.body->pos = glm::normalize(body + away * 13.8) * glm::length(body);
    g.run(0.55);
    ASSERT_EQ(g.robots().size(), 1u);
    EXPECT_EQ(g.part().keeper_count(), 0u);
    EXPECT_LT(glm::length(g.robots()[0]->guard_at - body), 1.0);
}

TEST(CrashGuard, online_the_guard_is_claimed_under_its_crash_and_another_clients_guard_replaces_the_body) {
    {
        GuardScene g(true);
        g.wreck(42, 1234);
        g.stand_at(10.0);
        g.run(1.6);
        const auto claims = g.guard_claims();
        ASSERT_EQ(claims.size(), 1u);
        EXPECT_EQ(claims[0]->args[1].as_int(), CrashGuards::GUARD_BASE + 42);
        const bool gunner = CrashGuards::gunner_of(1234);
        EXPECT_EQ(claims[0]->args[2].as_int(), gunner ? CrashGuards::KIND_GUNNER : CrashGuards::KIND_ROBOT);
        EXPECT_EQ(claims[0]->args[4].as_int(), gunner ? Robot::GUNNER_HEALTH : Robot::ROBOT_HEALTH);
    }
    GuardScene g(true);
    CrashedPod* pod = g.wreck(43, 1234);
    g.run(0.5);
    const glm::dvec3 at = pod->guard().body_at();
    MobLink& part = g.part();  // as the network layer speaks to it
    const int planet = part.mob_planet();
    // Rows for another planet, with numbers that are no place, or under an id
    // of no crash make nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    part.spawn_net_mob(planet + 1, CrashGuards::GUARD_BASE + 43, CrashGuards::KIND_GUNNER, at, false);
    part.spawn_net_mob(planet, CrashGuards::GUARD_BASE + 43, CrashGuards::KIND_GUNNER, glm::dvec3(nan, 0, 0), false);
    part.spawn_net_mob(planet, 5, CrashGuards::KIND_GUNNER, at, false);
    EXPECT_TRUE(g.robots().empty());
    EXPECT_TRUE(pod->guard().has_body());
    part.spawn_net_mob(planet, CrashGuards::GUARD_BASE + 43, CrashGuards::KIND_GUNNER, at, false);
    ASSERT_EQ(g.robots().size(), 1u);
    Robot* r = g.robots()[0];
    EXPECT_TRUE(r->net_puppet);
    EXPECT_EQ(r->state, Robot::ADVANCE);
    EXPECT_TRUE(r->has_blaster());
    EXPECT_FALSE(pod->guard().has_body());
    EXPECT_EQ(g.part().body_count(), 0u);
    // Near the wreck nothing rises a second time, and the shared guard burns with it.
    g.stand_at(5.0);
    g.run(2.0);
    EXPECT_EQ(g.robots().size(), 1u);
    EXPECT_TRUE(g.guard_claims().empty());
    ASSERT_EQ(pod->guard().robots().size(), 1u);
}

TEST(CrashGuard, the_thrown_body_tumbles_onto_the_ground_beside_the_wreck_and_is_frozen_there) {
    GuardScene g;
    g.wreck();
    ASSERT_EQ(g.part().ragdolls().size(), 1u);
    const RobotRagdoll* doll = g.part().ragdolls()[0];
    double t = 0.0;
    while (!doll->frozen() && t < CreaturesPart::SETTLE_MAX + 1.0) {
        g.run(0.25);
        t += 0.25;
    }
    EXPECT_TRUE(doll->frozen());
    EXPECT_LT(t, CreaturesPart::SETTLE_MAX);  // it came to rest, not to the time limit
    const glm::dvec3 torso = doll->torso();
    EXPECT_NEAR(glm::length(torso) - glm::length(SPOT), 0.3, 0.4);
    EXPECT_LT(glm::length(torso - SPOT), 12.0);
    EXPECT_GT(glm::length(torso - SPOT), 1.0);
    // Raised, the robot gets up where the torso lay, its feet toward where the head was not.
    const glm::dvec3 head = doll->head();
    g.stand_at(5.0);
    g.run(0.6);
    ASSERT_EQ(g.robots().size(), 1u);
    const Robot* r = g.robots()[0];
    const glm::dvec3 u = glm::normalize(torso);
    glm::dvec3 away = torso - head;
    away -= u * glm::dot(away, u);
    if (glm::length(away) > 0.05) {
        EXPECT_GT(glm::dot(r->facing(), glm::normalize(away)), 0.9);
    }
}

// Once the thrown body has come to rest its communicator lies on the ground
// beside it, one of the crash notes; taking the wreck apart takes an unread
// communicator with it, and a body that never tumbled (no ragdoll) drops none.
TEST(CrashGuard, the_guards_communicator_lies_beside_the_body_at_rest_and_goes_with_the_wreck) {
    GuardScene g;
    CrashedPod* pod = g.wreck();
    g.run(0.5);
    EXPECT_EQ(pod->communicator(), nullptr);  // still tumbling
    const RobotRagdoll* doll = g.part().ragdolls()[0];
    for (double t = 0.0; !doll->frozen() && t < CreaturesPart::SETTLE_MAX + 1.0; t += 0.25) g.run(0.25);
    g.run(0.1);
    const LogNote* note = pod->communicator();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->parent(), g.s.world);
    EXPECT_GE(note->crash_index, 0);
    EXPECT_LT(note->crash_index, CrashedPod::COMMUNICATOR_TEXTS);
    EXPECT_LT(glm::length(note->place - doll->torso()), 2.0);
    // On the ground: air where it lies, ground just under it.
    const glm::dvec3 u = glm::normalize(note->place);
    EXPECT_EQ(g.s.world->get_block_at(note->place + u * 0.3), Vox::AIR);
    EXPECT_NE(g.s.world->get_block_at(note->place - u * 0.3), Vox::AIR);
    g.run(5.0);
    EXPECT_EQ(pod->communicator(), note);  // dropped once
    size_t notes = 0;
    for (engine::Node* n : g.s.world->children()) notes += dynamic_cast<LogNote*>(n) ? 1u : 0u;
    EXPECT_EQ(notes, 1u);

    engine::NodeRef kept(const_cast<LogNote*>(note));
    for (int k = 0; k < CrashedPod::HITS_TOTAL; ++k) pod->hit(nullptr);
    g.run(0.1);
    EXPECT_EQ(kept.get(), nullptr);
}

TEST(CrashGuard, a_desert_crash_sets_a_dormant_spider_beside_it_that_the_burn_down_takes_if_still_asleep) {
    for (const bool woken : {false, true}) {
        SCOPED_TRACE(woken ? "woken" : "asleep");
        GuardScene g;
        CrashedPod* pod = g.wreck(-1, 1234, "arida");
        EXPECT_FALSE(pod->guard().has_body());
        EXPECT_EQ(g.part().body_count(), 0u);
        ASSERT_EQ(g.part().zombies().spiders().size(), 1u);
        SpiderBot* s = g.part().zombies().spiders()[0];
        EXPECT_TRUE(s->dormant);
        EXPECT_LT(glm::length(s->position() - SPOT), 4.0);
        EXPECT_TRUE(g.robots().empty());
        if (woken) s->take_damage(1, SPOT);
        pod->set_age(CrashedPod::BURN_AT - 0.05);
        g.run(0.2);
        EXPECT_EQ(g.part().zombies().spiders().size(), woken ? 1u : 0u);
    }
}

TEST(CrashGuard, a_guard_killed_falls_as_a_ragdoll_that_comes_to_rest_and_goes_with_the_robot) {
    GuardScene g;
    g.wreck();
    g.run(3.0);
    g.stand_at(8.0);
    // Killed the moment it rose (this World's ground has no collision for it to stand on).
    for (int k = 0; k < 60 && g.robots().empty(); ++k) g.s.frame();
    ASSERT_EQ(g.robots().size(), 1u);
    EXPECT_TRUE(g.part().ragdolls().empty());  // the thrown body rose as the robot
    Robot* r = g.robots()[0];
    r->take_damage(Robot::ROBOT_HEALTH, g.s.body->pos);
    ASSERT_EQ(r->state, Robot::DEAD);
    g.run(0.1);
    ASSERT_EQ(g.part().ragdolls().size(), 1u);
    const RobotRagdoll* doll = g.part().ragdolls()[0];
    g.run(Robot::DEAD_TIME - 1.0);
    EXPECT_TRUE(doll->frozen());
    EXPECT_LT(glm::length(doll->torso()) - glm::length(SPOT), 0.8);
    g.run(1.5);
    EXPECT_TRUE(g.robots().empty());
    EXPECT_TRUE(g.part().ragdolls().empty());
}
