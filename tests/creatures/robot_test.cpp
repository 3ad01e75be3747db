/*
 * Drives robots through their states in fixed steps and compares what happens, and when, with the
 * robots' own constants. A test places a robot and a hero on flat ground, steps until a wanted
 * state comes up, then reads the robot and what the world recorded: hits with their times, drops
 * and live bolts. The clock moves before the walkers do, so a recorded hit carries the time at the
 * end of its step. Later tests launch bolts by hand, feed a puppet with rows, and follow the drawn
 * figure, which must be synced after each step to keep up with its robot.
 */
#include "creatures/robot.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "creatures/flat_life.h"
#include "creatures/night_zombies.h"
#include "world/fake_object_net.h"
#include "creatures/robot_bolt.h"
#include "creatures/robot_look.h"
#include "creatures/robot_rig.h"

namespace {

// The step of all these tests. State changes fall on whole steps, which is why times are compared
// with a slack of two or three DT.
constexpr double DT = 1.0 / 60.0;

// A flat world whose answers a test can set. Left alone it has no walls, no safe zone and no lit
// saber.
struct Site : FlatLife {
    std::function<bool(const glm::dvec3&, const glm::dvec3&, double)> blocks;
    std::optional<glm::dvec3> zone_centre;
    double zone_r = 0.0;
    double clock = 0.0;
    // Filled alongside the hero's hits of the base world, so entry k here is the time of hit k
    // there.
    std::vector<double> hit_times;
    bool saber = false;
    std::vector<int> sounds;
    bool ray_blocked(const glm::dvec3& o, const glm::dvec3& d, double dist) const override {
        // An unset function counts as a clear view. It has to be tested first, because calling an
        // empty std::function throws.
        return blocks && blocks(o, d, dist);
    }
    bool in_safe_spawn(const glm::dvec3& p) const override {
        // Without a centre there is no zone. The edge itself is outside, as the comparison is
        // strict.
        return zone_centre && glm::length(p - *zone_centre) < zone_r;
    }
    void hit_hero(int amount, const glm::dvec3& from) override {
        FlatLife::hit_hero(amount, from);
        hit_times.push_back(clock);
    }
    // The saber answers for peer 0 alone; for other peers nothing is blocked, whatever the flag
    // says.
    bool saber_blocks(int peer, const glm::dvec3&) override { return peer == 0 && saber; }
    void robot_sound(const glm::dvec3&, int what) override { sounds.push_back(what); }
};

// A world with one guard post. The walkers keep to the registry they are given, so it is declared
// before them and is built first.
struct Guard {
    Site world;
    MobRegistry registry;
    NightZombies walkers{registry};
    FakeObjectNet net;
    glm::dvec3 post = FlatLife::ground(2000.5, 2000.5);
    Guard() {
        walkers.set_world(&world);
        walkers.set_seed(3);
    }
    // A direction along the ground at that point: the cross product is at right angles to the
    // radius, so moving along it neither climbs nor digs at first.
    static glm::dvec3 side(const glm::dvec3& at) { return glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0))); }
    // Goes off along the tangent and then pulls the point back to the floor's radius, so it lies
    // on the ground. A negative distance leads to the other side of the post.
    glm::dvec3 off_post(double metres) const { return glm::normalize(post + side(post) * metres) * FlatLife::floor_r(); }
    // Makes the robot at its post and steps it out of the wake. The hero is set anew, so leaving
    // the argument out removes one placed earlier. It does not check that SCAN was reached within
    // the 5 s.
    Robot* awake(bool gunner, std::optional<glm::dvec3> hero = std::nullopt) {
        Robot* r = walkers.make_robot(post, post, 4, gunner);
        world.hero_at = hero;
        run_until(r, Robot::SCAN, 5.0);
        return r;
    }
    void step() {
        world.clock += DT;
        walkers.physics_step(DT);
    }
    void run(double s) {
        // Adding a half rounds to the nearest whole step: 0.3 s comes to 18 steps even if the
        // division gives 17.999.
        for (int n = 0; n < int(s / DT + 0.5); ++n) step();
    }
    // Steps until the robot is in the state; answers the time it took.
    double run_until(Robot* r, Robot::R s, double max_s) {
        // Gives 0 if the robot is already in the state. When time runs out it gives about max_s
        // and reports no failure, so a caller has to check the state or compare the time.
        double t = 0.0;
        while (r->state != s && t < max_s) {
            step();
            t += DT;
        }
        return t;
    }
};

}  // namespace

