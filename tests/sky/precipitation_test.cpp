/*
 * Fills in inputs by hand and checks the state that Precipitation::compute returns for each, with
 * no scene or frames involved. The table covers when rain and snow are on and where the emitter
 * stands. The closing checks cover the rain ratio for a heavy and a light shower.
 */
#include "sky/precipitation.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST(Precipitation, falls_below_the_cloud_base_and_mixes_rain_and_snow) {
    struct Case {
        const char* what;
        double alt, snow;
        bool raining, space, falling, rain, snow_on;
    };
    // The height limit is inclusive: 292.0 still gets rain and 292.5 does not. A snow share of 0.5
    // runs both kinds, while 0.99 already switches rain off.
    const Case cases[] = {
        {"rain on the ground", 2.0, 0.0, true, false, true, true, false},
        {"at 292 m", 292.0, 0.0, true, false, true, true, false},
        {"above 292 m", 292.5, 0.0, true, false, false, false, false},
        {"mixed zone", 2.0, 0.5, true, false, true, true, true},
        {"deep snow", 2.0, 0.99, true, false, true, false, true},
        {"no rain", 2.0, 0.5, false, false, false, false, false},
        {"in space", 2.0, 0.0, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrecipitationInput in;
        in.raining = c.raining;
        in.space = c.space;
        in.has_player = true;
        // The planet's centre is the origin, so on this axis z is the distance from it and 3000 is
        // the ground.
        in.player_pos = glm::dvec3(0, 0, 3000.0 + c.alt);
        in.snow_share = c.snow;
        const PrecipitationState s = Precipitation::compute(in);
        EXPECT_EQ(s.falling, c.falling);
        EXPECT_EQ(s.rain_on, c.rain);
        EXPECT_EQ(s.snow_on, c.snow_on);
        if (s.falling) {
            // The emitter stays 14 m above the player but never over 294 m: altitude 2 gives 3016,
            // while 292 gives 3294, not 3306.
            EXPECT_DOUBLE_EQ(s.emitter_pos.z, 3000.0 + std::min(c.alt + 14.0, 294.0));
        }
    }
    PrecipitationInput storm;
    storm.raining = storm.has_player = true;
    storm.player_pos = glm::dvec3(3001.0, 0, 0);
    storm.heavy = 1.0;
    EXPECT_DOUBLE_EQ(Precipitation::compute(storm).rain_ratio, 1.0);
    // The same input is reused, so the rain flag, the player and the position carry over from the
    // heavy case.
    storm.heavy = 0.0;
    storm.snow_share = 0.5;
    EXPECT_DOUBLE_EQ(Precipitation::compute(storm).rain_ratio, 0.31);
}
