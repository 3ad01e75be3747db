/*
 * Chickens are run through their behaviour on a flat test world whose sun, hero, cells, egg count
 * and day the tests set by hand. Coop ties that world to an AnimalLife, and its physics steps
 * drive the chickens; calls such as take_damage() and call_to_feed() act on one directly. Where a
 * test needs an exact starting point it writes the state, target or timer itself and then steps.
 * What follows is read from the chicken, its model or the world's list of drops. The model is also
 * tested alone, without a world.
 */
#include "creatures/chicken.h"

#include <gtest/gtest.h>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// AnimalLife holds a pointer to the world, so world is declared first: members are destroyed in
// reverse order, and life goes before what it points to.
struct Coop {
    FlatLife world;
    AnimalLife life;
    Coop() {
        life.set_world(&world);
        life.set_world_seed(1337);
    }
    // Hatches a chicken and then makes it over from the given seed. Clearing variant_set and
    // writing mob_seed must come before setup(), which draws kind, coat and health from them. The
    // position is set again last, so the chicken starts exactly at (i, j).
    Chicken& make(double i = 2000.5, double j = 2000.5, int64_t seed = 9, bool chick = false) {
        Chicken* c = life.spawn_hatched(FlatLife::ground(i, j), chick, false, 0, 0.0);
        c->variant_set = false;
        c->mob_seed = seed;
        c->setup();
        c->set_position(FlatLife::ground(i, j));
        return *c;
    }
    void run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest step, so a quotient a hair under
        // 6 for 0.1 s still gives 6 steps.
        for (int n = 0; n < int(seconds / DT + 0.5); ++n) life.physics_step(DT);
    }
};

// The part of the way from a to b that runs along a's up is taken out, so a hop or a drop in
// height doesn't count as distance walked.
double flat_distance(const glm::dvec3& a, const glm::dvec3& b) {
    const glm::dvec3 u = glm::normalize(a);
    const glm::dvec3 d = b - a;
    return glm::length(d - u * glm::dot(d, u));
}

}  // namespace

TEST(Chicken, the_seed_decides_kind_coat_and_health) {
    struct Case {
        int64_t seed;
        bool chick;
        bool rooster;
        int coat;
        int health;
    };
    // Seed 12 is here twice: grown it is a rooster with 4 health, as a chick it has 1 and isn't
    // marked a rooster. Seeds 25 and 26 agree in kind and coat, which the speckle test below
    // relies on.
    const Case cases[] = {
        {9, false, false, 2, 3}, {12, false, true, 0, 4}, {12, true, false, 0, 1},
        {25, false, false, 0, 3}, {26, false, false, 0, 3}, {29, false, false, 1, 3},
    };
    for (const Case& k : cases) {
        Coop coop;
        Chicken& c = coop.make(2000.5, 2000.5, k.seed, k.chick);
        EXPECT_EQ(c.rooster, k.rooster) << k.seed;
        EXPECT_EQ(c.coat, k.coat) << k.seed;
        EXPECT_EQ(c.health, k.health) << k.seed;
        EXPECT_EQ(c.state, Chicken::IDLE);
    }
}

TEST(Chicken, same_coat_hens_differ_only_in_their_speckles) {
    ChickenModel a, b;
    a.build(ChickenKind::HEN, 0, 25);
    b.build(ChickenKind::HEN, 0, 26);
    ASSERT_EQ(a.box_count(), b.box_count());
    EXPECT_EQ(a.part("Body")->boxes[0].colour, b.part("Body")->boxes[0].colour);
    // The speckles come last in the body's boxes, so the first box shows the coat and the last one
    // the seed.
    EXPECT_NE(a.part("Body")->boxes.back().centre, b.part("Body")->boxes.back().centre);
    // A chick's tail and neck pivots carry no boxes but the head hangs on the neck.
    ChickenModel chick;
    chick.build(ChickenKind::CHICK, 0, 1);
    EXPECT_TRUE(chick.part("Neck")->boxes.empty());
    // A part's parent is an index into parts(), hence the lookup by number before the name can be
    // compared.
    EXPECT_EQ(chick.parts()[size_t(chick.part("Head")->parent)].name, "Neck");
    EXPECT_NEAR(ChickenModel::capsule_for(ChickenKind::HEN).radius, 0.308, 1e-9);
}

