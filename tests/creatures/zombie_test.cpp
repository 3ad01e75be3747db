/*
 * Checks single zombies and the NightZombies pack that makes them, offline and against a fake net.
 * Night wires a NightField, a mob registry and the pack together. Its run drives physics_step,
 * which moves zombies already made, while the pack tests call update themselves to bring new ones
 * and to send them under at dawn. Results are read from what the world recorded (hits, times,
 * groans, drops), from the requests in the fake net, and from the zombies. A test is offline
 * unless it calls go_online, which has to come before the first zombie that should be known to the
 * net.
 */
#include "creatures/zombie.h"

#include <functional>

#include <gtest/gtest.h>

#include "creatures/flat_life.h"
#include "creatures/mob_ids.h"
#include "creatures/night_zombies.h"
#include "world/fake_object_net.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// The flat world with a protected zone of the test's choosing and a clock
// that stamps every blow the hero takes.
struct NightField : FlatLife {
    // Empty means there is no zone at all, whatever zone_r says.
    std::optional<glm::dvec3> zone_centre;
    double zone_r = 0.0;
    // Moves only when Night::run advances it, so blows are stamped in simulated seconds, not real
    // ones.
    double clock = 0.0;
    std::vector<double> hit_times;
    int groans = 0;
    bool in_safe_spawn(const glm::dvec3& p) const override {
        return zone_centre && glm::length(p - *zone_centre) < zone_r;
    }
    // The level direction from the zone's centre to the point: the part along up is taken out,
    // then the rest is made a unit vector. With up (0, 1, 0), an offset of (3, 4, 0) becomes (3,
    // 0, 0) and then (1, 0, 0). Without a zone, or straight above the centre, there is no such
    // direction and the result is zero, which also avoids dividing by a zero length.
    glm::dvec3 out_of_safe_spawn(const glm::dvec3& p, const glm::dvec3& u) const override {
        if (!zone_centre) return glm::dvec3(0.0);
        glm::dvec3 v = p - *zone_centre;
        v -= u * glm::dot(v, u);
        return glm::length(v) > 1e-9 ? glm::normalize(v) : glm::dvec3(0.0);
    }
    void hit_hero(int amount, const glm::dvec3& from) override {
        // The base records the amount in hero_hits, so the two lists grow together and entry k of
        // each is the same blow.
        FlatLife::hit_hero(amount, from);
        hit_times.push_back(clock);
    }
    void zombie_voice(const HostileWalker&) override { ++groans; }
};

// registry comes before zombies because the pack is built on a reference to it and is destroyed
// first. The world and the registry are handed on by address or reference, so a Night has to stay
// where it was made.
struct Night {
    NightField world;
    MobRegistry registry;
    NightZombies zombies{registry};
    FakeObjectNet net;
    Night() {
        world.sun = -0.5;
        zombies.set_world(&world);
        zombies.set_seed(7);
    }
    void go_online() {
        registry.net = &net;
        registry.planet = [] { return 0; };
    }
    static glm::dvec3 side(const glm::dvec3& at) { return glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0))); }
    // A risen zombie standing on the ground at the point.
    Zombie* risen_at(const glm::dvec3& at) {
        Zombie* z = zombies.make_zombie(at);
        run(0.7);
        return z;
    }
    void run(double s, const std::function<void()>& each = {}) {
        for (int n = 0; n < int(s / DT + 0.5); ++n) {
            // The clock moves before the step, so a blow struck in the first step is stamped DT,
            // not 0. The callback sees the world after the step.
            world.clock += DT;
            zombies.physics_step(DT);
            if (each) each();
        }
    }
    // The distance with height left out: the part of b - a along the up direction at a is removed.
    // A zombie that is lifted or sinking therefore still counts as being on its spot.
    static double flat_dist(const glm::dvec3& a, const glm::dvec3& b) {
        const glm::dvec3 u = glm::normalize(a);
        const glm::dvec3 d = b - a;
        return glm::length(d - u * glm::dot(d, u));
    }
};

}  // namespace

