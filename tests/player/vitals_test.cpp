/*
 * Drives the hero's vitals through SurvivalFixture: a test sets the starting state and the
 * surroundings in host, steps time with run, then compares health, satiety, toxin, suit time,
 * notices or the recorded cause. The second argument of run is the frame length, and some exact
 * results depend on it. State carries over between runs of one fixture, so independent starts use
 * a second one.
 */
#include "player/vitals.h"

#include <cmath>

#include <gtest/gtest.h>

#include "survival_fixture.h"

TEST(VitalsRadiation, suit_with_one_second_left_breaks_and_that_frame_takes_the_full_dose) {
    SurvivalFixture f;
    f.wear(Items::HAZMAT);
    f.inv.give(Items::HAZMAT, 1);  // a spare: the worn one is consumed
    f.inv.hazmat_on = true;
    f.inv.hazmat_left = 1.0;
    f.host.radiation = 2.0;
    f.v.hunger = 10.0;  // no healing in the way
    f.run(0.5, 0.5);
    EXPECT_DOUBLE_EQ(f.v.health, 20.0 - 2.0 * 0.25 * 0.5);
    // The first frame let a quarter of the dose through and left 0.5 s of suit time, which this
    // one spends. The suit gives no shielding in the frame that wears it out: 2.0 * 0.5 costs a
    // whole point, leaving 18.75.
    f.run(0.5, 0.5);
    EXPECT_TRUE(f.host.saw("Костюм пришёл в негодность"));
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::HAZMAT), 1);
    EXPECT_FALSE(f.inv.hazmat_on);
    EXPECT_DOUBLE_EQ(f.inv.hazmat_left, 0.0);
    EXPECT_DOUBLE_EQ(f.v.health, 20.0 - 0.25 - 1.0);  // the breaking frame: 2/s unshielded
    EXPECT_EQ(f.s.stats.cause(), "Радиация");
}

TEST(VitalsRadiation, with_toxic_air_the_suit_wears_one_and_a_half_and_only_radiation_warns) {
    SurvivalFixture f;
    f.wear(Items::HAZMAT);
    f.inv.hazmat_on = true;
    f.inv.hazmat_left = 100.0;
    f.host.radiation = 1.0;
    f.host.toxic = 1.0;
    // Both hazards together wear 1.5 suit seconds per second, so 10 s take 15. Rounding adds up
    // over 100 steps, hence the tolerance below.
    f.run(10.0, 0.1);
    EXPECT_NEAR(f.inv.hazmat_left, 100.0 - 15.0, 1e-6);
    int rad = 0;
    for (const std::string& n : f.host.notices) {
        EXPECT_EQ(n.find("Ядовитый"), std::string::npos) << n;
        rad += n.rfind("Радиация", 0) == 0;
    }
    EXPECT_EQ(rad, 3);  // at 0, 4 and 8 s
}

TEST(VitalsRadiation, without_suit_both_hazards_count_the_shared_notice_timer_down) {
    SurvivalFixture f;
    f.host.radiation = 0.01;
    f.host.toxic = 0.01;
    // Each hazard takes the frame time off the same timer, so it runs out sooner than the 4 s seen
    // above with one warning hazard. Ten seconds then hold five or six notices, counting the
    // first.
    f.run(10.0, 0.1);
    // The first frame warns; after that a notice every 2 to 2.5 s.
    EXPECT_GE(f.host.notices.size(), 5u);
    EXPECT_LE(f.host.notices.size(), 6u);
}