TEST(Robot, wakes_for_three_point_two_seconds_scans_and_then_advances_or_returns) {
    struct Case {
        const char* what;
        double hero_off;  // metres from the post; 0: no hero
        Robot::R after_scan;
    };
    for (const Case& c : {Case{"a player 10 m off: advance", 10.0, Robot::ADVANCE},
                          Case{"a player 39 m off: back to the post", 39.0, Robot::RETURN},
                          Case{"nobody: back to the post", 0.0, Robot::RETURN}}) {
        SCOPED_TRACE(c.what);
        Guard g;
        // An offset of 0 leaves the hero unset, which is a different case from a hero standing on
        // the post.
        if (c.hero_off > 0.0) g.world.hero_at = g.off_post(c.hero_off);
        Robot* r = g.walkers.make_robot(g.post, g.post, 4, false);
        EXPECT_EQ(r->state, Robot::WAKE);
        EXPECT_NEAR(g.run_until(r, Robot::SCAN, 6.0), Robot::WAKE_TIME, 2 * DT);
        EXPECT_NEAR(g.run_until(r, c.after_scan, 3.0), Robot::SCAN_TIME, 2 * DT);
    }
}

TEST(Robot, a_gunner_aims_fires_a_burst_of_three_that_hits_and_then_strafes) {
    Guard g;
    Robot* r = g.awake(true, g.off_post(12.0));
    g.run_until(r, Robot::AIM, 2.0);
    ASSERT_EQ(r->state, Robot::AIM);
    std::vector<double> shot_at;
    // The times count from the start of the aim. A rise in the shot counter across one step marks
    // a shot, and the loop ends by itself when the robot leaves AIM.
    for (double t = 0.0; t < 1.5 && r->state == Robot::AIM; t += DT) {
        const int before = r->shots();
        g.step();
        if (r->shots() > before) shot_at.push_back(t);
    }
    ASSERT_EQ(shot_at.size(), 3u);
    EXPECT_NEAR(shot_at[0], Robot::AIM_TIME, 2 * DT);
    EXPECT_NEAR(shot_at[1] - shot_at[0], Robot::BURST_GAP, 2 * DT);
    EXPECT_NEAR(shot_at[2] - shot_at[1], Robot::BURST_GAP, 2 * DT);
    EXPECT_EQ(r->state, Robot::STRAFE);
    // Each is aimed at the chest within the spread of 0.4 m + 5 % of the range.
    ASSERT_EQ(g.walkers.bolts().size(), 3u);
    const glm::dvec3 chest = *g.world.hero_at + glm::normalize(*g.world.hero_at);
    // The root of three covers an error of that size on all three axes at once. At a range of 12 m
    // that is 0.4 + 0.6 = 1.0 m on each axis and 1.73 m in all.
    const double spread = (0.4 + 0.05 * glm::length(chest - r->position())) * std::sqrt(3.0);
    for (const RobotBolt& b : g.walkers.bolts()) {
        const glm::dvec3 to = chest - b.position();
        // Takes away the part of the way to the chest that lies along the flight; what remains is
        // how far the bolt's line passes from the chest.
        const double off = glm::length(to - b.dir() * glm::dot(to, b.dir()));
        EXPECT_LT(off, spread);
        EXPECT_FALSE(b.harmless);
    }
    // Whatever struck took 12; the rest flew on and were gone within their life.
    g.run(RobotBolt::LIFE + 0.1);
    EXPECT_TRUE(g.walkers.bolts().empty());
    // The number of hits is left open, as the spread lets a bolt miss. Those that do land must
    // each take the full damage.
    for (int h : g.world.hero_hits) EXPECT_EQ(h, int(RobotBolt::DAMAGE));
}

TEST(Robot, a_gunner_with_its_muzzle_blocked_drops_the_burst_and_sidesteps) {
    Guard g;
    Robot* r = g.awake(true, g.off_post(12.0));
    g.run_until(r, Robot::AIM, 2.0);
    // A wall in front of the muzzle, but not of the eye.
    g.world.blocks = [r](const glm::dvec3& o, const glm::dvec3&, double) {
        return glm::length(o - r->muzzle_point()) < 1e-6;
    };
    g.run_until(r, Robot::STRAFE, 1.5);
    EXPECT_EQ(r->state, Robot::STRAFE);
    EXPECT_EQ(r->shots(), 0);
}