TEST(Zombie, rises_then_chases_and_strikes_eight_at_most_every_one_point_four_seconds) {
    Night n;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    n.world.hero_at = at + Night::side(at) * 10.0;
    Zombie* z = n.zombies.make_zombie(at);
    // While it climbs out it neither walks nor strikes.
    n.run(0.5);
    EXPECT_GT(z->rise(), 0.0);
    EXPECT_LT(Night::flat_dist(at, z->position()), 0.05);
    // Time to cross the 10 m and then land at least three blows.
    n.run(12.0);
    ASSERT_GE(n.world.hit_times.size(), 3u);
    for (size_t k = 0; k < n.world.hero_hits.size(); ++k) EXPECT_EQ(n.world.hero_hits[k], 8);
    // Compares each blow with the one before it. The small tolerance is for the rounding that
    // builds up as the clock adds DT again and again.
    for (size_t k = 1; k < n.world.hit_times.size(); ++k)
        EXPECT_GE(n.world.hit_times[k] - n.world.hit_times[k - 1], Zombie::ATTACK_DELAY - 1e-9);
    // It stands at the hero, striking; between blows it keeps at its prey.
    EXPECT_LT(glm::length(*n.world.hero_at - z->position()), Zombie::ATTACK_RANGE);
    // The act told to the net is the attack exactly while the strike's animation lock is running.
    EXPECT_EQ(z->net_act() == Zombie::ACT_ATTACK, z->anim_lock() > 0.0);
}

TEST(Zombie, a_target_beyond_sixty_four_metres_along_the_surface_leaves_it_idle) {
    Night n;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    Zombie* z = n.risen_at(at);
    // Placed only after the rise, so there was no target before. 66 m is just past the 64 m limit,
    // and the zombie should not take a step.
    n.world.hero_at = at + Night::side(at) * 66.0;
    n.run(2.0);
    EXPECT_LT(Night::flat_dist(at, z->position()), 0.05);
    EXPECT_STREQ(z->clip(), "Idle");
    EXPECT_EQ(z->net_act(), Zombie::ACT_IDLE);
}

