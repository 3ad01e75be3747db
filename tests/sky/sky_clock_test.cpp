/*
 * Checks the clock that turns the day, places the sun and runs the weather. advance moves
 * time_of_day through 0 to 1, raises day at the wrap, recomputes sun_dir and steps the weather
 * phases. All weather readings, such as rain, storm and cloud cover, derive from the single value
 * wx. Once set_from_server accepts a message, wx comes from the server and the local phases stop.
 */
#include "sky/sky_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "planet/planet_profile.h"
#include "sky/planet_table.h"

namespace {

// Seconds until time_of_day passes `target` from `from`, or the turn wraps.
double seconds_to(SkyClock& c, double from, double target, double step) {
    c.time_of_day = from;
    const int64_t day = c.day;
    double t = 0.0;
    // The day test catches a target just below 1, which a step can jump over by wrapping. The time
    // limit ends the loop if the clock stands still. The result can overshoot by one step, which
    // the callers' tolerances allow for.
    while (c.time_of_day < target && c.day == day && t < 1e5) {
        c.advance(step);
        t += step;
    }
    return t;
}

}  // namespace

TEST(SkyClock, a_wrap_raises_the_day_once_and_advance_zero_changes_nothing) {
    SkyClock c;
    c.set_no_weather(true);
    c.time_of_day = 0.999;
    c.day = 7;
    // Half a turn of night takes 225 s, so 0.002 of a turn takes 0.9 s. The whole step runs at the
    // pace it started with, even past the wrap: 0.999 + 0.002 leaves 0.001.
    c.advance(0.002 * 225.0 * 2.0);  // 0.002 of a turn at the night pace
    EXPECT_EQ(c.day, 8);
    EXPECT_NEAR(c.time_of_day, 0.001, 1e-9);
    const double t = c.time_of_day;
    c.advance(0.0);
    EXPECT_EQ(c.day, 8);
    EXPECT_EQ(c.time_of_day, t);
}

TEST(SkyClock, halves_of_the_turn_take_three_quarters_and_one_quarter) {
    struct Row {
        double length, day_half, night_half;
    };
    for (const Row& r : {Row{900.0, 675.0, 225.0}, Row{1800.0, 1350.0, 450.0}}) {
        SkyClock c;
        c.set_no_weather(true);
        c.day_length = r.length;
        EXPECT_NEAR(seconds_to(c, 0.0, 0.5, 0.01), r.day_half, 0.02) << r.length;
        EXPECT_NEAR(seconds_to(c, 0.5, 1.0 - 1e-9, 0.01), r.night_half, 0.02) << r.length;
    }
    // Below 10 s the day counts as 10 s.
    SkyClock tiny;
    tiny.set_no_weather(true);
    tiny.day_length = 1.0;
    // Three quarters of the 10 s minimum.
    EXPECT_NEAR(seconds_to(tiny, 0.0, 0.5, 0.001), 7.5, 0.002);
}

TEST(SkyClock, sun_circles_the_tilted_great_circle) {
    SkyClock c;
    c.set_no_weather(true);
    struct Row {
        double t;
        glm::dvec3 dir;
    };
    // Length of the tilted vector (0, 0.28, 1), about 1.038. Dividing by it keeps the expected
    // directions at unit length.
    const double n = std::sqrt(1.0 + 0.28 * 0.28);
    for (const Row& r : {Row{0.0, {1, 0, 0}}, Row{0.25, {0, 0.28 / n, 1 / n}}, Row{0.5, {-1, 0, 0}},
                         Row{0.75, {0, -0.28 / n, -1 / n}}}) {
        c.time_of_day = r.t;
        // A zero step recomputes sun_dir from the time just written without moving the clock.
        c.advance(0.0);
        EXPECT_NEAR(c.sun_dir.x, r.dir.x, 1e-9) << r.t;
        EXPECT_NEAR(c.sun_dir.y, r.dir.y, 1e-9) << r.t;
        EXPECT_NEAR(c.sun_dir.z, r.dir.z, 1e-9) << r.t;
    }
    // Noon over the spawn side (+z): the sun is high.
    c.time_of_day = 0.25;
    c.advance(0.0);
    // The height is 1 / 1.038 = 0.963 here; the tilt keeps it below 1.
    EXPECT_GT(c.sun_height({0, 0, 1}), 0.9);
}

