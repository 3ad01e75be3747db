// The flight's rules without a hero: the pilot's launch verdict, the crew
// count from the shared records, the standing spots and the ship's ramp.
#include "bot/crew_rules.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CrewRules, the_pilot_launches_by_the_crew_aboard_the_time_waited_and_the_hour) {
    using L = CrewRules::Launch;
    struct Case {
        int aboard, crew;
        double waited;
        bool night;
        L want;
    };
    const std::vector<Case> cases = {
        {0, 0, 19.0, false, L::WAIT},        // no crew among the fresh records: wait 20 s
        {0, 0, 21.0, false, L::ALL_ABOARD},  // ... then go
        {2, 2, 7.0, false, L::WAIT},         // all in: wait 8 s
        {2, 2, 9.0, false, L::ALL_ABOARD},
        {1, 2, 300.0, false, L::WAIT},       // one missing: up to 15 minutes
        {1, 2, 899.0, false, L::WAIT},
        {1, 2, 900.0, false, L::SHORT},      // then with those who came
        {1, 2, 2000.0, true, L::WAIT},       // never at night
        {2, 2, 60.0, true, L::WAIT},
        {3, 2, 9.0, false, L::ALL_ABOARD},   // a stale extra record does not hold it back
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrewRules::launch(c.aboard, c.crew, c.waited, c.night), c.want)
            << c.aboard << "/" << c.crew << " after " << c.waited << (c.night ? " at night" : "");
}

TEST(CrewRules, the_crew_count_takes_the_crew_roles_and_skips_hostile_values) {
    const std::vector<engine::Json> records = {
        {{"role", "builder"}, {"aboard", true}},
        {{"role", "warrior"}, {"aboard", false}},
        {{"role", "miner"}},
        {{"role", "raider"}, {"aboard", "yes"}},  // not a flag: not aboard
        {{"role", "farmer"}, {"aboard", true}},   // no crew role
        {{"role", "friend"}},
        {{"role", 7}, {"aboard", true}},          // no role text
        engine::Json::array({1, 2}),              // no record at all
        {{"aboard", true}},
    };
    const CrewRules::Count c = CrewRules::count(records);
    EXPECT_EQ(c.crew, 4);
    EXPECT_EQ(c.aboard, 1);
}

TEST(CrewRules, a_nickname_always_stands_on_the_same_lower_deck_spot) {
    for (const char* nick : {"Миро", "Тайга", "Ольха", "Кремень", "Заря"}) {
        const glm::dvec3 s = CrewRules::spot_of(nick);
        EXPECT_EQ(s, CrewRules::spot_of(nick));
        EXPECT_DOUBLE_EQ(s.y, ShipFrame::DECK1);
        EXPECT_LT(std::hypot(s.x, s.z), ShipFrame::R_IN);
    }
}

TEST(CrewRules, the_ramp_is_laid_to_the_ground_and_a_low_end_needs_a_walkway) {
    struct Case {
        std::optional<double> ground;
        double low, end_z;
        bool walkway;
    };
    const std::vector<Case> cases = {
        // Without a reading: low −1.05, rise 2.06, run max(3, 2.94) = 3.
        {std::nullopt, -1.05, 1.8 + 3.0, false},
        {-1.35, -1.5, 1.8 + 2.51 / std::tan(35.0 * M_PI / 180.0), false},
        {-1.55, -1.7, 1.8 + 2.71 / std::tan(35.0 * M_PI / 180.0), true},
        {-20.0, -8.15, 1.8 + 9.16 / std::tan(35.0 * M_PI / 180.0), true},  // clamped at −8
        {3.0, -0.05, 1.8 + 3.0, false},                                    // clamped at 0.1
    };
    for (const Case& c : cases) {
        const CrewRules::Ramp r = CrewRules::ramp(c.ground ? &*c.ground : nullptr);
        EXPECT_NEAR(r.low, c.low, 1e-9);
        EXPECT_NEAR(r.end_z, c.end_z, 1e-9);
        EXPECT_EQ(CrewRules::needs_walkway(r), c.walkway) << c.low;
        // The surface runs from the sill down to the end and nowhere else.
        EXPECT_NEAR(r.y_at(r.top_z()), ShipFrame::DECK1 + 0.01, 1e-9);
        EXPECT_NEAR(r.y_at(r.end_z), r.low, 1e-9);
        EXPECT_TRUE(std::isinf(r.y_at(r.end_z + 0.01)));
        EXPECT_TRUE(std::isinf(r.y_at(r.top_z() - 0.01)));
        EXPECT_NEAR(r.foot().z, r.end_z + 1.3, 1e-9);
    }
}
