// The alien pack's spawning and keeping on the flat world: the planet's
// fauna rules, the cap of six within 80 m, the release beyond 120 m (never
// of a puppet or the site boss), and never a spawn inside the protected zone.
#include "creatures/alien_pack.h"

#include <gtest/gtest.h>

#include "creatures/alien_field.h"

namespace {

using V = glm::dvec3;

// One update past the spawn timer.
void spawn_once(Aliens& a, const AlienPack::Planet& p) { a.pack.update(20.0, p); }

AlienPack::Planet fauna(const char* f, bool night = false) {
    AlienPack::Planet p;
    p.fauna = f;
    p.night = night;
    return p;
}

}  // namespace

TEST(AlienPack, each_fauna_spawns_its_own_kind_in_packs_twenty_two_to_thirty_four_metres_off) {
    struct Case {
        const char* fauna;
        bool night;
        int resin_under;  // 1: the ground is resin
        std::vector<AlienKind> kinds;
        int min, max;
    };
    const Case cases[] = {
        {"kuznya", false, 0, {AlienKind::PRISONER}, 2, 3},
        {"silva", true, 0, {AlienKind::PALE}, 2, 3},
        {"silva", false, 0, {}, 0, 0},  // the pale come out at night only
        {"serdolik", false, 1, {AlienKind::RESIN_WALKER}, 1, 2},
        {"serdolik", false, 0, {}, 0, 0},  // only from resin ground
        {"petra", false, 0, {AlienKind::CRAWLER, AlienKind::LURKER}, 1, 3},
        {"arida", false, 0, {}, 0, 0},  // the village and the worms rule there
        {"", true, 0, {}, 0, 0},        // an ordinary planet has no aliens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fauna) + (c.night ? " night" : " day") + (c.resin_under ? " resin" : ""));
        for (int seed = 1; seed <= 6; ++seed) {
            Aliens a;
            a.pack.set_seed(seed);
            a.hero_off(0.0);
            if (c.resin_under)
                for (int i = 1940; i <= 2060; ++i)
                    for (int j = 1940; j <= 2060; ++j) a.world.cells[{4, i, j, FlatLife::TOP - 1}] = Vox::RESIN;
            spawn_once(a, fauna(c.fauna, c.night));
            const auto& list = a.pack.aliens();
            EXPECT_GE(int(list.size()), c.min);
            EXPECT_LE(int(list.size()), c.max);
            for (const Alien* al : list) {
                EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), al->kind), c.kinds.end());
                const double d = glm::length(al->position() - *a.world.hero_at);
                EXPECT_GT(d, 22.0 - 3.0);
                EXPECT_LT(d, 34.0 + 3.0);
            }
            if (!list.empty() && list[0]->kind == AlienKind::LURKER) {
                EXPECT_EQ(list.size(), 1u);
            }
        }
    }
}

TEST(AlienPack, six_within_eighty_metres_stop_spawning_and_five_leave_room_for_one) {
    for (const int standing : {6, 5}) {
        SCOPED_TRACE(standing);
        Aliens a;
        a.hero_off(0.0);
        const V s = Aliens::side(Aliens::at());
        for (int k = 0; k < standing; ++k) a.pack.make_alien(int(AlienKind::PRISONER), Aliens::at() + s * (70.0 + k));
        // Two more beyond 80 m do not count.
        a.pack.make_alien(int(AlienKind::PRISONER), Aliens::at() - s * 90.0);
        a.pack.make_alien(int(AlienKind::PRISONER), Aliens::at() - s * 95.0);
        spawn_once(a, fauna("kuznya"));
        EXPECT_EQ(int(a.pack.aliens().size()), standing + 2 + (6 - standing));
    }
}

