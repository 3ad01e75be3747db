// The alien table and the step every kind shares, on the small flat world
// with a fake clock: blows, the shield, hurt and death, loot, kids, the act
// codes and a puppet following its rows.
#include "creatures/alien.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "creatures/alien_pack.h"
#include "creatures/alien_field.h"
#include "creatures/recording_net.h"
#include "net/mob_net.h"

TEST(AlienTable, rows_follow_the_kinds_and_match_the_server_hit_points) {
    for (int k = ALIEN_KIND_FIRST; k <= ALIEN_KIND_LAST; ++k) {
        SCOPED_TRACE(k);
        const AlienSpec& s = alien_spec(k);
        EXPECT_EQ(int(s.kind), k);
        // Offline and online fights last alike.
        EXPECT_EQ(s.hp, MobNet::MOB_HP[size_t(k)]);
        EXPECT_LE(alien_blow(s), AlienTuning::DAMAGE_CAP);
        for (const AlienLoot& l : s.loot) EXPECT_LE(l.min, l.max);
    }
    EXPECT_EQ(&alien_spec(99), &alien_spec(AlienKind::CRAWLER));
    struct Blow {
        AlienKind kind;
        double blow;
    };
    for (const Blow& b : {Blow{AlienKind::CRAWLER, 6}, Blow{AlienKind::LURKER, 12}, Blow{AlienKind::SAND_WORM, 18},
                          Blow{AlienKind::BROOD, 18}, Blow{AlienKind::KVARRA, 9}})
        EXPECT_DOUBLE_EQ(alien_blow(alien_spec(b.kind)), b.blow);
}

TEST(Alien, strikes_its_blow_at_most_every_delay_and_a_resin_walker_slows) {
    struct Case {
        AlienKind kind;
        int blow;
        double slow;
    };
    for (const Case c : {Case{AlienKind::CRAWLER, 6, 0.0}, Case{AlienKind::PRISONER, 9, 0.0},
                         Case{AlienKind::RESIN_WALKER, 9, 2.5}}) {
        SCOPED_TRACE(int(c.kind));
        Aliens a;
        a.hero_off(1.0);
        a.pack.make_alien(int(c.kind), Aliens::at());
        a.run(6.0);
        ASSERT_GE(a.world.hit_times.size(), 2u);
        for (int h : a.world.hero_hits) EXPECT_EQ(h, c.blow);
        for (size_t k = 1; k < a.world.hit_times.size(); ++k)
            EXPECT_GE(a.world.hit_times[k] - a.world.hit_times[k - 1], alien_spec(c.kind).delay - 1e-9);
        EXPECT_DOUBLE_EQ(a.slowed, c.slow);
    }
}

TEST(Alien, the_raised_shield_lets_a_quarter_through_and_never_less_than_one) {
    Aliens a;
    a.hero_off(60.0);
    Alien* chief = a.pack.make_alien(int(AlienKind::KVARRA_CHIEF), Aliens::at());
    struct Pass {
        int in, out;
    };
    for (const Pass p : {Pass{1, 1}, Pass{4, 1}, Pass{10, 3}, Pass{2, 1}, Pass{6, 2}}) EXPECT_EQ(chief->shielded(p.in), p.in);
    struct Shield : Alien {
        using Alien::_blocking;
    };
    static_cast<Shield*>(chief)->_blocking = true;
    for (const Pass p : {Pass{1, 1}, Pass{4, 1}, Pass{10, 3}, Pass{2, 1}, Pass{6, 2}}) EXPECT_EQ(chief->shielded(p.in), p.out);
    const int before = chief->health;
    chief->take_damage(10, glm::dvec3(0.0));
    EXPECT_EQ(chief->health, before - 3);
}

