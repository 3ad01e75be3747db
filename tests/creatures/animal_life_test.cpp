/*
 * Drives AnimalLife by hand on a flat fake world and checks how chickens are made, frozen, put
 * away, brought back and hatched. No clock runs: each call is given its seconds, and the tests
 * change the hero's place, the ground state or the eggs between calls. Freezing takes two calls:
 * physics_step finds animals on ground without collision and holds them, and update_held_mobs then
 * runs their time and wakes them once the ground is solid. Ids worked out from chunk, kind and
 * index tie it together, as they settle who is a rooster and find a chicken again after it was
 * away.
 */
#include "creatures/animal_life.h"

#include <gtest/gtest.h>

#include "creatures/flat_life.h"

namespace {

// The life keeps a pointer to the world beside it, so a Farm must not be copied or moved. The
// world is declared first and so outlives the life when both are destroyed.
struct Farm {
    FlatLife world;
    AnimalLife life;
    explicit Farm(int64_t seed = 1337) {
        life.set_world(&world);
        life.set_world_seed(seed);
    }
};

}  // namespace

TEST(AnimalLife, two_worlds_with_one_seed_make_the_same_flocks) {
    Farm a, b;
    for (int ci = 120; ci < 130; ++ci) {
        const ChunkKey key{4, ci, 125};
        // A chunk is 16 columns wide, so this is its middle: chunk 120 gives column 120 * 16 + 8.5
        // = 1928.5.
        const glm::dvec3 p = Geom::direction(4, ci * 16 + 8.5, 125 * 16 + 8.5) * FlatLife::floor_r();
        a.life.spawn_chicken(key, p);
        b.life.spawn_chicken(key, p);
    }
    ASSERT_EQ(a.life.chickens().size(), b.life.chickens().size());
    // Ten flocks of the smallest size, a rooster and a hen, make 20 birds. More than 20 shows that
    // the flock mates came along and that some flock is larger.
    ASSERT_GT(a.life.chickens().size(), 20u);
    for (size_t n = 0; n < a.life.chickens().size(); ++n) {
        const Chicken& x = *a.life.chickens()[n];
        const Chicken& y = *b.life.chickens()[n];
        EXPECT_EQ(x.mob_seed, y.mob_seed);
        EXPECT_EQ(x.rooster, y.rooster);
        EXPECT_EQ(x.coat, y.coat);
        EXPECT_EQ(x.position(), y.position());
    }
}

TEST(AnimalLife, a_flock_is_one_rooster_and_one_to_three_hens) {
    Farm f;
    for (int ci = 0; ci < 40; ++ci) {
        const ChunkKey key{2, ci, 7};
        // The chunk's first bird has index 0 and is not in flock_indexes, so it is counted here.
        // An id divisible by 4 is a rooster: 777036142 leaves 2, so that bird is a hen and one of
        // its mates must be the rooster.
        int roosters = chunk_mob_id(key, MOB_CHICKEN, 0) % 4 == 0 ? 1 : 0;
        int hens = 1 - roosters;
        for (int k : f.life.flock_indexes(key)) {
            EXPECT_GE(k, 100);
            EXPECT_LE(k, 179);
            (chunk_mob_id(key, MOB_CHICKEN, k) % 4 == 0 ? roosters : hens)++;
        }
        EXPECT_EQ(roosters, 1) << ci;
        EXPECT_GE(hens, 1);
        EXPECT_LE(hens, 3);
    }
}

TEST(AnimalLife, chunk_mob_ids_are_fixed_values_every_peer_computes_alike) {
    // Fixed forever: a peer that derived another id would never match the
    // server's record of the same creature.
    const struct {
        ChunkKey key;
        int kind, index;
        int64_t id;
    } cases[] = {
        {{0, 0, 0}, MOB_CHICKEN, 0, 777036142},
        {{4, 100, 120}, MOB_CHICKEN, 0, 231151326},
        {{4, 100, 120}, MOB_CHICKEN, 100, 231151226},
        {{4, 100, 120}, MOB_CHICKEN, 179, 231151147},
        {{2, 271, 5}, MOB_WOLF, 0, 199912858},
        {{7, 7, 7}, 10, 0, 781371521},  // a derelict site's boss
        {{5, -3, 272}, MOB_WOLF, 0, 144906568},
    };
    // In chunk 100, 120 the id falls by exactly the index: 231151326 - 100 = 231151226, and - 179
    // = 231151147.
    for (const auto& c : cases) EXPECT_EQ(chunk_mob_id(c.key, c.kind, c.index), c.id) << c.key.face << " " << c.key.ci;
}

TEST(AnimalLife, chunk_mob_ids_stay_in_range) {
    for (int n = -50; n < 50; ++n) {
        // The remainder of a negative n is zero or negative in C++, so those faces become 0. The
        // chunk numbers do go negative, and the id must still land from 0 up to 999999999.
        const int64_t id = chunk_mob_id({n % 6 < 0 ? 0 : n % 6, n * 37, -n * 11}, MOB_CHICKEN, 100);
        EXPECT_GE(id, 0);
        EXPECT_LT(id, 1000000000);
    }
}

