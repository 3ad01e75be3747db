#include "creatures/kvarra_spear.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "creatures/flat_life.h"
#include "creatures/alien_pack.h"
#include "world/fake_object_net.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// The flat world's ground is the sphere of its top; a ridge is a second,
// nearer solid the test may raise across the flight.
struct Range : FlatLife {
    std::function<std::optional<double>(const glm::dvec3&, const glm::dvec3&, double)> ridge;
    std::vector<std::pair<double, glm::dvec3>> spears;
    std::optional<double> ray_distance(const glm::dvec3& o, const glm::dvec3& d, double dist) const override {
        if (ridge)
            if (auto r = ridge(o, d, dist)) return r;
        // Entering the ground sphere along o + d t.
        const double b = glm::dot(o, d), c = glm::dot(o, o) - floor_r() * floor_r();
        const double disc = b * b - c;
        if (disc < 0.0) return std::nullopt;
        const double t = -b - std::sqrt(disc);
        if (t < 0.0 || t > dist) return std::nullopt;
        return t;
    }
    void spear_hero(double damage, const glm::dvec3& from) override { spears.push_back({damage, from}); }
    // Every player the test names stands where the hero does.
    std::optional<glm::dvec3> player_body(int) const override { return hero_at; }
};

struct Throw {
    Range world;
    MobRegistry registry;
    AlienPack walkers{registry};
    FakeObjectNet net;
    glm::dvec3 at = FlatLife::ground(3000.5, 3000.5);
    glm::dvec3 side = glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0)));
    Throw() { walkers.set_world(&world); }
    glm::dvec3 off(double metres, double across = 0.0) const {
        const glm::dvec3 a = glm::normalize(glm::cross(glm::normalize(at), side));
        return glm::normalize(at + side * metres + a * across) * FlatLife::floor_r();
    }
    void online() {
        registry.net = &net;
        registry.planet = [] { return 0; };
    }
    // Throws from `at` at the hero (or peer) standing `metres` ahead; steps
    // until the spear is gone or stuck, moving the prey aside first when asked.
    const KvarraSpear* throw_at(double metres, int peer = 0, bool harmless = false) {
        Alien* k = walkers.make_alien(int(AlienKind::KVARRA), at);
        k->set_position(at);
        walkers.throw_spear(*k, off(metres), peer, harmless);
        k->mark_removed();  // the thrower leaves the spear to fly alone
        return &walkers.spears().back();
    }
    double run_until_gone_or_stuck(double max_s) {
        double t = 0.0;
        while (!walkers.spears().empty() && !walkers.spears().back().stuck() && t < max_s) {
            walkers.physics_step(DT);
            t += DT;
        }
        return t;
    }
};

}  // namespace

TEST(KvarraSpear, flies_ballistically_from_the_raised_hand_and_strikes_the_chest_it_was_aimed_at) {
    struct Case {
        const char* what;
        double metres;    // prey ahead of the thrower
        double step_aside;  // the prey moves across the flight once the spear is away
        bool hits;
    };
    for (const Case& c : {Case{"7 m, standing", 7.0, 0.0, true}, Case{"21 m, standing", 21.0, 0.0, true},
                          Case{"14 m, a step aside of 0.6 m", 14.0, 0.6, true},
                          Case{"14 m, moved 1.5 m aside", 14.0, 1.5, false}}) {
        SCOPED_TRACE(c.what);
        Throw t;
        t.world.hero_at = t.off(c.metres);
        t.throw_at(c.metres);
        t.world.hero_at = t.off(c.metres, c.step_aside);
        t.run_until_gone_or_stuck(KvarraSpear::LIFE);
        ASSERT_EQ(t.world.spears.size(), c.hits ? 1u : 0u);
        if (c.hits) {
            EXPECT_DOUBLE_EQ(t.world.spears[0].first, KvarraSpear::DAMAGE);
            EXPECT_EQ(t.world.spears[0].second, t.at);
            EXPECT_TRUE(t.walkers.spears().empty());
        } else {
            // A miss falls on and sticks in the ground beyond.
            ASSERT_EQ(t.walkers.spears().size(), 1u);
            EXPECT_TRUE(t.walkers.spears()[0].stuck());
        }
    }

    // With no prey to strike it follows the parabola of 9 m/s² toward the centre.
    Throw t;
    KvarraSpear s = KvarraSpear::thrown(t.at, t.side, t.off(20.0), 0, true);
    const glm::dvec3 p0 = s.position(), v0 = s.vel, up = glm::normalize(p0);
    EXPECT_NEAR(glm::dot(p0 - t.at, glm::normalize(t.at)), 1.9, 1e-6);
    EXPECT_NEAR(glm::length(v0), KvarraSpear::SPEED, 1e-9);
    for (int n = 0; n < 30; ++n) ASSERT_TRUE(s.step(t.walkers, DT));
    const double time = 30 * DT;
    const glm::dvec3 expect = p0 + v0 * time - up * (0.5 * KvarraSpear::GRAVITY * time * time);
    EXPECT_LT(glm::length(s.position() - expect), 0.05);
    EXPECT_LT(glm::dot(s.vel, up), glm::dot(v0, up) - KvarraSpear::GRAVITY * time + 0.01);
    // It looks along its flight.
    EXPECT_GT(glm::dot(-s.basis()[2], glm::normalize(s.vel)), 0.999);
}