TEST(Alien, dies_once_drops_its_loot_rows_and_leaves_after_its_death_clip) {
    Aliens a;
    a.hero_off(60.0);
    int died = 0;
    a.pack.on_died = [&](Alien&) { ++died; };
    Alien* brood = a.pack.make_alien(int(AlienKind::BROOD), Aliens::at());
    brood->take_damage(149, Aliens::at() + Aliens::side(Aliens::at()) * 2.0);
    EXPECT_FALSE(brood->dead());
    brood->take_damage(1);
    EXPECT_TRUE(brood->dead());
    brood->die_and_free();
    EXPECT_EQ(died, 1);
    std::set<ItemId> items;
    for (const auto& [pos, item] : a.world.drops) {
        items.insert(item);
        EXPECT_LT(glm::length(pos - Aliens::at()), 2.0);
    }
    EXPECT_EQ(items, (std::set<ItemId>{ItemIds::BROOD_CORE, ItemIds::CHITIN, ItemIds::LURKER_GLAND}));
    // A dead alien is struck no more and goes after 1.4 s.
    brood->take_damage(5);
    EXPECT_EQ(a.world.drops.size(), 3u);
    a.run(1.0);
    EXPECT_EQ(a.pack.aliens().size(), 1u);
    a.run(0.5);
    EXPECT_TRUE(a.pack.aliens().empty());
}

TEST(Alien, a_knock_pushes_it_away_for_a_fifth_of_a_second_fading) {
    Aliens a;
    a.hero_off(60.0);
    Alien* p = a.pack.make_alien(int(AlienKind::PRISONER), Aliens::at());
    const glm::dvec3 s = Aliens::side(Aliens::at());
    p->take_damage(1, Aliens::at() - s * 2.0);
    EXPECT_GT(p->frenzy(), 0.0);
    a.run(0.1);
    const double early = glm::dot(p->velocity, s);
    a.run(0.2);
    const double late = glm::dot(p->velocity, s);
    EXPECT_GT(early, 0.5);
    EXPECT_NEAR(late, 0.0, 1e-6);
    EXPECT_GT(glm::dot(p->position() - Aliens::at(), s), 0.2);
}

TEST(Alien, act_codes_carry_the_clip_state_and_the_cloak) {
    Aliens a;
    a.hero_off(60.0);
    Alien* g = a.pack.make_alien(int(AlienKind::GUARDIAN), Aliens::at());
    EXPECT_EQ(g->net_act(), 6);  // asleep
    Alien* h = a.pack.make_alien(int(AlienKind::HUNTER), Aliens::at() + Aliens::side(Aliens::at()) * 5.0);
    EXPECT_TRUE(h->burrowed());
    EXPECT_EQ(h->net_act(), 8);  // still and burrowed
    Alien* c = a.pack.make_alien(int(AlienKind::CRAWLER), Aliens::at() - Aliens::side(Aliens::at()) * 5.0);
    c->play("Spawn", 1.0);
    EXPECT_EQ(c->net_act(), 4);
    c->play("Emerge", 1.0);
    EXPECT_EQ(c->net_act(), 5);
    c->play("Hurt", 0.25);
    EXPECT_EQ(c->net_act(), 2);
    c->play("Idle", 0.0);
    c->velocity = Aliens::side(Aliens::at()) * 6.0;
    EXPECT_EQ(c->net_act(), 3);
}

TEST(Alien, a_puppet_follows_its_rows_cloak_and_shield) {
    Aliens a;
    a.hero_off(60.0);
    const glm::dvec3 p0 = Aliens::at(), s = Aliens::side(p0), u = glm::normalize(p0);
    Alien* chief = a.pack.make_alien(int(AlienKind::KVARRA_CHIEF), p0);
    Alien* lurker = a.pack.make_alien(int(AlienKind::LURKER), p0 + s * 4.0);
    chief->net_puppet = lurker->net_puppet = true;
    chief->net_aim(p0 + s * 1.0, s, u, 7);
    lurker->net_aim(p0 + s * 4.0, s, u, 8 + 1);
    a.run(1.0);
    EXPECT_TRUE(chief->blocking());
    EXPECT_STREQ(chief->clip(), "Block");
    EXPECT_LT(glm::length(chief->position() - (p0 + s)), 0.01);
    EXPECT_TRUE(lurker->cloaked());
    EXPECT_STREQ(lurker->clip(), "Walk");
    // A puppet's hits are shielded too, on every client.
    EXPECT_EQ(chief->shielded(10), 3);
    chief->net_aim(p0 + s * 1.0, s, u, 0);
    a.run(0.1);
    EXPECT_FALSE(chief->blocking());
}