TEST(AnimalLife, held_chickens_freeze_then_come_back_at_their_spawn_point) {
    Farm f;
    const ChunkKey key{4, 125, 125};
    const glm::dvec3 spawn = Geom::direction(4, 2008.5, 2008.5) * FlatLife::floor_r();
    Chicken* c = f.life.spawn_chicken(key, spawn);
    ASSERT_NE(c, nullptr);
    // The id and coat are noted now because c must not be used once the chicken is put away; from
    // then on it is looked up by id.
    const int64_t id = c->mob_seed;
    const int coat = c->coat;
    const glm::dvec3 side = glm::normalize(glm::cross(spawn, glm::dvec3(1, 0, 0)));
    // 60 m away on ground without collision: frozen in its sleeping pose.
    f.world.hero_at = spawn + side * 60.0;
    f.world.ground_is = GROUND_SOFT;
    // A known state with 10 s left lets the test tell that waking resumes the old walk.
    c->state = Chicken::WALK;
    c->state_timer = 10.0;
    f.life.physics_step(1.0 / 60.0);
    EXPECT_TRUE(f.life.is_held(c));
    EXPECT_EQ(c->anim(), "Sleep");
    for (int n = 0; n < 60; ++n) f.life.update_held_mobs(1.0 / 60.0);
    EXPECT_TRUE(f.life.is_held(c));
    // Collision back: woken and walking again.
    f.world.ground_is = GROUND_SOLID;
    // 31 steps are just over half a second, which must be enough for a held animal to notice that
    // its ground is back.
    for (int n = 0; n < 31; ++n) f.life.update_held_mobs(1.0 / 60.0);
    EXPECT_FALSE(f.life.is_held(c));
    EXPECT_EQ(c->anim(), "Walk");
    // 85 m away and held: put away, its row waits, and it comes back the same.
    c->set_position(spawn + side * 5.0);
    f.world.ground_is = GROUND_SOFT;
    f.world.hero_at = spawn + side * 90.0;
    f.life.physics_step(1.0 / 60.0);
    for (int n = 0; n < 31; ++n) f.life.update_held_mobs(1.0 / 60.0);
    f.life.physics_step(1.0 / 60.0);
    EXPECT_EQ(f.life.chicken_by_id(id), nullptr);
    EXPECT_EQ(f.life.life_wait().count(id), 1u);
    f.world.ground_is = GROUND_SOLID;
    for (int n = 0; n < 31; ++n) f.life.update_held_mobs(1.0 / 60.0);
    const Chicken* back = f.life.chicken_by_id(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->coat, coat);
    // It was put away 5 m from its spawn point, so being within 0.5 m shows that the old position
    // was not kept.
    EXPECT_LT(glm::length(back->position() - spawn), 0.5);
}

TEST(AnimalLife, a_dead_chicken_is_never_held_and_a_hatched_one_waits_frozen) {
    Farm f;
    Chicken* dead = f.life.spawn_hatched(FlatLife::ground(2000.5, 2000.5), false, false, 0, 0);
    Chicken* hatched = f.life.spawn_hatched(FlatLife::ground(2004.5, 2000.5), true, false, 0, 0);
    dead->take_damage(5);
    f.world.ground_is = GROUND_SOFT;
    f.life.physics_step(1.0 / 60.0);
    EXPECT_FALSE(f.life.is_held(dead));
    EXPECT_TRUE(f.life.is_held(hatched));
    // No chunk under it at all: it may not be put away, so it stays frozen.
    f.world.ground_is = GROUND_NONE;
    // At 85 m a chunk's own chicken was put away; this one stays in place even with the hero 500 m
    // off.
    f.world.hero_at = hatched->position() + glm::dvec3(500, 0, 0);
    for (int n = 0; n < 120; ++n) f.life.update_held_mobs(1.0 / 60.0);
    EXPECT_TRUE(f.life.is_held(hatched));
    EXPECT_FALSE(hatched->removed());
}

TEST(AnimalLife, eggs_hatch_near_a_rooster_only_once_old_enough_and_offline) {
    struct Case {
        double age;
        bool online;
        bool hatches;
    };
    // 1799 s is just too young and 1800.5 s just old enough. The last egg is far older, so only
    // being online can hold it back.
    for (const Case& k : {Case{1799.0, false, false}, Case{1800.5, false, true}, Case{2500.0, true, false}}) {
        Farm f;
        Chicken* r = f.life.spawn_hatched(FlatLife::ground(2000.5, 2000.5), false, true, 0, 0);
        f.world.egg_list = {{r->position() + glm::dvec3(0, 0, 3), k.age, false, 77}};
        const size_t before = f.life.chickens().size();
        // Passing the whole check interval as the step makes the check fall due within this one
        // call.
        f.life.update_hatch(AnimalLife::HATCH_CHECK, k.online);
        EXPECT_EQ(f.life.chickens().size() > before, k.hatches) << k.age;
        // A hatched egg must leave the world, or the next check would hatch it again.
        EXPECT_EQ(f.world.freed_eggs.size(), k.hatches ? 1u : 0u);
        if (k.hatches) {
            EXPECT_TRUE(f.life.chickens().back()->chick);
        }
    }
}
