/*
 * Steps one turret against a fake hero and checks its range, lock, firing rhythm, aim and
 * dismantling. Post sets the turret on the ground and points it at the hero; stand() moves the
 * hero, and run() advances the hero's clock together with the turret, so that shots can be timed
 * against that clock.
 */
#include "creatures/turret.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "creatures/flat_life.h"
#include "world/fake_prey.h"

namespace {

constexpr double DT = 1.0 / 60.0;

struct Post {
    FakePrey hero;
    Turret turret;
    glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    glm::dvec3 side = glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0)));
    Post() {
        turret.set_place(at);
        turret.align_to_surface();
        // The turret keeps a pointer to this Post's own hero, so a copied Post would still aim at
        // the first one's.
        turret.player = &hero;
    }
    void stand(double metres) { hero.feet = at + side * metres; }
    void run(double s) {
        for (int n = 0; n < int(s / DT + 0.5); ++n) {
            // The clock moves first, so during a step it already reads the time at that step's
            // end.
            hero.clock += DT;
            turret.step(DT);
        }
    }
};

}  // namespace

TEST(Turret, tracks_within_26_m_warns_locks_for_1_3_s_and_then_fires_6_every_1_1_s) {
    Post p;
    p.stand(26.01);
    p.run(1.0);
    EXPECT_FALSE(p.turret.alerted());
    p.stand(25.99);
    p.run(DT);
    EXPECT_TRUE(p.turret.alerted());
    ASSERT_EQ(p.hero.notices.size(), 1u);
    EXPECT_EQ(p.hero.notices[0], "Турель периметра засекла вас");
    const double spotted = p.hero.clock;
    // Shots fall near 1.3, 2.4, 3.5, 4.6 and 5.7 s; the sixth would come near 6.8 s, so exactly
    // five fit.
    p.run(5.75);
    ASSERT_EQ(p.hero.bites.size(), 5u);
    EXPECT_NEAR(p.hero.bites[0].t - spotted, Turret::LOCK_TIME + DT, 2 * DT);
    for (size_t k = 0; k < p.hero.bites.size(); ++k) {
        EXPECT_DOUBLE_EQ(p.hero.bites[k].amount, Turret::DAMAGE);
        EXPECT_EQ(p.hero.bites[k].from, glm::dvec3(0.0));  // a turret has no attacker position
        if (k > 0) {
            EXPECT_NEAR(p.hero.bites[k].t - p.hero.bites[k - 1].t, Turret::SHOT_DELAY, 2 * DT);
        }
    }
    EXPECT_EQ(p.hero.causes.back(), "Турель");
    // The head turned to the hero: its front (-z) along the way to it.
    const glm::dvec3 local = glm::transpose(p.turret.axes) * p.side;
    // The remainder wraps the difference into -pi to pi, so a yaw that is a whole turn off still
    // matches.
    EXPECT_NEAR(std::remainder(p.turret.head_yaw() - std::atan2(-local.x, -local.z), 2 * M_PI), 0.0, 0.01);
    // Out of range: idle, and a new warning and lock when found again.
    p.stand(27.0);
    p.run(DT);
    EXPECT_FALSE(p.turret.alerted());
    p.stand(10.0);
    p.run(DT);
    EXPECT_EQ(p.hero.notices.size(), 2u);
    // The lock is back at its full length after the spotting step, so that step does not count it
    // down.
    EXPECT_NEAR(p.turret.lock(), Turret::LOCK_TIME, 1e-9);
}

TEST(Turret, four_strikes_leave_it_firing_and_the_fifth_takes_it_apart_for_two_chips_and_six_fragments) {
    Post p;
    p.stand(5.0);
    p.run(1.5);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(p.turret.hit(&p.hero));
    p.run(1.2);
    const size_t shots = p.hero.bites.size();
    EXPECT_GE(shots, 1u);
    EXPECT_TRUE(p.turret.hit(&p.hero));
    EXPECT_EQ(p.hero.given[ItemIds::CHIP], 2);
    EXPECT_EQ(p.hero.given[ItemIds::METAL_FRAGMENT], 6);
    EXPECT_EQ(p.hero.notices.back(), "Турель разобрана: микросхемы, фрагменты");
    // Longer than a fresh lock plus one shot delay, 2.4 s together, so a turret still working
    // would have fired again.
    p.run(3.0);
    EXPECT_EQ(p.hero.bites.size(), shots);
}
