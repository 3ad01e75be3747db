/*
 * Drives the hero's sleep and waking through a LifeFixture, with time passed in by hand. A pod
 * wake goes from set_want_wake through check_start_wake, which first holds the hero in the pod and
 * later releases him, to update_wake, which raises the view. Bed sleep, the town's starter kit and
 * placement at home have their own entry points, but share the hold and the notices. Most checks
 * step in tenths of a second to land on either side of a time limit.
 */
#include "player/sleep_wake.h"

#include <gtest/gtest.h>

#include "life_fixture.h"

TEST(SleepWakeStart, lies_in_the_pod_until_ground_and_three_and_a_half_seconds_then_rises) {
    LifeFixture f;
    Pod* pod = f.pod_at(Geom::direction(Geom::FACE_PY, 2176.5, 2176.5) * (Geom::layer_radius(64) + 1.0), {});
    // One metre above the pod and 30 m aside, so still within the 40 m in which a pod is taken.
    f.sf.host.pos = pod->position_d() + glm::normalize(pod->position_d()) * 1.0 +
                    glm::dvec3(30.0, 0.0, 0.0);  // 30 m away
    f.sleep.set_want_wake(true);
    f.sleep.check_start_wake(0.1);
    EXPECT_TRUE(f.sleep.sleep_hold());
    EXPECT_LT(glm::distance(f.sf.host.pos, pod->position_d()), 0.5);
    EXPECT_DOUBLE_EQ(f.host.camera, 0.25);
    EXPECT_DOUBLE_EQ(f.host.pitch, 1.15);
    // Ten seconds pass here without ground, and none of them count towards the 3.5 s checked next.
    for (int k = 0; k < 100; ++k) f.sleep.check_start_wake(0.1);  // no ground loaded yet
    EXPECT_TRUE(f.sleep.want_wake());
    f.host.ground_top_y = 64;
    // 34 steps of 0.1 s make 3.4 s, just short of 3.5; the 0.11 s step after them brings 3.51 s
    // and opens the lid.
    for (int k = 0; k < 34; ++k) f.sleep.check_start_wake(0.1);
    EXPECT_TRUE(f.sleep.want_wake());
    f.sleep.check_start_wake(0.11);
    EXPECT_FALSE(f.sleep.want_wake());
    EXPECT_FALSE(f.sleep.sleep_hold());
    EXPECT_TRUE(f.sleep.waking());
    EXPECT_TRUE(pod->lid_open());
    // Rises over 2.6 s: pitch and camera follow their smoothsteps.
    f.sleep.update_wake(1.3);
    EXPECT_GT(f.host.pitch, 0.0);
    EXPECT_LT(f.host.pitch, 1.15);
    EXPECT_GT(f.host.camera, 0.25);
    EXPECT_LT(f.host.camera, 0.72);
    // The second half of the 2.6 s must end on the exact standing values, not merely near them.
    f.sleep.update_wake(1.3);
    EXPECT_DOUBLE_EQ(f.host.camera, 0.72);
    EXPECT_DOUBLE_EQ(f.host.pitch, 0.0);
    EXPECT_EQ(f.host.last(), "Система жизнеобеспечения: пробуждение завершено");
    EXPECT_FALSE(f.sleep.update_wake(0.1));
}

TEST(SleepWakeStart, a_pod_beyond_forty_metres_leaves_the_wake_pending) {
    LifeFixture f;
    f.pod_at({0.0, 3000.0, 0.0}, {});
    // 41 m from the pod: the hero is not laid in it, yet the request is kept for a later check.
    f.sf.host.pos = {0.0, 3000.0, 41.0};
    f.sleep.set_want_wake(true);
    f.sleep.check_start_wake(0.1);
    EXPECT_FALSE(f.sleep.sleep_hold());
    EXPECT_TRUE(f.sleep.want_wake());
}

TEST(SleepWakeBed, online_bed_sleep_and_waking) {
    LifeFixture f;
    const glm::dvec3 bed(0.0, 3000.0, 0.0);
    f.sleep.start_net_sleep(bed);
    EXPECT_TRUE(f.sleep.net_sleeping);
    EXPECT_TRUE(f.sleep.sleep_hold());
    EXPECT_TRUE(f.host.wake_button);
    EXPECT_EQ(f.host.last(), "Вы легли. Здоровье восстанавливается");
    // The bed lies on the Y axis, so up is +Y: the hero lies 0.55 m above the bed's point and is
    // set 0.9 m above it on waking.
    EXPECT_NEAR(f.sf.host.pos.y, 3000.55, 1e-9);
    f.sleep.stop_net_sleep("Вас разбудили!");
    EXPECT_FALSE(f.sleep.net_sleeping);
    EXPECT_FALSE(f.sleep.sleep_hold());
    EXPECT_FALSE(f.host.wake_button);
    EXPECT_EQ(f.host.last(), "Вас разбудили!");
    EXPECT_NEAR(f.sf.host.pos.y, 3000.9, 1e-9);
    EXPECT_TRUE(f.sleep.waking());
    // Space wakes without a notice; a second stop does nothing.
    f.sleep.start_net_sleep(bed);
    f.host.notices.clear();
    f.sleep.stop_net_sleep();
    // The first stop has already ended the sleep, so even a stop with a text must not post it.
    f.sleep.stop_net_sleep("x");
    EXPECT_TRUE(f.host.notices.empty());
}