TEST(KvarraSpear, sticks_short_of_a_ridge_for_four_seconds_and_a_harmless_one_never_strikes) {
    Throw t;
    t.world.hero_at = t.off(16.0);
    // A ridge 8 m ahead, across the whole flight.
    const glm::dvec3 wall_n = t.side;
    const double wall_d = glm::dot(t.off(8.0), wall_n);
    t.world.ridge = [&](const glm::dvec3& o, const glm::dvec3& d, double dist) -> std::optional<double> {
        const double dn = glm::dot(d, wall_n);
        if (dn <= 1e-9) return std::nullopt;
        const double along = (wall_d - glm::dot(o, wall_n)) / dn;
        if (along < 0.0 || along > dist) return std::nullopt;
        return along;
    };
    t.throw_at(16.0);
    t.run_until_gone_or_stuck(KvarraSpear::LIFE);
    ASSERT_EQ(t.walkers.spears().size(), 1u);
    const KvarraSpear& s = t.walkers.spears()[0];
    ASSERT_TRUE(s.stuck());
    EXPECT_NEAR(wall_d - glm::dot(s.position(), wall_n), KvarraSpear::STICK_BACK * glm::dot(-s.basis()[2], wall_n),
                1e-6);
    EXPECT_TRUE(t.world.spears.empty());
    const glm::dvec3 held = s.position();
    for (int n = 0; n < int((KvarraSpear::STUCK_TIME - 0.1) / DT); ++n) t.walkers.physics_step(DT);
    ASSERT_EQ(t.walkers.spears().size(), 1u);
    EXPECT_EQ(t.walkers.spears()[0].position(), held);
    for (int n = 0; n < int(0.2 / DT); ++n) t.walkers.physics_step(DT);
    EXPECT_TRUE(t.walkers.spears().empty());

    // Another client's throw replayed: straight through the chest, no harm,
    // down into the ground.
    Throw r;
    r.world.hero_at = r.off(10.0);
    r.throw_at(10.0, 0, true);
    r.run_until_gone_or_stuck(KvarraSpear::LIFE);
    EXPECT_TRUE(r.world.spears.empty());
    ASSERT_EQ(r.walkers.spears().size(), 1u);
    EXPECT_TRUE(r.walkers.spears()[0].stuck());

    // Thrown at nothing over a bottomless range it is gone after 3 s.
    Throw f;
    f.world.ridge = [](const glm::dvec3&, const glm::dvec3&, double) { return std::optional<double>(); };
    KvarraSpear up = KvarraSpear::thrown(f.at, f.side, f.off(10.0), 0, true);
    up.vel = glm::normalize(f.at) * 30.0;
    int steps = 0;
    while (up.step(f.walkers, DT)) ++steps;
    EXPECT_NEAR(steps * DT, KvarraSpear::LIFE, 2 * DT);
    // Straight up it still has a frame to turn by.
    EXPECT_TRUE(std::isfinite(up.basis()[0].x));
}

TEST(KvarraSpear, online_a_strike_on_another_player_goes_to_the_server_as_a_spear_and_the_local_hero_takes_it_here) {
    struct Case {
        const char* what;
        int peer;
        int asks;
        size_t local;
    };
    for (const Case& c : {Case{"another player's figure", 7, 1, 0u}, Case{"the local hero", 0, 0, 1u}}) {
        SCOPED_TRACE(c.what);
        Throw t;
        t.online();
        const glm::dvec3 prey = t.off(12.0);
        t.world.hero_at = prey;
        t.throw_at(12.0, c.peer);
        t.run_until_gone_or_stuck(KvarraSpear::LIFE);
        ASSERT_EQ(t.net.count("ask_mob_attack"), c.asks);
        EXPECT_EQ(t.world.spears.size(), c.local);
        if (c.asks == 1) {
            const auto& args = t.net.asks.back().args;
            EXPECT_EQ(args[0].as_int(), c.peer);
            EXPECT_DOUBLE_EQ(args[1].as_real(), KvarraSpear::DAMAGE);
            EXPECT_EQ(args[3].as_int(), ZombieHost::EFFECT_SPEAR);
        }
    }
}