TEST(AlienPack, owned_aliens_beyond_120_m_are_released_but_never_a_puppet_or_the_site_boss) {
    Aliens a;
    a.registry.net = &a.net;
    a.registry.planet = [] { return 0; };
    a.hero_off(0.0);
    const V s = Aliens::side(Aliens::at());
    Alien* owned = a.pack.spawn_alien(int(AlienKind::CRAWLER), Aliens::at() + s * 125.0);
    a.registry.set_mob_owner(owned->net_id, true);
    Alien* puppet = a.pack.spawn_alien(int(AlienKind::CRAWLER), Aliens::at() + s * 130.0);
    Alien* boss = a.pack.spawn_alien(int(AlienKind::BROOD), Aliens::at() - s * 140.0);
    a.registry.set_mob_owner(boss->net_id, true);
    a.pack.boss = boss;
    Alien* near = a.pack.spawn_alien(int(AlienKind::CRAWLER), Aliens::at() + s * 60.0);
    a.registry.set_mob_owner(near->net_id, true);
    AlienPack::Planet p = fauna("petra");
    a.pack.update(0.01, p);
    ASSERT_EQ(a.pack.aliens().size(), 3u);
    EXPECT_EQ(std::count(a.pack.aliens().begin(), a.pack.aliens().end(), puppet), 1);
    EXPECT_EQ(std::count(a.pack.aliens().begin(), a.pack.aliens().end(), boss), 1);
    EXPECT_EQ(std::count(a.pack.aliens().begin(), a.pack.aliens().end(), near), 1);
    EXPECT_EQ(a.net.count("ask_mob_free"), 1);
    EXPECT_EQ(a.net.count("ask_mob_claim"), 4);
}

TEST(AlienPack, never_spawns_inside_the_protected_zone_or_on_water_or_from_a_ship) {
    struct Guarded : AlienField {
        bool in_safe_spawn(const glm::dvec3& p) const override {
            return glm::length(p - ground(2000.5, 2000.5)) < 30.0;
        }
    };
    for (int seed = 1; seed <= 8; ++seed) {
        Aliens a;
        Guarded g;
        g.hero_at = Aliens::at();
        a.pack.set_world(&g);
        a.pack.set_seed(seed);
        spawn_once(a, fauna("kuznya"));
        for (const Alien* al : a.pack.aliens()) EXPECT_GE(glm::length(al->position() - Aliens::at()), 30.0 - 2.0);
    }
    // Water under every spot: no pale.
    Aliens w;
    w.hero_off(0.0);
    for (int i = 1940; i <= 2060; ++i)
        for (int j = 1940; j <= 2060; ++j) w.world.cells[{4, i, j, FlatLife::TOP}] = Vox::WATER;
    spawn_once(w, fauna("silva", true));
    EXPECT_TRUE(w.pack.aliens().empty());
    Aliens ship;
    ship.hero_off(0.0);
    AlienPack::Planet p = fauna("kuznya");
    p.in_ship = true;
    spawn_once(ship, p);
    EXPECT_TRUE(ship.pack.aliens().empty());
}

// An alien the pack frees itself leaves the mob registry with it, so the
// server's later rows find no mob instead of freed memory.
TEST(AlienPack, a_freed_alien_leaves_the_mob_registry_before_the_rows_that_follow) {
    Aliens a;
    a.registry.net = &a.net;
    a.net.online = a.net.client = true;
    a.pack.spawn_net_alien(700, int(AlienKind::KVARRA), Aliens::at(), false);
    a.pack.spawn_net_alien(701, int(AlienKind::KVARRA), Aliens::at() + Aliens::side(Aliens::at()) * 4.0, false);
    ASSERT_EQ(a.registry.size(), 2u);
    // Freed once its death clip has played.
    a.registry.find(700)->die_and_free();
    a.run(2.0);
    EXPECT_EQ(a.registry.find(700), nullptr);
    EXPECT_EQ(a.registry.size(), 1u);
    a.pack.clear();
    EXPECT_EQ(a.registry.size(), 0u);
    a.registry.sweep();
}