TEST(Robot, a_brawler_winds_up_charges_and_punches_twice_for_sixteen) {
    Guard g;
    Robot* r = g.awake(false, g.off_post(6.0));
    // Counted from the start of the scan: with the hero 6 m away the wind-up follows almost at
    // once, with one step more slack than the single states get.
    EXPECT_NEAR(g.run_until(r, Robot::WINDUP, 2.0), Robot::SCAN_TIME, 3 * DT);
    EXPECT_NEAR(g.run_until(r, Robot::CHARGE, 2.0), Robot::WINDUP_TIME, 2 * DT);
    g.run_until(r, Robot::STRIKE, Robot::CHARGE_TIME);
    ASSERT_EQ(r->state, Robot::STRIKE);
    // The strike starts here. The first punch lands about one step later, the second a PUNCH_GAP
    // after that, and the robot recovers after two gaps in all.
    const double t0 = g.world.clock;
    g.run_until(r, Robot::RECOVER, 2.0);
    // Must hold before the entries are read by index below; it also rules out a third punch.
    ASSERT_EQ(g.world.hit_times.size(), 2u);
    EXPECT_EQ(g.world.hero_hits[0], 16);
    EXPECT_NEAR(g.world.hit_times[0] - t0, DT, 2 * DT);
    EXPECT_NEAR(g.world.hit_times[1] - g.world.hit_times[0], Robot::PUNCH_GAP, 2 * DT);
    EXPECT_NEAR(g.world.clock - t0, 2 * Robot::PUNCH_GAP, 3 * DT);
    EXPECT_NEAR(g.run_until(r, Robot::ADVANCE, 2.0), Robot::RECOVER_TIME, 2 * DT);
}

TEST(Robot, a_pressed_gunner_punches_then_backs_off_and_starts_no_melee_for_two_seconds) {
    Guard g;
    Robot* r = g.awake(true, g.off_post(3.0));
    g.run_until(r, Robot::STRIKE, 4.0);
    ASSERT_EQ(r->state, Robot::STRIKE);
    g.run_until(r, Robot::STRAFE, 3.0);
    ASSERT_EQ(r->state, Robot::STRAFE);
    // Read on the step in which the strafe begins, so both timers are still nearly full.
    EXPECT_NEAR(r->state_left(), 1.6, 2 * DT);
    EXPECT_NEAR(r->no_melee(), Robot::NO_MELEE_TIME, 2 * DT);
    // Backing off at 2.6 m/s, and no wind-up though the hero stays close.
    g.run(0.3);
    EXPECT_NEAR(r->walk_speed(), Robot::BACK_OFF_SPEED, 0.2);
    // Now 1.3 s into the strafe, still inside its 1.6 s and inside the pause in melee, so a
    // wind-up here would break the rule.
    g.run(1.0);
    EXPECT_NE(r->state, Robot::WINDUP);
}

TEST(Robot, hits_stagger_it_except_in_a_charge_and_after_three_it_limps) {
    Guard g;
    Robot* r = g.awake(true, g.off_post(12.0));
    g.run_until(r, Robot::AIM, 2.0);
    // Lets some aim build up, so that its return to zero after the hit means something. It is too
    // short for a first shot, as the count of 0 below confirms.
    g.run(0.3);
    r->take_damage(1, *g.world.hero_at);
    EXPECT_EQ(r->state, Robot::STAGGER);
    EXPECT_EQ(r->aim(), 0.0);
    EXPECT_NEAR(g.run_until(r, Robot::STRAFE, 1.0), Robot::STAGGER_TIME, 2 * DT);
    EXPECT_EQ(r->shots(), 0);

    // A second guard for the brawler, so its hits and its timing start from nothing. It is hit in
    // the middle of a charge and has to keep charging.
    Guard b;
    Robot* br = b.awake(false, b.off_post(6.0));
    b.run_until(br, Robot::CHARGE, 3.0);
    br->take_damage(1, *b.world.hero_at);
    EXPECT_EQ(br->state, Robot::CHARGE);
    br->take_damage(1, *b.world.hero_at);
    br->take_damage(1, *b.world.hero_at);
    EXPECT_EQ(br->hits_taken(), 3);
    EXPECT_EQ(br->health, Robot::ROBOT_HEALTH - 3);
    // Limping: the walk goes at 0.7 of its pace.
    b.world.hero_at = b.off_post(-30.0);
    b.run_until(br, Robot::ADVANCE, 4.0);
    b.run(0.5);
    EXPECT_NEAR(br->walk_speed(), Robot::WALK * Robot::LIMP, 0.1);
}

