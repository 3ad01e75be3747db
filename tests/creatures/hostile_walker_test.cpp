/*
 * Strikes zombies, robots and spiders with blows and shots and compares two outcomes: health lost
 * here, or a request recorded by a fake net. Each case builds a fresh Walkers, makes a walker
 * offline, and may then mirror it through the registry before striking. Walkers that are sinking
 * or dead must give neither outcome.
 */
#include "creatures/hostile_walker.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "creatures/flat_life.h"
#include "creatures/night_zombies.h"
#include "world/fake_object_net.h"

namespace {

// Every walker kind takes a blow by one rule: offline its own health falls
// (a shot rounds to whole points), online only the server hears of it and
// nothing changes here until it answers.
struct Walkers {
    FlatLife world;
    MobRegistry registry;
    // Built from registry, which therefore has to be declared above it.
    NightZombies walkers{registry};
    FakeObjectNet net;
    glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    Walkers() {
        world.hero_at = at + glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0))) * 30.0;
        walkers.set_world(&world);
        walkers.set_seed(5);
    }
    // Call this after the walker is made and before it is struck: the registry needs its net and
    // planet, and the walker its mirrored entry, for a blow to become a request.
    void go_online(HostileWalker& w) {
        registry.net = &net;
        registry.planet = [] { return 0; };
        registry.add_mirrored(w, 91, true);
    }
};

}  // namespace

TEST(HostileWalker, a_blow_or_a_shot_costs_health_offline_and_is_only_reported_online_for_every_kind) {
    struct Kind {
        const char* what;
        std::function<HostileWalker*(Walkers&)> make;
    };
    const Kind kinds[] = {
        {"zombie", [](Walkers& w) { return w.walkers.make_zombie(w.at); }},
        {"guard robot", [](Walkers& w) { return w.walkers.make_robot(w.at, w.at, 4, false); }},
        {"spider", [](Walkers& w) { return w.walkers.make_spider(w.at, 4, false); }},
    };
    struct Hit {
        const char* what;
        bool online, shot;
        double amount;
        int lost;             // health lost here
        const char* ask;      // what the server hears; empty: nothing
        int64_t asked = 0;    // the points it hears of
    };
    // A shot of 1.6 becomes 2 points on both paths: taken from health offline, sent as the amount
    // online. Online the health must stay as it was, so lost is 0 there.
    const Hit hits[] = {
        {"offline blow", false, false, 1.0, 1, ""},
        {"offline shot rounds to whole points", false, true, 1.6, 2, ""},
        {"online blow", true, false, 1.0, 0, "ask_mob_hit", 1},
        {"online shot", true, true, 1.6, 0, "ask_mob_shot", 2},
    };
    for (const Kind& k : kinds)
        for (const Hit& h : hits) {
            SCOPED_TRACE(std::string(k.what) + ": " + h.what);
            // New for every pair of kind and hit, so neither lost health nor a recorded request
            // reaches the next case.
            Walkers w;
            HostileWalker* m = k.make(w);
            ASSERT_NE(m, nullptr);
            if (h.online) w.go_online(*m);
            const int before = m->health;
            if (h.shot)
                EXPECT_TRUE(m->take_shot(h.amount, w.at + glm::dvec3(1.0, 0.0, 0.0)));
            else
                m->take_damage(int(h.amount), w.at + glm::dvec3(1.0, 0.0, 0.0));
            EXPECT_EQ(m->health, before - h.lost);
            if (std::string(h.ask).empty()) {
                EXPECT_TRUE(w.net.asks.empty());
                continue;
            }
            ASSERT_EQ(w.net.count(h.ask), 1);
            EXPECT_EQ(w.net.asks.back().args[2].as_int(), h.asked);
        }
}

TEST(HostileWalker, a_sinking_zombie_and_a_dead_robot_are_out_of_reach_of_blows_and_shots) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Walkers w;
        HostileWalker* zombie = w.walkers.make_zombie(w.at);
        Robot* robot = w.walkers.make_robot(w.at + glm::dvec3(0.0, 3.0, 0.0), w.at, 4, false);
        if (online) {
            w.go_online(*zombie);
            w.registry.add_mirrored(*robot, 92, true);
        }
        zombie->burrow();
        robot->die_and_free();
        // The cast gives both entries one type; a braced list of a HostileWalker* and a Robot*
        // would not compile.
        for (HostileWalker* m : {zombie, static_cast<HostileWalker*>(robot)}) {
            // Read after the burrowing and the death, so only what the blow and the shot do is
            // compared.
            const int before = m->health;
            m->take_damage(2, w.at);
            m->take_shot(2.0, w.at);
            EXPECT_EQ(m->health, before);
        }
        // The whole list is checked, so burrow and die_and_free must not have sent a request
        // either.
        EXPECT_TRUE(w.net.asks.empty());
    }
}
