/*
 * Runs Kvarra warriors and chiefs in a fake alien world and checks how they keep their distance,
 * throw spears, rage, flee, use horn and shield, and fill a village. Most tests pass a callback to
 * run that puts the hero back in place, sometimes the warrior too, and samples state as time
 * passes. The village test instead calls update on a KvarraVillage itself and counts the living.
 */
#include "creatures/kvarra.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "creatures/alien_field.h"
#include "creatures/kvarra_spear.h"
#include "creatures/kvarra_village.h"

namespace {

struct Camp : Aliens {
    std::vector<double> spear_hits;
    Camp() {}
    // The cast is unchecked: it holds only while make_alien builds a Kvarra for this kind, and the
    // same goes for the chief below.
    Kvarra* warrior(const glm::dvec3& at) { return static_cast<Kvarra*>(pack.make_alien(int(AlienKind::KVARRA), at)); }
    Kvarra* chief(const glm::dvec3& at) { return static_cast<Kvarra*>(pack.make_alien(int(AlienKind::KVARRA_CHIEF), at)); }
    static double flat_dist(const glm::dvec3& a, const glm::dvec3& b) {
        // Removes the part of the offset along the up at a, leaving the distance over the ground.
        // A target 3 m along and 4 m higher is 5 m away in a straight line but 3 m here.
        const glm::dvec3 u = glm::normalize(a), d = b - a;
        return glm::length(d - u * glm::dot(d, u));
    }
};

}  // namespace

TEST(Kvarra, throws_a_spear_every_3_5_to_5_s_between_6_and_22_m_and_never_closer) {
    struct Case {
        const char* what;
        double metres;
        bool throws;
    };
    for (const Case& c : {Case{"5 m: never", 5.0, false}, Case{"9 m", 9.0, true}, Case{"18 m", 18.0, true},
                          Case{"24 m: never", 24.0, false}}) {
        SCOPED_TRACE(c.what);
        Camp k;
        Kvarra* w = k.warrior(Aliens::at());
        k.hero_off(c.metres);
        std::vector<double> throws;
        const glm::dvec3 hero = *k.world.hero_at;
        // Held where it stands, the prey at a fixed distance.
        k.run(14.0, [&] {
            k.world.hero_at = hero;
            w->set_position(Aliens::at());
            // A spear stays listed for many steps, so a throw is noted only when the last one is
            // over 1 s old. This counts each throw once as long as its spear leaves the list
            // within that second.
            if (!k.pack.spears().empty() && (throws.empty() || k.world.clock - throws.back() > 1.0))
                throws.push_back(k.world.clock);
        });
        if (!c.throws) {
            EXPECT_TRUE(throws.empty());
            continue;
        }
        ASSERT_GE(throws.size(), 2u);
        for (size_t n = 1; n < throws.size(); ++n) {
            // With SPEAR_EVERY at 3.5 s the allowed gap is 3.45 to 5.1 s: the random wait plus a
            // little slack for sampling in whole steps.
            EXPECT_GE(throws[n] - throws[n - 1], AlienTuning::SPEAR_EVERY - 0.05);
            EXPECT_LE(throws[n] - throws[n - 1], AlienTuning::SPEAR_EVERY + 1.5 + 0.1);
        }
        // A standing prey is struck by most throws: 9 a spear.
        ASSERT_FALSE(k.world.hero_hits.empty());
        EXPECT_EQ(k.world.hero_hits[0], int(KvarraSpear::DAMAGE));
    }
}

TEST(Kvarra, circles_its_prey_at_about_eleven_metres_and_runs_at_it_while_raging_or_from_it_while_fleeing) {
    Camp k;
    Kvarra* w = k.warrior(Aliens::at());
    k.hero_off(9.0);
    const glm::dvec3 hero = *k.world.hero_at;
    double near = 1e9, far = 0.0, swept = 0.0;
    glm::dvec3 last = w->position() - hero;
    k.run(20.0, [&] {
        k.world.hero_at = hero;
        const double d = Camp::flat_dist(w->position(), hero);
        // The first 6 s are left out, because the warrior starts at 9 m and needs time to reach
        // its circle.
        if (k.world.clock > 6.0) near = std::min(near, d), far = std::max(far, d);
        const glm::dvec3 now = w->position() - hero;
        // Adds up the angle turned between samples. Rounding can push the dot product of two unit
        // vectors just past 1, where acos gives NaN and would spoil the sum, hence the clamp.
        // Turns either way add to it.
        swept += std::acos(std::clamp(glm::dot(glm::normalize(now), glm::normalize(last)), -1.0, 1.0));
        last = now;
    });
    EXPECT_GT(near, 7.0);
    EXPECT_LT(far, 15.0);
    EXPECT_GT(swept, 1.0) << "it went round the prey";

    // Raging it closes in to its blow; fleeing it runs away.
    w->rage = 8.0;
    k.run(3.0, [&] { k.world.hero_at = hero; });
    EXPECT_LT(Camp::flat_dist(w->position(), hero), 3.0);
    // Rage is cleared first so that it can't compete with the flight. Each state is given 8 s and
    // outlasts its 3 s run.
    w->rage = 0.0;
    w->flee = 8.0;
    k.run(3.0, [&] { k.world.hero_at = hero; });
    EXPECT_GT(Camp::flat_dist(w->position(), hero), 12.0);
}