TEST(VitalsPoisoning, raises_a_hero_below_two_and_never_kills) {
    SurvivalFixture f;
    f.v.health = 1.5;
    f.v.poison_left = 30.0;
    // One short frame lifts 1.5 to exactly 2.0: the floor is applied to the result even when
    // health started under it.
    f.run(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(f.v.health, 2.0);
    f.run(29.0);
    EXPECT_DOUBLE_EQ(f.v.health, 2.0);
    EXPECT_EQ(f.host.deaths, 0);
}

TEST(VitalsHealing, from_sixteen_satiety_only) {
    struct Case {
        double hunger, health;
        bool heals;
    };
    const Case cases[] = {{15.9, 10.0, false}, {16.0, 10.0, true}, {20.0, 10.0, true}, {16.0, 20.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hunger " << c.hunger << " health " << c.health);
        SurvivalFixture f;
        f.v.hunger = c.hunger;
        f.v.health = c.health;
        f.run(1.0, 0.5);
        EXPECT_EQ(f.v.health > c.health, c.heals);
        EXPECT_EQ(f.v.healing(), c.heals);
        if (c.heals) {
            EXPECT_DOUBLE_EQ(f.v.health, c.health + 0.5);
        }
    }
}

TEST(VitalsHealing, blocked_by_toxin_nausea_and_toxic_air) {
    SurvivalFixture f;
    f.v.health = 10.0;
    f.v.toxin = 45.0;
    f.run(1.0, 0.5);
    // The margin admits exactly 10.0, so this asks only for no gain; the toxic air below must
    // cause a real loss.
    EXPECT_LT(f.v.health, 10.0 + 1e-9);
    SurvivalFixture g;
    g.v.health = 10.0;
    g.host.toxic = 0.0001;
    g.run(1.0, 0.5);
    EXPECT_LT(g.v.health, 10.0);
}

TEST(VitalsStarving, keeps_a_fresh_harm_as_the_cause_for_five_seconds) {
    SurvivalFixture f;
    f.v.hunger = 0.0;
    // The earlier harm is 3 s old after the first run, still within the five seconds. The second
    // run brings it to 5.5 s, and starvation takes over as the cause.
    f.s.stats.note_cause("Радиация", f.host.now - 2.0);
    f.run(1.0, 0.5);
    EXPECT_DOUBLE_EQ(f.v.health, 20.0 - 0.25);
    EXPECT_EQ(f.s.stats.cause(), "Радиация");
    f.run(2.5, 0.5);
    EXPECT_EQ(f.s.stats.cause(), "Голод");
}

TEST(VitalsToxin, toxin_at_99_9_with_one_unabsorbed_kills_after_a_fortieth_of_a_second) {
    SurvivalFixture f;
    f.v.toxin = 99.9;
    f.v.toxin_in = 1.0;
    f.v.set_toxin_stage(2);
    f.run(0.025, 0.025);
    EXPECT_EQ(f.host.deaths, 1);
    EXPECT_DOUBLE_EQ(f.v.health, 0.0);
    EXPECT_DOUBLE_EQ(f.v.toxin, 0.0);
    EXPECT_DOUBLE_EQ(f.v.toxin_in, 0.0);
    EXPECT_EQ(f.s.stats.cause(), "Отравление грибами");
    EXPECT_TRUE(f.host.saw("Смертельное отравление грибами"));
}

TEST(VitalsToxin, stages_announce_once_and_a_jump_to_two_shows_only_the_second) {
    SurvivalFixture f;
    // Waiting toxin is absorbed gradually, so the level passes stage one before stage two;
    // comparing the whole list proves the order and the absence of repeats.
    f.v.toxin_in = 80.0;
    f.run(25.0, 0.05);
    EXPECT_EQ(f.host.notices,
              (std::vector<std::string>{"Вас мутит: грибной яд. Активированный уголь поможет",
                                        "Яд разрушает тело! Срочно уголь или стимулятор"}));
    EXPECT_TRUE(f.host.nausea);
    SurvivalFixture g;
    g.v.toxin = 75.0;
    g.run(0.05, 0.05);
    EXPECT_EQ(g.host.notices, (std::vector<std::string>{"Яд разрушает тело! Срочно уголь или стимулятор"}));
    // Decay below every stage clears the bar once.
    g.v.toxin = 0.001;
    g.run(0.1, 0.05);
    EXPECT_EQ(g.v.toxin_stage(), 0);
    EXPECT_DOUBLE_EQ(g.host.toxin_bar, 0.0);
    EXPECT_FALSE(g.host.nausea);
}

TEST(VitalsSatiety, well_fed_holds_satiety_except_for_nausea) {
    SurvivalFixture f;
    f.v.well_fed = 100.0;
    f.host.speed = 7.0;
    f.host.run = true;
    f.host.swing = true;
    f.run(90.0, 0.1);
    EXPECT_DOUBLE_EQ(f.v.hunger, 20.0);
    SurvivalFixture g;
    g.v.well_fed = 1000.0;
    g.v.toxin = 55.0;  // nausea from 40; decay keeps it above for the whole run
    // Nausea drains satiety in spite of the long well_fed time; 34 s is just past the one point
    // due at about 33 s.
    g.run(34.0, 0.1);
    EXPECT_DOUBLE_EQ(g.v.hunger, 19.0);  // about one point in 33 s
}

TEST(VitalsSatiety, a_standing_hero_loses_a_point_every_67_5_seconds) {
    SurvivalFixture f;
    f.run(67.0, 0.5);
    // Satiety falls in whole points: half a second before the point is due it still reads exactly
    // 20.
    EXPECT_DOUBLE_EQ(f.v.hunger, 20.0);
    f.run(1.0, 0.5);
    EXPECT_DOUBLE_EQ(f.v.hunger, 19.0);
}

TEST(VitalsSatiety, the_ship_seat_stops_the_body_but_not_radiation) {
    SurvivalFixture f;
    f.host.seat = true;
    f.v.poison_left = 10.0;
    f.v.toxin_in = 10.0;
    f.v.hunger = 10.0;
    f.host.radiation = 1.0;
    f.run(100.0, 0.5);
    EXPECT_DOUBLE_EQ(f.v.poison_left, 10.0);
    EXPECT_DOUBLE_EQ(f.v.toxin_in, 10.0);
    EXPECT_DOUBLE_EQ(f.v.hunger, 10.0);
    EXPECT_DOUBLE_EQ(f.v.health, 0.0);  // 1/s for 20 s
    // The run goes on for 80 s after health reaches 0, so the number of reported deaths is left
    // open.
    EXPECT_GE(f.host.deaths, 1);
}

TEST(VitalsEnergy, rates_per_activity) {
    struct Case {
        const char* what;
        double speed;
        bool ground, run, water, swing, bed, fur, night;
        double kcal;
    };
    // Rates build on an idle 1600: walking adds 1100, running 2700, swimming 2200. In the air
    // neither speed nor the run flag counts. Swinging and cold together add 1800 to running, a fur
    // coat cancels the cold, and bed replaces the whole sum with 1000.
    const Case cases[] = {
        {"idle", 0.4, true, false, false, false, false, false, false, 1600.0},
        {"walk", 4.0, true, false, false, false, false, false, false, 2700.0},
        {"run", 7.0, true, true, false, false, false, false, false, 4300.0},
        {"swim", 2.0, false, false, true, false, false, false, false, 3800.0},
        {"air", 6.0, false, true, false, false, false, false, false, 1600.0},
        {"run, work, cold", 7.0, true, true, false, true, false, false, true, 6100.0},
        {"fur coat in the cold", 0.0, true, false, false, false, false, true, true, 1600.0},
        {"bed", 7.0, true, true, false, true, true, false, true, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurvivalFixture f;
        f.host.speed = c.speed;
        f.host.ground = c.ground;
        f.host.run = c.run;
        f.host.water = c.water;
        f.host.swing = c.swing;
        f.host.bed = c.bed;
        f.host.sun = c.night ? -0.5 : 0.5;
        if (c.fur) f.wear(Items::FUR_COAT);
        EXPECT_DOUBLE_EQ(f.v.kcal_per_day(), c.kcal);
    }
    SurvivalFixture h;
    h.v.set_healing(true);
    EXPECT_DOUBLE_EQ(h.v.kcal_per_day(), 1600.0 + 1300.0);
}

TEST(VitalsEnergy, day_length_and_game_hours) {
    SurvivalFixture f;
    // A zero day length falls back to 1800 s. The next case raises 10 s to 60, which keeps a tiny
    // divisor from blowing up the rate.
    f.host.day = 0.0;  // no sky
    EXPECT_DOUBLE_EQ(f.v.kcal_rate(), 1600.0 / 1800.0);
    f.host.day = 10.0;  // at least 60 s
    EXPECT_DOUBLE_EQ(f.v.kcal_rate(), 1600.0 / 60.0);
    f.host.day = 1800.0;
    struct Case {
        double sec;
        const char* text;
    };
    // Hours are sec * 24 / 1800: 375 gives 5, 1575 gives 21, and 10 gives 0.13, raised to 1. The
    // Russian ending follows the number: 1 and 21 take one form, 11 the other.
    const Case cases[] = {{375.0, "около 5 часов"}, {300.0, "около 4 часов"}, {10.0, "около 1 часа"},
                          {1575.0, "около 21 часа"}, {825.0, "около 11 часов"}};
    for (const Case& c : cases) EXPECT_EQ(f.v.game_hours(c.sec), c.text) << c.sec;
}

TEST(VitalsEnergy, cold_test_is_cached_for_a_second) {
    SurvivalFixture f;
    f.host.sun = -0.5;
    EXPECT_TRUE(f.v.cold_here());
    f.host.sun = 0.5;
    f.host.now += 0.5;
    EXPECT_TRUE(f.v.cold_here());
    f.host.now += 0.6;
    EXPECT_FALSE(f.v.cold_here());
    f.host.snow = 0.6;
    f.host.now += 1.0;
    EXPECT_TRUE(f.v.cold_here());
}

TEST(VitalsSuit, worn_suit_rules) {
    // A worn suit with time left switches on; a spent one leaves the slot;
    // a suit marked on but not in the slot goes back in from the bag.
    SurvivalFixture f;
    f.wear(Items::HAZMAT);
    f.inv.hazmat_left = 0.0;
    f.v.sync_suit();  // the first run: a fresh suit
    EXPECT_TRUE(f.inv.hazmat_on);
    EXPECT_DOUBLE_EQ(f.inv.hazmat_left, Items::HAZMAT_LIFE);
    // The same zero time now means a spent suit, since only the first sync grants a fresh one.
    f.inv.hazmat_on = false;
    f.inv.hazmat_left = 0.0;
    f.v.sync_suit();
    EXPECT_EQ(f.inv.equip_armor, -1);
    f.inv.hazmat_on = true;
    f.v.sync_suit();
    EXPECT_EQ(f.inv.equip_armor, Items::HAZMAT);
    // Other armor in the slot wins: the suit is switched off, not put back on.
    f.inv.equip_armor = Items::FUR_COAT;
    f.v.sync_suit();
    EXPECT_FALSE(f.inv.hazmat_on);
}

TEST(VitalsRecord, restore_clamps_and_ignores_bad_values) {
    SurvivalFixture f;
    f.v.hunger = 7.0;
    f.s.from_json(engine::Json::parse(R"({"health": 55, "hunger": "x", "well_fed": 99999, "armor_left": -3})"));
    EXPECT_DOUBLE_EQ(f.v.health, 20.0);
    EXPECT_DOUBLE_EQ(f.v.hunger, 7.0);
    EXPECT_DOUBLE_EQ(f.v.well_fed, 1800.0);
    EXPECT_DOUBLE_EQ(f.s.damage.armor_left, 0.0);
    // Health is restored to at least 1, so a saved zero does not bring back a dead hero.
    f.s.from_json(engine::Json::parse(R"({"health": 0, "hunger": -4, "armor_left": 500})"));
    EXPECT_DOUBLE_EQ(f.v.health, 1.0);
    EXPECT_DOUBLE_EQ(f.v.hunger, 0.0);
    EXPECT_DOUBLE_EQ(f.s.damage.armor_left, 120.0);
    // Built by hand because JSON text has no NaN. NaN fails every ordered comparison, so plain
    // clamping could let it through; here the old health of 1 stays.
    engine::Json nan_doc = engine::Json::object();
    nan_doc["health"] = std::nan("");
    f.s.from_json(nan_doc);
    EXPECT_DOUBLE_EQ(f.v.health, 1.0);
    // Round trip.
    f.v.health = 13.5;
    f.v.well_fed = 40.0;
    f.s.stats.stat_count("deaths", "Голод");
    SurvivalFixture g;
    g.s.from_json(f.s.to_json());
    EXPECT_DOUBLE_EQ(g.v.health, 13.5);
    EXPECT_DOUBLE_EQ(g.v.well_fed, 40.0);
    EXPECT_EQ(g.s.stats.count_of("deaths", "Голод"), 1);
}