TEST(SkyClock, rain_starts_strictly_above_045) {
    SkyClock c;
    c.set_wx(0.45);
    EXPECT_FALSE(c.is_raining());
    c.set_wx(0.4501);
    EXPECT_TRUE(c.is_raining());
    c.set_wx(7.0);
    EXPECT_EQ(c.wx, 1.0);
    c.set_wx(-0.5);
    // Negative wx means clearing, where storm is 0.4 times its size: 0.4 * 0.5 = 0.2.
    EXPECT_DOUBLE_EQ(c.storm, 0.2);
}

TEST(SkyClock, phases_run_clear_building_storm_clearing) {
    SkyClock c(42);
    c.advance(0.1);  // starts the machine with a first clear spell
    EXPECT_EQ(c.phase(), SkyClock::Phase::CLEAR);
    EXPECT_GE(c.phase_total(), 60.0);
    // The first clear spell may last 60 to 1200 s. Later ones are longer, at least 2100 s, as the
    // end of this test checks.
    EXPECT_LE(c.phase_total(), 900.0 * 2.0 - 600.0 + 1e-9);

    c.enter_phase(SkyClock::Phase::BUILDING);
    c.advance(300.0);
    EXPECT_NEAR(c.wx, 0.2, 1e-9);

    // Entering a phase by hand does not bring the earlier phases' build-up, so wx is set first.
    c.set_wx(0.4);
    c.enter_phase(SkyClock::Phase::STORM);
    const double total = c.phase_total();
    // The limits are the 2.5 dry seconds at the start plus 90 to 240 s of rain.
    EXPECT_GE(total, 92.5);
    EXPECT_LE(total, 242.5);
    // 2.5 s of storm take wx past 0.45: rain from then to the end.
    c.advance(2.4);
    EXPECT_FALSE(c.is_raining());
    c.advance(0.2);
    EXPECT_TRUE(c.is_raining());
    double t = 2.6;
    while (c.phase() == SkyClock::Phase::STORM) {
        EXPECT_TRUE(c.is_raining()) << t;
        c.advance(0.5);
        t += 0.5;
    }
    // The loop moves in half-second steps and may run past the end by nearly one of them.
    EXPECT_NEAR(t, total, 0.6);
    EXPECT_EQ(c.phase(), SkyClock::Phase::CLEARING);
    // The step after the switch: nearly -1, storm near 0.4, cover near 1.
    c.advance(0.05);
    EXPECT_LT(c.wx, -0.99);
    EXPECT_NEAR(c.storm, 0.4, 0.01);
    EXPECT_NEAR(c.cloud_amount(), 1.0, 0.01);
    EXPECT_FALSE(c.is_raining());
    // Longer than the clearing lasts, so wx climbs from -1 back to exactly 0 and a new clear spell
    // is drawn.
    c.advance(90.0);
    EXPECT_EQ(c.phase(), SkyClock::Phase::CLEAR);
    EXPECT_EQ(c.wx, 0.0);
    EXPECT_GE(c.phase_total(), 900.0 * 3.0 - 600.0 - 1e-9);
}

TEST(SkyClock, cloud_amount_and_whiteness_follow_wx) {
    struct Row {
        double wx, amount, white;
    };
    SkyClock c;
    // Rising cover gains 1.25 per unit of wx up to 0.4, then 2 per unit: 0.5 + 0.1 * 2 = 0.7 at wx
    // 0.5. The negative rows follow another rule, cover equal to the size of wx, so 0.2 and -0.2
    // look different.
    for (const Row& r : {Row{0.0, 0.0, 1.0}, Row{0.2, 0.25, 1.0}, Row{0.4, 0.5, 1.0}, Row{0.5, 0.7, 0.5},
                         Row{0.65, 1.0, 0.0}, Row{1.0, 1.0, 0.0}, Row{-1.0, 1.0, 0.0}, Row{-0.2, 0.2, 0.6}}) {
        c.set_wx(r.wx);
        EXPECT_NEAR(c.cloud_amount(), r.amount, 1e-9) << r.wx;
        EXPECT_NEAR(c.cloud_white(), r.white, 1e-9) << r.wx;
    }
}