TEST(Kvarra, keeps_to_its_village_runs_back_from_beyond_100_m_and_patrols_within_32_m) {
    Camp k;
    const glm::dvec3 village = Aliens::at();
    Kvarra* w = k.warrior(village + Aliens::side(village) * 105.0);
    w->village = village;
    // The prey is 20 m from the warrior, inside its throwing range, so going home must win over
    // fighting.
    k.world.hero_at = village + Aliens::side(village) * 125.0;  // prey beyond the leash, in sight
    k.run(6.0);
    EXPECT_LT(glm::length(w->position() - village), 100.0);
    // With no hero left, only the patrol decides where the warrior goes.
    k.world.hero_at.reset();
    k.run(30.0);
    EXPECT_LT(glm::length(w->position() - village), AlienTuning::VILLAGE_PATROL + 3.0);
}

TEST(KvarraChief, horns_first_within_thirty_metres_then_raises_the_shield_within_ten_while_the_horn_cools) {
    Camp k;
    Kvarra* chief = k.chief(Aliens::at());
    Kvarra* near = k.warrior(Aliens::at() + Aliens::side(Aliens::at()) * -20.0);
    Kvarra* far = k.warrior(Aliens::at() + Aliens::side(Aliens::at()) * -60.0);
    k.hero_off(8.0);
    const glm::dvec3 hero = *k.world.hero_at;
    // -1 means not seen yet; the callback stores just the first time of each.
    double horn = -1.0, block = -1.0;
    k.run(12.0, [&] {
        k.world.hero_at = hero;
        if (horn < 0.0 && std::strcmp(chief->clip(), "Horn") == 0) horn = k.world.clock;
        // A window of half a step either side picks a single step, so the flight is set once,
        // shortly before the horn is due.
        if (std::abs(k.world.clock - 3.5) < 0.5 * ALIEN_DT) near->flee = 2.0;
        if (block < 0.0 && chief->blocking()) block = k.world.clock;
    });
    ASSERT_GE(horn, 0.0);
    ASSERT_GE(block, 0.0);
    EXPECT_LT(horn, block);
    EXPECT_GT(horn, 3.9);  // both start cooling at 4 s in sight; the horn goes first
    EXPECT_LT(horn, 5.0);
    // The horn: the warrior within 40 m rages and stops fleeing, the far one does not; two kids join.
    EXPECT_GT(near->rage, 0.0);
    EXPECT_DOUBLE_EQ(near->flee, 0.0);
    EXPECT_DOUBLE_EQ(far->rage, 0.0);
    EXPECT_EQ(chief->kids().size(), 2u);

    // The shield lets a quarter through: 1 → 1, 4 → 1, 10 → 3.
    struct Hit {
        int amount, passes;
    };
    // A quarter of these is 0.25, 1 and 2.5, so fractions go up and even the smallest blow costs a
    // point.
    for (const Hit& h : {Hit{1, 1}, Hit{4, 1}, Hit{10, 3}}) {
        Camp c;
        Kvarra* ch = c.chief(Aliens::at());
        c.hero_off(6.0);
        const glm::dvec3 prey = *c.world.hero_at;
        // Stops at the first step with the shield up, so the blow lands before it can drop. The
        // limit of 480 steps keeps a chief that never blocks from hanging the test.
        for (int n = 0; n < 60 * 8 && !ch->blocking(); ++n) {
            c.world.hero_at = prey;
            c.pack.physics_step(ALIEN_DT);
        }
        ASSERT_TRUE(ch->blocking());
        const int before = ch->health;
        ch->take_damage(h.amount, *c.world.hero_at);
        EXPECT_EQ(before - ch->health, h.passes) << h.amount;
    }
}

TEST(KvarraVillage, first_fills_four_keeps_seven_within_130_m_and_fills_again_after_the_player_left) {
    Camp k;
    PlanetProfile profile;
    profile.derelict = "camp";
    const DerelictSite site =
        DerelictSite::compute(profile, Aliens::at(), [](const glm::dvec3&) { return FlatLife::TOP; });
    ASSERT_FALSE(site.empty());
    KvarraVillage village(k.pack, k.world);
    const glm::dvec3 centre = site.origin();
    const glm::dvec3 by = centre + Aliens::side(centre) * 60.0;
    village.update(ALIEN_DT, site, by, true);
    EXPECT_EQ(village.living(site), 0) << "nothing while in a ship";
    village.update(ALIEN_DT, site, by, false);
    // A single update brings in the whole first group.
    EXPECT_EQ(village.living(site), KvarraVillage::FIRST_FILL);
    for (const Alien* a : k.pack.aliens()) {
        EXPECT_EQ(a->village, centre);
        EXPECT_LT(glm::length(a->position() - centre), 9.0);
    }
    // One more every 25..45 s (the first within 35 s), up to seven.
    for (int n = 0; n < 60 * 200; ++n) village.update(ALIEN_DT, site, by, false);
    // Three more are needed after the first four: at most 35 + 45 + 45 = 125 s, well inside the
    // 200 s run. The further 100 s would bring at least two more if the limit didn't hold.
    EXPECT_EQ(village.living(site), KvarraVillage::POP);
    for (int n = 0; n < 60 * 100; ++n) village.update(ALIEN_DT, site, by, false);
    EXPECT_EQ(village.living(site), KvarraVillage::POP);
    // The player leaves; two warriors fall; back again it fills at once, but no more than seven.
    village.update(ALIEN_DT, site, centre + Aliens::side(centre) * 230.0, false);
    // At 230 m the player counts as gone, which clears the filled mark and lets the next visit
    // fill at once.
    EXPECT_FALSE(village.filled());
    int killed = 0;
    for (Alien* a : k.pack.aliens())
        if (killed < 2) a->take_damage(1000, centre), ++killed;
    EXPECT_EQ(village.living(site), KvarraVillage::POP - 2);
    village.update(ALIEN_DT, site, by, false);
    // Five are left, and a full group of four would make nine, so the refill has to stop at seven.
    EXPECT_EQ(village.living(site), KvarraVillage::POP);
}