TEST(SleepWakeTown, a_newcomer_asks_for_the_kit_and_retries_six_times) {
    LifeFixture f;
    f.host.net = true;
    f.host.beds = 4;
    // A roll of 0.6 over 4 beds gives 2.4, cut to index 2; the notice counts from one and says bed
    // 3.
    f.host.rolls = {0.6};
    EXPECT_TRUE(f.sleep.wake_in_town());
    EXPECT_EQ(f.host.last(), "Вы проснулись в доме колонистов, кровать 3. Стартовый набор - в сундуке у кровати");
    EXPECT_EQ(f.host.kit_asks, (std::vector<int>{2}));
    f.host.chest_state = 0;
    // Retries fall at 4, 9, 14, 19, 24 and 29 s, so the last 11 s must stay silent. With the first
    // request that makes seven.
    for (int k = 0; k < 400; ++k) f.sleep.town_kit_retry(0.1);  // 40 s
    EXPECT_EQ(f.host.kit_asks.size(), 7u);  // after 4 s, then every 5 s, six times
    EXPECT_EQ(f.host.chest_asks.size(), 6u);
    // With items in the bag no kit is asked for.
    LifeFixture g;
    g.host.net = true;
    g.host.beds = 2;
    // A hero who already holds items still wakes in town, only without a request for the kit.
    g.host.holds = true;
    EXPECT_TRUE(g.sleep.wake_in_town());
    EXPECT_TRUE(g.host.kit_asks.empty());
    LifeFixture h;
    EXPECT_FALSE(h.sleep.wake_in_town());
}

TEST(SleepWakeTown, an_arrived_kit_stops_the_retries) {
    LifeFixture f;
    f.host.net = true;
    f.host.beds = 2;
    f.sleep.wake_in_town();
    // With the chest in this state, the same 40 s add nothing to the one request made on waking.
    f.host.chest_state = 1;
    for (int k = 0; k < 400; ++k) f.sleep.town_kit_retry(0.1);
    EXPECT_EQ(f.host.kit_asks.size(), 1u);
}

TEST(SleepWakeTown, the_bed_the_server_gives_overrules_the_guess) {
    LifeFixture f;
    f.host.net = true;
    f.host.beds = 4;
    f.host.rolls = {0.6};
    f.sleep.wake_in_town();
    ASSERT_EQ(f.host.body->pos, f.host.town_bed_spot(2));
    // The server's answer names bed 0: the hero moves there, later retries ask for it.
    f.sleep.town_bed_given(0);
    EXPECT_EQ(f.host.body->pos, f.host.town_bed_spot(0));
    EXPECT_EQ(f.host.last(), "Вы проснулись в доме колонистов, кровать 1. Стартовый набор - в сундуке у кровати");
    f.host.chest_state = 0;
    // 4.5 s covers the first retry at 4 s but not the second at 9 s, so exactly one request for
    // bed 0 is added.
    for (int k = 0; k < 45; ++k) f.sleep.town_kit_retry(0.1);
    EXPECT_EQ(f.host.kit_asks, (std::vector<int>{2, 0}));
    // Answers naming no bed of the town, or arriving with no wake of this
    // session asking, move nothing.
    const size_t said = f.host.notices.size();
    // Beds run from 0 to 3, so -1 and 4 are out of range; the second 0 comes after the answer was
    // already used.
    for (int k : {-1, 4, 0}) f.sleep.town_bed_given(k);
    EXPECT_EQ(f.host.body->pos, f.host.town_bed_spot(0));
    EXPECT_EQ(f.host.notices.size(), said);
    LifeFixture g;
    g.host.beds = 4;
    const glm::dvec3 before = g.host.body->pos;
    g.sleep.town_bed_given(1);
    EXPECT_EQ(g.host.body->pos, before);
}

TEST(SleepWakeHome, placements_release_a_hero_laid_into_the_pod) {
    LifeFixture f;
    f.pod_at({0.0, 3000.0, 0.0}, {});
    // About 3.2 m from the pod, near enough for the next check to lay the hero in it.
    f.sf.host.pos = {0.0, 3001.0, 3.0};
    f.sleep.set_want_wake(true);
    f.sleep.check_start_wake(0.1);
    ASSERT_TRUE(f.sleep.sleep_hold());
    // Placement must drop both the pending wake and the hold, otherwise the hero would stay pinned
    // by the pod he has left.
    f.sleep.place_at_home({0.0, 3000.0, 50.0}, "Вы появились у своей ракеты");
    EXPECT_FALSE(f.sleep.want_wake());
    EXPECT_FALSE(f.sleep.sleep_hold());
    EXPECT_DOUBLE_EQ(f.sleep.await_ground(), 5.0);
    EXPECT_EQ(f.host.last(), "Вы появились у своей ракеты");
    EXPECT_DOUBLE_EQ(f.host.camera, 0.72);
    // The ground wait ends once a block below is found.
    EXPECT_TRUE(f.sleep.await_ground_step(0.1));
    // The step that finds the block still returns true; only the one after it reports that the
    // wait is over.
    f.host.ground_top_y = 64;
    EXPECT_TRUE(f.sleep.await_ground_step(0.1));
    EXPECT_FALSE(f.sleep.await_ground_step(0.1));
}