TEST(Zombie, walks_around_water_ahead_and_stands_when_water_is_on_every_side) {
    struct Case {
        const char* what;
        bool left_wet, right_wet;
        int expect;  // -1 left, +1 right, 0 still
    };
    const Case cases[] = {
        {"water ahead and left: right", true, false, 1},
        {"water ahead and right: left", false, true, -1},
        {"water all round: still", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n;
        const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
        Zombie* z = n.risen_at(at);
        const glm::dvec3 u = glm::normalize(at), ahead = Night::side(at);
        // The side a zombie facing `ahead` calls its first: up × ahead.
        const glm::dvec3 first = glm::normalize(glm::cross(u, ahead));
        n.world.hero_at = at + ahead * 20.0;
        // The probes at 1 m, 0.3 m below the feet, stay where they are for
        // the little way it moves in one step.
        const auto wet = [&](const glm::dvec3& d) {
            const BlockCell b = Geom::block_at(z->position() + d - u * 0.3);
            n.world.cells[{b.face, b.i, b.j, b.y}] = Vox::WATER;
        };
        wet(ahead);
        if (c.left_wet) wet(first);
        if (c.right_wet) wet(-first);
        const glm::dvec3 before = z->position();
        // A single step, so the way moved divided by DT is the speed chosen with the water in
        // view.
        n.run(DT);
        const glm::dvec3 moved = z->position() - before;
        // Measured towards the left, while expect has left as -1; that is why the sign is turned
        // round below. Going left reads +SPEED, going right -SPEED.
        const double along = glm::dot(moved, first) / DT;
        EXPECT_LT(std::abs(glm::dot(moved, ahead)), 1e-6);
        if (c.expect == 0) EXPECT_LT(std::abs(along), 1e-6);
        else EXPECT_NEAR(along, -c.expect * Zombie::SPEED, 0.05);
    }
}

TEST(Zombie, chases_to_the_edge_of_the_safe_zone_but_never_strikes_inside_nor_is_knocked_in) {
    Night n;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    const glm::dvec3 s = Night::side(at);
    n.world.hero_at = at + s * 12.0;
    // The hero stands in the middle of the zone, 4 m from its edge. The zombie starts 12 m away,
    // so it has about 8 m to walk before it must stop.
    n.world.zone_centre = *n.world.hero_at;
    n.world.zone_r = 4.0;
    Zombie* z = n.risen_at(at);
    n.run(8.0);
    EXPECT_TRUE(n.world.hero_hits.empty());
    // It waits at the edge, not inside and not far off.
    const double d = glm::length(z->position() - *n.world.zone_centre);
    EXPECT_GE(d, 4.0);
    EXPECT_LT(d, 5.3);
    // A blow from the far side would push it in: it gets no knock.
    const glm::dvec3 before = z->position();
    // The blow comes from behind the zombie as it faces the hero, so a knock would go along s,
    // towards the centre.
    z->hurt_feedback(z->position() - s * 2.0);
    n.run(DT);
    EXPECT_LT(glm::dot(z->position() - before, s), 1e-6);
    // Put inside, it walks out whatever it is after.
    z->set_position(*n.world.zone_centre - s * 1.0);
    n.run(0.5);
    // From 1 m to more than 1.9 m in half a second: it has to walk out at over 1.8 m/s.
    EXPECT_GT(glm::length(z->position() - *n.world.zone_centre), 1.9);
    EXPECT_TRUE(n.world.hero_hits.empty());
}

TEST(Zombie, sinking_it_takes_no_hit_and_online_releases_its_claim_when_gone) {
    Night n;
    n.go_online();
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    n.world.hero_at = at + Night::side(at) * 30.0;
    Zombie* z = n.risen_at(at);
    n.registry.add_mirrored(*z, 55, true);
    z->burrow();
    // Once it burrows, a hit is neither sent to the server nor answered with a groan.
    z->take_damage(3, *n.world.hero_at);
    EXPECT_EQ(n.net.count("ask_mob_hit"), 0);
    EXPECT_EQ(n.world.groans, 0);
    // The sinking ends between 1.5 s and 1.8 s. The claim is given back once, at the end and not
    // when the burrow starts. z is not used after the second run, as the pack no longer holds it.
    n.run(1.5);
    EXPECT_FALSE(z->removed());
    EXPECT_EQ(n.net.count("ask_mob_free"), 0);
    n.run(0.3);
    EXPECT_EQ(n.net.count("ask_mob_free"), 1);
    EXPECT_TRUE(n.zombies.zombies().empty());
}

TEST(Zombie, online_a_blow_on_the_hero_is_direct_and_on_another_player_goes_to_the_server) {
    struct Case {
        const char* what;
        int peer;
    };
    for (const Case& c : {Case{"the local hero", 0}, Case{"another player", 9}}) {
        SCOPED_TRACE(c.what);
        Night n;
        n.go_online();
        const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
        const glm::dvec3 victim = at + Night::side(at) * 5.0;
        // With another player as the victim, the hero stands 40 m off on the other side. He is
        // within the 64 m, so a zombie that ignored net.nearest would go for him.
        n.world.hero_at = c.peer == 0 ? victim : at - Night::side(at) * 40.0;
        n.net.nearest = ObjectNet::PlayerBody{victim, c.peer};
        Zombie* z = n.risen_at(at);
        n.registry.add_mirrored(*z, 77, true);
        // Enough to cross the 5 m and strike once, but not twice.
        n.run(2.5);
        EXPECT_EQ(n.world.hero_hits.size(), c.peer == 0 ? 1u : 0u);
        ASSERT_EQ(n.net.count("ask_mob_attack"), c.peer == 0 ? 0 : 1);
        if (c.peer != 0) {
            const FakeObjectNet::Ask& a = n.net.asks.back();
            EXPECT_EQ(a.args[0].as_int(), 9);
            EXPECT_DOUBLE_EQ(a.args[1].as_real(), Zombie::ATTACK_DAMAGE);
        }
        // A hit online goes to the server and changes nothing here.
        z->take_damage(2, victim);
        EXPECT_EQ(n.net.count("ask_mob_hit"), 1);
        EXPECT_EQ(z->health, Zombie::MAX_HEALTH);
    }
}

TEST(Zombie, killed_offline_it_drops_one_to_three_metal_fragments_and_is_gone) {
    Night n;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    n.world.hero_at = at + Night::side(at) * 30.0;
    Zombie* z = n.risen_at(at);
    z->carried[ItemIds::STICK] = 2;
    // Three of the four hit points go, each with a groan. The fourth blow kills and adds the
    // drops.
    for (int k = 0; k < 3; ++k) z->take_damage(1, *n.world.hero_at);
    EXPECT_FALSE(z->removed());
    EXPECT_EQ(n.world.groans, 3);
    z->take_damage(1, *n.world.hero_at);
    EXPECT_TRUE(z->removed());
    // One entry for the metal and one for the carried stick, the metal first. No step is run after
    // the last blow, so z can still be read here.
    ASSERT_EQ(n.world.drops.size(), 2u);
    EXPECT_EQ(n.world.drops[0].second, ItemIds::METAL_FRAGMENT);
    EXPECT_EQ(n.world.drops[1].second, ItemIds::STICK);
    for (const auto& d : n.world.drops) EXPECT_LT(glm::length(d.first - z->position()), 1.5);
    EXPECT_TRUE(z->carried.empty());
}

TEST(NightZombies, at_night_one_comes_every_twelve_seconds_fifty_to_sixty_metres_off_up_to_three) {
    Night n;
    const glm::dvec3 hero = FlatLife::ground(2000.5, 2000.5);
    n.world.hero_at = hero;
    NightZombies::Planet planet;
    planet.render_distance = 8;
    // The first comes in the first frame of night.
    n.zombies.update(DT, true, false, planet);
    ASSERT_EQ(n.zombies.walkers().size(), 1u);
    // The first zombie came in the update above, at time zero; t counts on from there.
    std::vector<double> born{0.0};
    double t = 0.0;
    for (int k = 0; k < int(60.0 / DT); ++k) {
        t += DT;
        // A birth is seen as growth of the list across one update. Only update is called here,
        // never physics_step, so the zombies stay where they were put and their distance and
        // height can be checked afterwards.
        const size_t before = n.zombies.walkers().size();
        n.zombies.update(DT, true, false, planet);
        if (n.zombies.walkers().size() > before) born.push_back(t);
    }
    // Births at 0, 12 and 24 s fill the cap of three, so the rest of the minute adds none.
    ASSERT_EQ(born.size(), 3u);
    EXPECT_NEAR(born[1], 12.0, 2 * DT);
    EXPECT_NEAR(born[2], 24.0, 2 * DT);
    for (const HostileWalker* z : n.zombies.walkers()) {
        const double d = Night::flat_dist(hero, z->position());
        EXPECT_GE(d, 49.0);
        EXPECT_LE(d, 60.5);
        EXPECT_NEAR(glm::length(z->position()), FlatLife::floor_r() + NightZombies::SPAWN_LIFT, 1e-6);
    }
    // Dawn sends them all under and empties the list; the cap is free again.
    n.zombies.update(DT, false, true, planet);
    EXPECT_TRUE(n.zombies.walkers().empty());
    // Sinking zombies have left walkers() but stay in zombies() until they are under.
    for (const HostileWalker* z : n.zombies.zombies()) EXPECT_TRUE(z->sinking());
    // Those still climbing out finish rising first.
    n.run(2.5);
    EXPECT_TRUE(n.zombies.zombies().empty());
}

TEST(NightZombies, no_zombie_rises_by_day_on_a_fauna_planet_in_space_near_render_distance_or_in_the_zone) {
    struct Case {
        const char* what;
        bool night, fauna, space;
        int render;
        bool zone_everywhere;
        double max_d;  // 0: none may come
    };
    const Case cases[] = {
        {"day", false, false, false, 8, false, 0.0},
        {"fauna", true, true, false, 8, false, 0.0},
        {"space", true, false, true, 8, false, 0.0},
        {"render distance 3", true, false, false, 3, false, 0.0},
        {"every spot in the zone", true, false, false, 8, true, 0.0},
        {"render distance 4: 50 to 58 m", true, false, false, 4, false, 58.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n;
        const glm::dvec3 hero = FlatLife::ground(2000.5, 2000.5);
        n.world.hero_at = hero;
        if (c.zone_everywhere) {
            // A radius of 200 m covers the whole ring of 50 to 60 m where a zombie could come.
            n.world.zone_centre = hero;
            n.world.zone_r = 200.0;
        }
        NightZombies::Planet planet{c.space, c.fauna, c.render};
        // 40 s leaves room for all three births, the last being due at 24 s, so an empty list
        // means that none was allowed.
        for (int k = 0; k < int(40.0 / DT); ++k) n.zombies.update(DT, c.night, false, planet);
        if (c.max_d == 0.0) {
            EXPECT_TRUE(n.zombies.zombies().empty());
            continue;
        }
        ASSERT_EQ(n.zombies.walkers().size(), 3u);
        for (const HostileWalker* z : n.zombies.walkers()) {
            const double d = Night::flat_dist(hero, z->position());
            EXPECT_GE(d, 49.0);
            EXPECT_LE(d, c.max_d + 0.5);
        }
    }
}

TEST(NightZombies, online_each_is_claimed_as_a_zombie_of_four_hit_points_and_a_mirrored_one_counts) {
    Night n;
    n.go_online();
    n.world.hero_at = FlatLife::ground(2000.5, 2000.5);
    NightZombies::Planet planet;
    // Made first and not owned here, so it is the front of the list below. The pack still brings
    // one of its own, and that one alone is claimed.
    n.zombies.spawn_net_zombie(900, FlatLife::ground(2003.5, 2000.5), false);
    n.zombies.update(DT, true, false, planet);
    ASSERT_EQ(n.net.count("ask_mob_claim"), 1);
    const FakeObjectNet::Ask& claim = n.net.asks.back();
    EXPECT_EQ(claim.args[2].as_int(), MOB_ZOMBIE);
    EXPECT_EQ(claim.args[4].as_int(), Zombie::MAX_HEALTH);
    // Until the server names the owner the claimed one only follows rows.
    n.registry.set_mob_owner(claim.args[1].as_int(), true);
    EXPECT_EQ(n.zombies.walkers().size(), 2u);
    // The mirrored one is a puppet: it follows rows and never strikes.
    HostileWalker* puppet = n.zombies.walkers().front();
    EXPECT_TRUE(puppet->net_puppet);
    const glm::dvec3 to = FlatLife::ground(2004.5, 2000.5);
    // One row as the server sends it: the mob's id as the key, then its position, heading, up and
    // act. Keys and values are matched by index, so both must be added together.
    n.registry.apply_mob_sync([&] {
        engine::NetDict d;
        d.keys.emplace_back(int64_t(900));
        d.values.push_back(engine::NetValue(engine::NetArray{
            engine::NetValue(glm::vec3(to)), engine::NetValue(glm::vec3(Night::side(to))),
            engine::NetValue(glm::vec3(glm::normalize(to))), engine::NetValue(int64_t(1))}));
        return d;
    }());
    n.run(1.0);
    EXPECT_LT(glm::length(puppet->position() - to), 0.05);
    EXPECT_STREQ(puppet->clip(), "Walk");
    // Dawn: the puppet is told to burrow but stays until the owner's release.
    n.zombies.update(DT, false, true, planet);
    // Three seconds are enough for our own zombie to rise, sink and go, so the one left is the
    // puppet.
    n.run(3.0);
    ASSERT_EQ(n.zombies.zombies().size(), 1u);
    EXPECT_FALSE(puppet->removed());
    n.registry.remove_net_mob(900);
    EXPECT_TRUE(puppet->removed());
}

// A walker the pack frees itself (a death, a burrow at dawn) leaves the mob
// registry with it: the server's rows and removals that come later find no
// mob, instead of a pointer to freed memory.
TEST(NightZombies, a_freed_zombie_leaves_the_mob_registry_before_the_rows_that_follow) {
    for (const bool mine : {true, false}) {
        Night n;
        n.go_online();
        n.world.hero_at = FlatLife::ground(2000.5, 2000.5);
        n.zombies.spawn_net_zombie(900, FlatLife::ground(2003.5, 2000.5), mine);
        n.zombies.spawn_net_zombie(901, FlatLife::ground(2006.5, 2000.5), mine);
        ASSERT_EQ(n.registry.size(), 2u) << mine;
        n.registry.find(900)->die_and_free();
        // A few steps let the pack drop the dead one; 901 has to stay registered.
        n.run(0.1);
        EXPECT_EQ(n.registry.find(900), nullptr) << mine;
        EXPECT_EQ(n.registry.size(), 1u) << mine;
        engine::NetDict rows;
        for (const int64_t id : {900, 901}) {
            rows.keys.emplace_back(id);
            rows.values.push_back(engine::NetValue(engine::NetArray{
                engine::NetValue(glm::vec3(*n.world.hero_at)), engine::NetValue(glm::vec3(0, 0, -1)),
                engine::NetValue(glm::vec3(0, 1, 0)), engine::NetValue(int64_t(1))}));
        }
        // The result counts the rows that moved a mob. 900 is gone in both runs; 901 takes its row
        // only when another peer owns it, because an owner does not follow rows. That gives 0 when
        // mine and 1 when not.
        EXPECT_EQ(n.registry.apply_mob_sync(rows), mine ? 0 : 1) << mine;
        // Late messages about the freed id must find nothing and do no harm.
        n.registry.remove_net_mob(900);
        n.registry.mob_killed(900);
        // A planet change frees the rest.
        n.zombies.clear();
        EXPECT_EQ(n.registry.size(), 0u) << mine;
        // Sweeping a registry that is already empty has to work too.
        n.registry.sweep();
    }
}