TEST(Robot, never_punches_a_player_in_the_safe_zone_and_walks_back_to_its_post) {
    Guard g;
    Robot* r = g.awake(false, g.off_post(5.0));
    g.world.zone_centre = g.world.hero_at;
    // The zone reaches 2 m around the hero, 5 m from the post, so the robot itself starts outside
    // it. It is the target's place that must keep it from attacking.
    g.world.zone_r = 2.0;
    g.run(6.0);
    EXPECT_TRUE(g.world.hero_hits.empty());
    EXPECT_EQ(r->state, Robot::RETURN);
    EXPECT_LT(glm::length(r->position() - g.post), Robot::POST_NEAR + 0.2);
}

// Its ground stops colliding once no player is near; a robot that kept
// walking there dropped through the world and its wreck lost its guard.
TEST(Robot, on_ground_without_collision_it_is_held_at_its_post_and_a_burning_one_still_burns_out) {
    struct Case {
        const char* what;
        GroundState ground;
        bool burning;
        bool stays;  // still among the night's robots
        bool moved;  // walked back toward its post
    };
    const Case cases[] = {
        {"solid ground: it walks back to its post", GROUND_SOLID, false, true, true},
        {"ground without collision: held where it stands", GROUND_SOFT, false, true, false},
        {"no ground loaded: released like any walker", GROUND_NONE, false, false, false},
        {"burning on ground without collision: it burns out all the same", GROUND_SOFT, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Guard g;
        // Starts 10 m from its post and with no hero about, so going home is the one reason to
        // move. Whether it moved then tells if it was held.
        const glm::dvec3 start = g.off_post(10.0);
        Robot* r = g.walkers.make_robot(start, g.post, 4, false);
        // Set on fire while still waking, before the ground changes. The burning must run on even
        // though the robot is held in place.
        if (c.burning) r->burn_up();
        g.world.ground_is = c.ground;
        g.run(Robot::WAKE_TIME + Robot::SCAN_TIME + 3.0);
        const std::vector<Robot*> left = g.walkers.robots();
        EXPECT_EQ(!left.empty(), c.stays);
        // A released robot is gone from the list, so nothing more may be read through r.
        if (!c.stays) continue;
        EXPECT_EQ(glm::length(r->position() - start) > 1.0, c.moved);
        // The dead one is still in the list at this point: it has burnt out but has not yet lain
        // its full time.
        EXPECT_EQ(r->state == Robot::DEAD, c.burning);
    }
}

TEST(Robot, its_act_code_carries_state_and_a_wrapping_shot_counter_and_a_puppet_replays_the_bolt) {
    Guard g;
    g.world.hero_at = g.off_post(15.0);
    Robot* puppet = g.walkers.make_robot(g.post, g.post, 4, true);
    puppet->net_puppet = true;
    const glm::dvec3 fwd = Guard::side(g.post), up = glm::normalize(g.post);
    // Packs a row as an owner would: the state in the low four bits, the shot counter in the eight
    // bits above. STRAFE with 17 shots is 4 + 272 = 276.
    auto row = [&](int state, int shots) { puppet->net_aim(g.post, fwd, up, state | ((shots & 255) << 4)); };
    EXPECT_EQ(4 + 17 * 16, (Robot::STRAFE | (17 << 4)));
    row(Robot::STRAFE, 17);
    g.step();
    EXPECT_EQ(puppet->state, Robot::STRAFE);
    EXPECT_EQ(puppet->rise(), 0.0);  // seen awake: no wake
    EXPECT_TRUE(g.walkers.bolts().empty());  // the first row only records the counter
    // From 17 to 19 the counter rises by two, but a puppet shows one bolt for each row that brings
    // a change.
    row(Robot::AIM, 19);
    g.step();
    ASSERT_EQ(g.walkers.bolts().size(), 1u);  // one replay for two shots
    EXPECT_TRUE(g.walkers.bolts()[0].harmless);
    g.run(RobotBolt::LIFE + 0.1);
    EXPECT_TRUE(g.world.hero_hits.empty());
    EXPECT_TRUE(g.walkers.bolts().empty());
    // The counter wraps after 256 bolts.
    row(Robot::AIM, 256 + 19);
    g.step();
    EXPECT_TRUE(g.walkers.bolts().empty());
}

TEST(Robot, burnt_down_it_drops_nothing_but_killed_while_burning_it_drops_its_loot) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed while burning" : "burnt out");
        Guard g;
        Robot* r = g.awake(false);
        r->burn_up();
        EXPECT_EQ(r->state, Robot::BURN);
        // Damage equal to the full health, so it dies by the hit before the fire can finish it.
        // The two ways of dying differ in their loot.
        if (killed) r->take_damage(Robot::ROBOT_HEALTH, g.post);
        g.run(Robot::BURN_TIME + 0.1);
        EXPECT_EQ(r->state, Robot::DEAD);
        if (!killed) {
            EXPECT_TRUE(g.world.drops.empty());
            continue;
        }
        int fragments = 0;
        // Counts stacks, not pieces: each drop entry adds one, whatever its size.
        for (const auto& [at, item] : g.world.drops) fragments += item == ItemIds::METAL_FRAGMENT;
        EXPECT_EQ(fragments, 1);  // one stack of 2-4
        // Dead, it lies 6 s and is gone.
        g.run(Robot::DEAD_TIME + 0.1);
        EXPECT_TRUE(g.walkers.robots().empty());
    }
}

