/*
 * Steps a BoltSchedule at 15 ticks a second under a clock that stands still, and checks whom it
 * strikes, when, and how long a bolt stays on record. Each tick takes the step, the running time,
 * the clock and the players, and returns the bolts it made. A bolt is then looked up by id,
 * player, planet and time, so its age follows from the time passed in.
 */
#include "net/bolt_schedule.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "sky/sky_clock.h"

namespace {

// A server clock at midnight over +z (or noon), raining or not.
SkyClock clock_at(double t, double wx) {
    SkyClock c;
    c.from_server = true;
    c.time_of_day = t;
    c.advance(0.0);
    c.set_wx(wx);
    return c;
}

const glm::dvec3 SPAWN(0.0, 0.0, 3002.0);

// Seconds until the first bolt for one player, or -1 within a minute.
double first_bolt(BoltSchedule& s, const SkyClock& c, const BoltPlayer& p) {
    // Counting from 1 gives the time at the end of the step: tick 30 is 2.0 s.
    for (int k = 1; k <= 60 * 15; ++k)
        if (!s.tick(1.0 / 15.0, k / 15.0, c, {p}).empty()) return k / 15.0;
    return -1.0;
}

}  // namespace

TEST(BoltSchedule, strikes_only_players_at_night_in_the_rain_on_planets_with_weather) {
    struct Row {
        const char* what;
        double t, wx;
        int planet;
        bool strikes;
    };
    for (const Row& r : {Row{"night rain on Terra", 0.75, 0.9, 0, true}, Row{"noon rain", 0.25, 0.9, 0, false},
                         Row{"night, dry", 0.75, 0.3, 0, false}, Row{"night rain on Arida", 0.75, 0.9, 1, false},
                         Row{"night rain on Silva", 0.75, 0.9, 3, true}, Row{"no planet", 0.75, 0.9, -1, false}}) {
        // A new schedule for each row, so no countdown carries over.
        BoltSchedule s(4);
        const double t = first_bolt(s, clock_at(r.t, r.wx), {7, r.planet, SPAWN});
        if (r.strikes) {
            EXPECT_GE(t, BoltSchedule::FIRST_MIN - 1e-9) << r.what;
            // A bolt shows only on a tick, up to 1/15 s (0.067) after it falls due, hence the
            // slack.
            EXPECT_LE(t, BoltSchedule::FIRST_MAX + 0.1) << r.what;
        } else {
            EXPECT_EQ(t, -1.0) << r.what;
        }
    }
}

TEST(BoltSchedule, bolts_land_near_their_owner_and_are_kept_40_s_for_its_report) {
    BoltSchedule s(9);
    const SkyClock c = clock_at(0.75, 0.9);
    std::vector<ScheduledBolt> made;
    double now = 0.0;
    while (made.empty() && now < 20.0) {
        now += 1.0 / 15.0;
        made = s.tick(1.0 / 15.0, now, c, {{3, 0, SPAWN}});
    }
    ASSERT_EQ(made.size(), 1u);
    const ScheduledBolt& b = made[0];
    EXPECT_EQ(b.by, 3);
    // Angle times radius gives the arc along the ground: 141 at radius 3002 is about 0.047
    // radians.
    EXPECT_LT(std::acos(glm::dot(b.dir, glm::normalize(SPAWN))) * 3002.0, 141.0);
    EXPECT_TRUE(s.find(b.id, 3, 0, now + 39.0));
    EXPECT_FALSE(s.find(b.id, 4, 0, now + 1.0));  // another player
    EXPECT_FALSE(s.find(b.id, 3, 2, now + 1.0));  // another planet
    EXPECT_FALSE(s.find(b.id + 100, 3, 0, now + 1.0));
    // No tick has run since the bolt was made, so find itself must judge its age.
    EXPECT_FALSE(s.find(b.id, 3, 0, now + 41.0));
    // Old bolts are dropped even at noon, in dry weather and with no players.
    s.tick(1.0 / 15.0, now + 41.0, clock_at(0.25, 0.0), {});
    EXPECT_EQ(s.kept(), 0u);
}