TEST(Chicken, the_death_roll_is_complete_in_a_third_of_a_second) {
    ChickenModel m;
    m.build(ChickenKind::HEN, 0, 1);
    // Twenty calls of 1/60 s each add up to a third of a second, though the last time passed in is
    // only 19/60.
    for (int n = 0; n < 20; ++n) m.pose("Death", n * DT, 0.0, DT, 1);
    EXPECT_NEAR(m.death_k(), 1.0, 1e-9);
}

TEST(Chicken, feeding_pecks_at_the_spot_for_twenty_seconds) {
    Coop coop;
    Chicken& c = coop.make();
    // Ground positions count in columns, so half a metre is divided by the block size there. The
    // spot is close enough to peck at without walking, which the distance check below confirms.
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5 + 0.5 / Geom::block_size_at(4, 2000, 2000));
    c.call_to_feed(at);
    coop.run(1.0);
    EXPECT_EQ(c.state, Chicken::PECK);
    EXPECT_LT(flat_distance(c.position(), FlatLife::ground(2000.5, 2000.5)), 0.05);
    // With the first second this makes 20.5 s, half a second more than the feeding lasts.
    coop.run(19.5);
    EXPECT_LE(c.feed_left(), 0.0);
    // A hit during feeding starts no panic run until the feeding time is used up.
    Chicken& d = coop.make(2010.5, 2010.5, 9);
    d.call_to_feed(d.position());
    // One point of her three leaves the hen alive. After a second the panic is still waiting, but
    // she hasn't started to run.
    d.take_damage(1, d.position() + glm::dvec3(0.5, 0, 0));
    coop.run(1.0);
    EXPECT_NE(d.state, Chicken::RUN);
    EXPECT_GT(d.panic_left(), 0.0);
}

TEST(Chicken, water_on_all_three_probes_stops_it_at_the_bank) {
    Coop coop;
    Chicken& c = coop.make();
    const BlockCell own = Geom::block_at(c.position());
    // A square of 7 by 7 cells is flooded except for her own, so whichever way she heads the
    // probes ahead meet water.
    for (int di = -3; di <= 3; ++di)
        for (int dj = -3; dj <= 3; ++dj)
            if (di != 0 || dj != 0) coop.world.cells[{4, own.i + di, own.j + dj, FlatLife::TOP}] = Vox::WATER;
    const glm::dvec3 start = c.position();
    c.target = FlatLife::ground(2005.5, 2000.5);
    c.state = Chicken::WALK;
    c.state_timer = 5.0;
    for (int n = 0; n < 60; ++n) {
        // State and timer are written anew before each step. Otherwise she could give up walking
        // on her own, and standing still would prove nothing about the water.
        c.state = Chicken::WALK;
        c.state_timer = 5.0;
        coop.life.physics_step(DT);
    }
    EXPECT_LT(flat_distance(start, c.position()), 0.05);
}

TEST(Chicken, far_from_the_hero_it_moves_in_coarse_steps_with_a_frozen_pose) {
    Coop coop;
    Chicken& c = coop.make();
    // The cross product with the x axis lies flat on the ground at the chicken's feet, so the hero
    // stands 30 m to the side and not above or below.
    coop.world.hero_at = c.position() + glm::normalize(glm::cross(c.position(), glm::dvec3(1, 0, 0))) * 30.0;
    c.state = Chicken::WALK;
    c.target = FlatLife::ground(2003.5, 2000.5);
    c.state_timer = 5.0;
    const glm::dvec3 body_rot = c.model().part("Body")->rot;
    int moves = 0;
    glm::dvec3 last = c.position();
    for (int n = 0; n < 40; ++n) {
        coop.life.physics_step(DT);
        // Steps in which the position changed at all are counted: 40 steps with a move in one of
        // four give 10, and 9 is accepted too.
        if (c.position() != last) ++moves, last = c.position();
    }
    EXPECT_LE(moves, 10);  // about one in four steps
    EXPECT_GE(moves, 9);
    // The comparison is exact, since a frozen pose leaves the rotation untouched to the last bit.
    EXPECT_EQ(c.model().part("Body")->rot, body_rot);
}