TEST(RobotBolt, hits_within_its_radius_of_the_chest_turns_on_a_saber_and_then_hurts_robots) {
    struct Case {
        const char* what;
        double miss;  // sideways offset of the flight line from the chest
        bool hits;
    };
    // The two offsets lie a centimetre to either side of a hit radius of 0.6 m.
    for (const Case& c : {Case{"0.59 m off: hits", 0.59, true}, Case{"0.61 m off: flies on", 0.61, false}}) {
        SCOPED_TRACE(c.what);
        Guard g;
        const glm::dvec3 hero = g.off_post(10.0);
        g.world.hero_at = hero;
        const glm::dvec3 up = glm::normalize(hero), s = Guard::side(hero);
        const glm::dvec3 chest = hero + up * 1.0;
        // At right angles to both the hero's up and the flight, so the miss is purely sideways and
        // the height of the chest stays the same.
        const glm::dvec3 across = glm::normalize(glm::cross(up, s));
        RobotBolt b;
        b.shooter_pos = g.post;
        b.launch(chest - s * 8.0 + across * c.miss, s);
        bool alive = true;
        // Up to one second of flight. step() answers false when the bolt is finished, and the loop
        // must not step it again.
        for (int n = 0; n < 60 && alive; ++n) alive = b.step(g.walkers, {}, DT);
        EXPECT_EQ(g.world.hero_hits.size(), c.hits ? 1u : 0u);
        EXPECT_TRUE(b.whizzed());
    }

    // A lit saber sends it back; on its way it strikes a robot for 3.
    Guard g;
    g.world.hero_at = g.off_post(10.0);
    g.world.saber = true;
    Robot* other = g.walkers.make_robot(g.off_post(5.0), g.post, 5, false);
    const int hp = other->health;
    RobotBolt b;
    b.shooter_pos = g.post;
    const glm::dvec3 chest = *g.world.hero_at + glm::normalize(*g.world.hero_at);
    // Starts 3 m short of the hero, at about 7 m from the post, while the other robot stands at 5
    // m. On the way out it cannot meet that robot; it has to be turned back first.
    b.launch(chest - Guard::side(g.post) * 3.0, Guard::side(g.post));
    bool alive = true;
    // The robots are passed in this time, as the returning bolt has to find them. The first half
    // passed an empty list.
    for (int n = 0; n < 120 && alive; ++n) alive = b.step(g.walkers, g.walkers.robots(), DT);
    EXPECT_TRUE(b.reflected());
    EXPECT_TRUE(g.world.hero_hits.empty());
    EXPECT_FALSE(alive);
    EXPECT_EQ(other->health, hp - RobotBolt::REFLECTED_DAMAGE);
}

TEST(RobotBolt, a_harmless_bolt_hurts_nobody_and_every_bolt_stops_at_a_block_or_after_its_life) {
    Guard g;
    const glm::dvec3 hero = g.off_post(10.0);
    g.world.hero_at = hero;
    const glm::dvec3 chest = hero + glm::normalize(hero);
    RobotBolt b;
    b.harmless = true;
    // With no target and no power to hurt, the bolt passes through the hero's chest. It must still
    // be heard going by and fly out its whole life.
    b.has_target = false;
    b.launch(chest - Guard::side(hero) * 5.0, Guard::side(hero));
    int steps = 0;
    while (b.step(g.walkers, {}, DT)) ++steps;
    EXPECT_TRUE(g.world.hero_hits.empty());
    EXPECT_TRUE(b.whizzed());
    EXPECT_NEAR(steps * DT, RobotBolt::LIFE, 2 * DT);

    // Every ray is blocked from here on, so the next bolt has to end on its very first step
    // although it starts at the hero's chest.
    g.world.blocks = [](const glm::dvec3&, const glm::dvec3&, double) { return true; };
    RobotBolt w;
    w.launch(chest, Guard::side(hero));
    EXPECT_FALSE(w.step(g.walkers, {}, DT));
    // Fired straight up it still has a frame to turn by.
    RobotBolt v;
    v.launch(chest, glm::normalize(chest));
    // Flying along the local up leaves no sideways direction to take from the two, so a fixed axis
    // is expected instead.
    EXPECT_EQ(v.up_ref(), glm::dvec3(1.0, 0.0, 0.0));
}

