// The hands' and weapons' aim at creatures: the nearest living mob along a
// ray within the reach, its height counted, none behind a block, and what a
// blow or a shot then does to a hen and a wolf offline.
#include "creatures/mob_ray.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"

namespace {

// A hero, a hen three columns away and a wolf three columns beyond it, all in one row, so that a
// single ray can meet both animals.
struct Meadow {
    FlatLife world;
    AnimalLife life;
    Chicken* hen = nullptr;
    Wolf* wolf = nullptr;
    glm::dvec3 eye, along;
    Meadow() {
        life.set_world(&world);
        life.set_world_seed(1337);
        world.hero_at = FlatLife::ground(2000.5, 2000.5);
        hen = life.spawn_hatched(FlatLife::ground(2003.5, 2000.5), false, false, 0, 0.0);
        wolf = life.spawn_wolf(FlatLife::ground(2006.5, 2000.5));
        hen->set_position(FlatLife::ground(2003.5, 2000.5));
        const glm::dvec3 up = glm::normalize(*world.hero_at);
        eye = *world.hero_at + up * 0.5;
        // The half metre is in both points and cancels out, so the ray runs parallel to the line
        // between the hero's and the hen's ground, half a metre above it.
        along = glm::normalize(FlatLife::ground(2003.5, 2000.5) + up * 0.5 - eye);
    }
    // Gathers the list anew on each call, so a test that changes the animals should ask again.
    std::vector<NetMob*> mobs() {
        std::vector<NetMob*> out;
        life.each_mob([&](NetMob& m) { out.push_back(&m); });
        return out;
    }
};

}  // namespace

TEST(MobRay, the_nearest_living_mob_in_reach_not_behind_a_block) {
    Meadow m;
    const glm::dvec3 up = glm::normalize(m.eye);
    struct Case {
        const char* what;
        glm::dvec3 dir;
        double reach;
        bool blocked;
        const NetMob* want;
    };
    // The fourth direction climbs half a metre for each metre forward, which takes it over the hen
    // and then the wolf. The third differs from the first only in its blocked flag.
    const Case cases[] = {
        {"the hen first along the line", m.along, 12.0, false, m.hen},
        {"out of reach", m.along, 2.0, false, nullptr},
        {"behind a block", m.along, 12.0, true, nullptr},
        {"over their heads", glm::normalize(m.along + up * 0.5), 12.0, false, nullptr},
        {"the other way", -m.along, 12.0, false, nullptr},
    };
    for (const Case& c : cases) {
        // Gives the same answer for any ray, so the case tests that a block is heeded, not where
        // it stands.
        const auto blocked = [&c](const glm::dvec3&, const glm::dvec3&, double) { return c.blocked; };
        EXPECT_EQ(mob_on_ray(m.mobs(), m.eye, c.dir, c.reach, blocked), c.want) << c.what;
    }
    // Once the hen is dead the wolf behind it is the target.
    m.hen->take_damage(m.hen->health);
    // Makes sure that the next check is about a dead hen, which must be passed over even if
    // each_mob still lists it.
    ASSERT_TRUE(m.hen->dead());
    EXPECT_EQ(mob_on_ray(m.mobs(), m.eye, m.along, 12.0), m.wolf);
}

TEST(MobRay, blows_and_shots_take_hit_points_offline) {
    Meadow m;
    // Struck through the base type, as a weapon that knows no species would do it; the loss is
    // then read from the hen itself.
    HandStrikeable& hen = *m.hen;
    const int hp = m.hen->health;
    hen.take_damage(1.0, m.eye);
    EXPECT_EQ(m.hen->health, hp - 1);
    NetMob& wolf = *m.wolf;
    wolf.take_shot(4.0, m.eye);
    EXPECT_EQ(m.wolf->health, Wolf::MAX_HEALTH - 4);
    EXPECT_GT(m.wolf->angry_left(), 0.0);
    // The second shot brings the total to 16 points, which has to be enough to kill the wolf. The
    // first took 4 and only angered it.
    wolf.take_shot(12.0, m.eye);
    EXPECT_TRUE(m.wolf->dying());
    // Has to stop the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(m.world.drops.empty());
    EXPECT_EQ(m.world.drops.back().second, ItemIds::WOLF_PELT);
}

TEST(MobRay, a_ray_enters_a_capsule_on_its_side_or_its_caps) {
    // Upright along +y: the side from y 0.5 to 1.5, caps of radius 0.5 beyond.
    const MobBody::Capsule c{{0, 1, 0}, {0, 2, 0}, 0.5, 2.0};
    struct Case {
        const char* what;
        glm::dvec3 origin, dir;
        std::optional<double> want;
    };
    // The capsule spans y 0 to 2. From x = -3 the side is met at x = -0.5, so 2.5; from y = 5 the
    // top at 2 gives 3; from y = -4 the bottom at 0 gives 4. A ray at y 2.1 passes over it, and
    // one starting beyond it and heading away finds nothing.
    const Case cases[] = {
        {"across the side", {-3, 1.2, 0}, {1, 0, 0}, 2.5},
        {"down onto the top cap", {0, 5, 0}, {0, -1, 0}, 3.0},
        {"past the top", {-3, 2.1, 0}, {1, 0, 0}, std::nullopt},
        {"behind the origin", {3, 1, 0}, {1, 0, 0}, std::nullopt},
        {"along the axis from below", {0, -4, 0}, {0, 1, 0}, 4.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::optional<double> t = ray_enters_capsule(k.origin, k.dir, c);
        // Both must agree on hit or miss before the values are read, since want is empty for a
        // miss.
        ASSERT_EQ(t.has_value(), k.want.has_value());
        if (t) {
            EXPECT_NEAR(*t, *k.want, 1e-9);
        }
    }
}