TEST(SkyClock, a_planet_without_weather_keeps_wx_zero_offline_and_online) {
    SkyClock c;
    const PlanetProfile petra = PlanetTable::profile_of(2);  // clouds 0
    const PlanetProfile arida = PlanetTable::profile_of(1);  // rain false
    EXPECT_FALSE(SkyClock::planet_has_weather(petra));
    EXPECT_FALSE(SkyClock::planet_has_weather(arida));
    EXPECT_TRUE(SkyClock::planet_has_weather(PlanetTable::profile_of(0)));
    c.set_wx(0.8);
    // Switching to such a planet also wipes the wx left over from the last one. A faint cover of
    // 0.12 remains.
    c.apply_weather(arida);
    EXPECT_EQ(c.wx, 0.0);
    c.advance(5000.0);
    EXPECT_EQ(c.wx, 0.0);
    EXPECT_DOUBLE_EQ(c.cloud_amount(), 0.12);
    EXPECT_EQ(c.cloud_white(), 1.0);
    // The message is accepted for its time, while its storm value of 0.9 is ignored.
    EXPECT_TRUE(c.set_from_server(0.3, 0.9, 3));
    EXPECT_EQ(c.wx, 0.0);
}

TEST(SkyClock, following_the_server) {
    struct Row {
        double client, server, want;
        int64_t day_in, day_want;
    };
    // The gap is taken the short way round: from 0.002 to 0.99 is -0.012, and 35% of it gives
    // -0.0022, which wraps to 0.9978. A day of -1 means none was sent, so the local day stays.
    for (const Row& r : {Row{0.002, 0.99, 0.9978, 12, 12},   // across the wrap, 35% back
                         Row{0.30, 0.31, 0.3035, -1, 5},      // small pull, day kept
                         Row{0.30, 0.33, 0.33, 9, 9},         // 0.03 jumps
                         Row{0.99, 1.02, 0.02, -1, 5}}) {     // t wrapped, then 0.03 jumps
        SkyClock c;
        c.day = 5;
        c.time_of_day = r.client;
        EXPECT_TRUE(c.set_from_server(r.server, 0.5, r.day_in));
        EXPECT_NEAR(c.time_of_day, r.want, 1e-9) << r.client << " " << r.server;
        EXPECT_EQ(c.day, r.day_want);
        EXPECT_TRUE(c.from_server);
        EXPECT_DOUBLE_EQ(c.wx, 0.5);
    }
    // Once following, the local weather machine is off.
    SkyClock c;
    c.set_from_server(0.3, 0.7);
    c.advance(1000.0);
    EXPECT_DOUBLE_EQ(c.wx, 0.7);
    c.set_from_server(0.3, 5.0);
    EXPECT_EQ(c.wx, 1.0);
}

TEST(SkyClock, a_server_message_with_bad_numbers_is_dropped_whole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double t, st;
    };
    for (const Row& r : {Row{nan, 0.1}, Row{0.2, nan}, Row{inf, 0.1}, Row{0.2, -inf}}) {
        SkyClock c;
        c.time_of_day = 0.4;
        c.day = 3;
        // Both numbers are checked before either is stored; a good time beside a bad storm value
        // must not slip through.
        EXPECT_FALSE(c.set_from_server(r.t, r.st, 9));
        EXPECT_EQ(c.time_of_day, 0.4);
        EXPECT_EQ(c.day, 3);
        EXPECT_FALSE(c.from_server);
        EXPECT_EQ(c.wx, 0.0);
    }
}