// The guard drawn from its model: the ten limbs rigged into one body (the
// torso carrying the head and arms), lying on its back as it wakes, kneeling
// on the way up, standing with its red visor aglow, a gunner with the blaster
// in its right fist, and toppling onto its back when it dies.
TEST(RobotRigLook, the_model_is_rigged_and_posed_from_the_robots_state) {
    Guard g;
    engine::Node3D holder("Looks");
    RobotLooks looks;
    ASSERT_TRUE(looks.has_model()) << RobotLooks::MODEL;
    Robot* r = g.walkers.make_robot(g.post, g.post, 4, /*gunner=*/true);
    ASSERT_EQ(r->state, Robot::WAKE);
    // The first sync builds the rig, and the pointer fetched after it is used through all the
    // later syncs.
    looks.sync(holder, {r}, {}, {});
    const RobotRig* rig = looks.rig_of(r);
    ASSERT_NE(rig, nullptr);
    // All limbs are asserted up front, because the parent checks below read through them.
    for (size_t k = 0; k < RobotRig::COUNT; ++k) ASSERT_NE(rig->limb(RobotRig::Limb(k)), nullptr) << RobotRig::NAMES[k];
    // Each lower part hangs on the one above it, so turning an upper arm or a thigh carries the
    // rest along. The thighs are kept off the torso.
    EXPECT_EQ(rig->limb(RobotRig::HEAD)->parent(), rig->limb(RobotRig::TORSO));
    EXPECT_EQ(rig->limb(RobotRig::LOWER_R)->parent(), rig->limb(RobotRig::UPPER_R));
    EXPECT_EQ(rig->limb(RobotRig::SHIN_L)->parent(), rig->limb(RobotRig::THIGH_L));
    EXPECT_NE(rig->limb(RobotRig::THIGH_L)->parent(), rig->limb(RobotRig::TORSO));  // a lean leaves the legs
    EXPECT_NE(RobotRig::find(*rig->limb(RobotRig::LOWER_R), "B_Tip"), nullptr);  // the gun in its fist
    EXPECT_NEAR(rig->model_pitch(), std::numbers::pi / 2, 1e-6);  // on its back

    // Through the wake: on its back, then kneeling, then standing.
    bool knelt = false;
    for (double t = 0.0; r->state == Robot::WAKE && t < 5.0; t += DT) {
        g.step();
        looks.sync(holder, {r}, {}, {}, {}, DT);
        // Kneeling is recognised by the pitch alone: between 0.2 and 0.4 rad, about 11 to 23
        // degrees, on the way from flat on its back to upright.
        if (rig->model_pitch() > 0.2 && rig->model_pitch() < 0.4) knelt = true;
    }
    EXPECT_TRUE(knelt);
    ASSERT_NE(r->state, Robot::WAKE);
    // A few more steps after the wake, so the pose has come fully upright before the pitch is
    // compared with zero.
    for (int k = 0; k < 5; ++k) {
        g.step();
        looks.sync(holder, {r}, {}, {}, {}, DT);
    }
    EXPECT_NEAR(rig->model_pitch(), 0.0, 1e-9);
    EXPECT_GE(rig->visor_energy(), 1.4f);

    // Killed, it topples onto its back within a second.
    looks.dead_as_ragdolls = false;
    r->take_damage(10000, r->position() + Guard::side(r->position()));
    ASSERT_EQ(r->state, Robot::DEAD);
    for (int k = 0; k < 60; ++k) {
        g.step();
        looks.sync(holder, {r}, {}, {}, {}, DT);
    }
    // 60 steps make one second. 1.4 rad is about 80 degrees, nearly flat, which leaves a little
    // room before the full quarter turn.
    EXPECT_GT(rig->model_pitch(), 1.4);
}