TEST(Chicken, roosts_only_on_plain_leaves_with_an_open_top) {
    struct Case {
        int leaves;
        int above;
        bool found;
    };
    const Case cases[] = {{Vox::LEAVES, Vox::AIR, true}, {Vox::BIRCH_LEAVES, Vox::AIR, false}, {Vox::LEAVES, Vox::STONE, false}};
    for (const Case& k : cases) {
        Coop coop;
        Chicken& c = coop.make();
        const BlockCell own = Geom::block_at(c.position());
        // The leaves stand three columns away and three layers up, and the cell right above them
        // decides whether their top is open.
        coop.world.cells[{4, own.i + 3, own.j, own.y + 3}] = k.leaves;
        coop.world.cells[{4, own.i + 3, own.j, own.y + 4}] = k.above;
        const auto plan = c.find_roost(8);
        EXPECT_EQ(plan.has_value(), k.found) << k.leaves << " " << k.above;
    }
    // A chick never looks for a roost: it sleeps on the ground.
    Coop coop;
    Chicken& chick = coop.make(2000.5, 2000.5, 5, true);
    const BlockCell own = Geom::block_at(chick.position());
    coop.world.cells[{4, own.i + 3, own.j, own.y + 3}] = Vox::LEAVES;
    coop.world.sun = -1.0;
    // Six steps are too few for a trip up to the leaves, so being asleep by then means the chick
    // settled where it stood.
    coop.run(0.1);
    EXPECT_EQ(chick.state, Chicken::SLEEP);
}

TEST(Chicken, the_rooster_crows_two_or_three_times_at_dawn) {
    for (int64_t seed : {12, 16, 20, 24}) {
        Coop coop;
        Chicken& r = coop.make(2000.5, 2000.5, seed);
        ASSERT_TRUE(r.rooster);
        // The night comes first because crowing belongs to the change from dark to light. One step
        // after sunrise must be enough to start it, and the crows are counted then, before they
        // are used up.
        coop.world.sun = -1.0;
        coop.run(1.0);
        EXPECT_EQ(r.state, Chicken::SLEEP);
        coop.world.sun = 1.0;
        coop.life.physics_step(DT);
        EXPECT_EQ(r.state, Chicken::CROW);
        const int crows = r.crows_left();
        EXPECT_GE(crows, 2);
        EXPECT_LE(crows, 3);
        coop.run(12.0);
        EXPECT_EQ(r.crows_left(), 0);
        EXPECT_NE(r.state, Chicken::CROW);
    }
}

TEST(Chicken, four_eggs_nearby_take_the_day_without_laying) {
    Coop coop;
    Chicken& hen = coop.make(2000.5, 2000.5, 9);
    coop.world.eggs_near = 4;
    bool laid = false;
    // The wait ends once the hen has marked today as used, or after ten minutes of steps. Her
    // state is looked at after each step, since a short spell of laying would be missed at the
    // end.
    for (int n = 0; n < 60 * 600 && hen.last_egg_day() != coop.world.today; ++n) {
        coop.life.physics_step(DT);
        laid = laid || hen.state == Chicken::LAY;
    }
    EXPECT_EQ(hen.last_egg_day(), coop.world.today);
    coop.run(10.0);
    EXPECT_FALSE(laid || hen.state == Chicken::LAY);
    for (const auto& [at, item] : coop.world.drops) EXPECT_NE(item, ItemIds::EGG);
    // With fewer eggs around, the next day's egg is laid.
    coop.world.eggs_near = 0;
    // The old day is already in last_egg_day, so the day must move on before she can lay again.
    coop.world.today = 4;
    for (int n = 0; n < 60 * 900 && coop.world.drops.empty(); ++n) coop.life.physics_step(DT);
    ASSERT_FALSE(coop.world.drops.empty());
    EXPECT_EQ(coop.world.drops.back().second, ItemIds::EGG);
}

TEST(Chicken, a_chick_grows_up_at_1800_seconds_with_full_health) {
    Coop coop;
    // She isn't made through make(), which would start the growth at 0. From 1799.5 s, 0.4 s leads
    // to 1799.9 and still a chick, and 0.2 s more to 1800.1 and a grown rooster.
    Chicken* c = coop.life.spawn_hatched(FlatLife::ground(2000.5, 2000.5), true, true, 1, Chicken::GROW_TIME - 0.5);
    EXPECT_EQ(c->health, 1);
    coop.run(0.4);
    EXPECT_TRUE(c->chick);
    coop.run(0.2);
    EXPECT_FALSE(c->chick);
    EXPECT_TRUE(c->rooster);
    EXPECT_EQ(c->health, 4);
    EXPECT_EQ(c->model().kind(), ChickenKind::ROOSTER);
}

TEST(Chicken, a_rooster_defends_until_it_is_down_to_one_point) {
    Coop coop;
    Chicken& r = coop.make(2000.5, 2000.5, 12);
    coop.world.hero_at = r.position() + glm::normalize(glm::cross(r.position(), glm::dvec3(1, 0, 0))) * 2.0;
    // From 4 health the first hit leaves 3 and the rooster attacks without panic. The second
    // leaves 1, so he is hurt and panics instead, and runs once the hurt has passed.
    r.take_damage(1, *coop.world.hero_at);
    EXPECT_EQ(r.state, Chicken::ATTACK);
    EXPECT_EQ(r.panic_left(), 0.0);
    r.take_damage(2, *coop.world.hero_at);
    EXPECT_EQ(r.health, 1);
    EXPECT_EQ(r.state, Chicken::HURT);
    EXPECT_GT(r.panic_left(), 0.0);
    coop.run(0.5);
    EXPECT_EQ(r.state, Chicken::RUN);
}

TEST(Chicken, a_wolf_bite_of_three_kills_a_hen_and_leaves_a_rooster_helpless) {
    Coop coop;
    Chicken& hen = coop.make(2000.5, 2000.5, 9);
    Chicken& rooster = coop.make(2002.5, 2000.5, 12);
    const glm::dvec3 wolf = hen.position() + glm::dvec3(0.0, 0.0, 1.0);
    // Three points are all a hen has, while a rooster keeps one of his four. No physics step runs
    // before the checks, so the drop and the rooster's answer both happen inside take_damage().
    hen.take_damage(3, wolf);
    EXPECT_TRUE(hen.dead());
    ASSERT_FALSE(coop.world.drops.empty());
    EXPECT_EQ(coop.world.drops[0].second, ItemIds::RAW_CHICKEN);
    // The hen's cry sent the rooster running to where the blow came from.
    EXPECT_EQ(rooster.state, Chicken::ATTACK);
    rooster.take_damage(3, wolf);
    EXPECT_EQ(rooster.health, 1);
    EXPECT_FALSE(rooster.defend(wolf));
    // The dead hen is gone two seconds later.
    coop.run(2.1);
    EXPECT_EQ(coop.life.chickens().size(), 1u);
}

TEST(Chicken, sleeping_hens_do_not_flee_but_laying_or_drinking_ones_do) {
    for (Chicken::State s : {Chicken::SLEEP, Chicken::LAY, Chicken::DRINK}) {
        Coop coop;
        Chicken& hen = coop.make(2000.5, 2000.5, 9);
        coop.world.hero_at = hen.position() + glm::normalize(glm::cross(hen.position(), glm::dvec3(1, 0, 0))) * 4.9;
        // She sleeps at night; by day a sleeper wakes at once.
        if (s == Chicken::SLEEP) {
            coop.world.sun = -1.0;
            coop.life.physics_step(DT);
        }
        // The state is forced only after the night step, which could have changed it. Three
        // seconds on the timer keep it from running out during the one step that follows.
        hen.state = s;
        hen.state_timer = 3.0;
        coop.life.physics_step(DT);
        EXPECT_EQ(hen.state == Chicken::RUN, s != Chicken::SLEEP) << int(s);
    }
}
