// The bot's danger rules that need no world: fight or flee, how far it
// looks, who struck it, what hurt it, the rebirth watch, the radiation
// doses and bans, and which food it eats.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot_aim.h"
#include "bot/bot_food.h"
#include "bot/bot_radiation.h"
#include "bot/bot_store.h"
#include "bot/bot_threat.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

const std::vector<BotRadiation::Zone> ONE_RUIN = {{glm::dvec3(0.0), BotRadiation::ZONE_R}};

glm::dvec3 at(double x) { return glm::dvec3(x, 0.0, 0.0); }

}  // namespace

TEST(BotThreat, fights_or_flees_by_weapon_health_and_food) {
    struct Case {
        bool weapon;
        double hp, fullness;
        bool food;
        bool fight;
        const char* why;
        bool wolf = false;
    };
    const Case cases[] = {
        {true, 7.0, 16.0, false, true, ""},
        {true, 7.0, 15.0, false, false, "мало здоровья"},
        {true, 7.0, 15.0, true, true, ""},
        {true, 11.5, 2.0, false, true, ""},
        {true, 11.0, 2.0, false, false, "мало здоровья"},
        {true, 6.0, 20.0, true, false, "мало здоровья"},
        {false, 20.0, 20.0, true, false, "бить нечем"},
        // An angry wolf outruns no flight for long, but a fight at reach it loses.
        {false, 20.0, 20.0, true, true, "", true},
        {true, 3.0, 2.0, false, true, "", true},
    };
    for (const Case& c : cases) {
        const auto got = BotThreat::choose(c.weapon, c.hp, c.fullness, c.food, c.wolf);
        EXPECT_EQ(got.fight, c.fight) << c.hp << " hp, fullness " << c.fullness;
        EXPECT_EQ(got.why, c.why) << c.hp << " hp, fullness " << c.fullness;
    }
}

TEST(BotThreat, the_scan_reaches_by_mode_role_and_request) {
    struct Case {
        const char *mode, *role;
        bool protecting;
        double r;
    };
    const Case cases[] = {
        {"", "builder", false, 10.0}, {"", "warrior", false, 22.0}, {"fight", "warrior", false, 16.0},
        {"fight", "miner", false, 16.0}, {"", "builder", true, 18.0}, {"flee", "friend", false, 10.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BotThreat::scan_radius(c.mode, c.role, c.protecting), c.r) << c.mode << " " << c.role;
}

TEST(BotThreat, only_a_notice_ending_with_the_blow_names_a_player) {
    struct Case {
        const char *notice, *striker, *cause;
    };
    const Case cases[] = {
        {"Вася вас ударил", "Вася", "удар игрока Вася"},
        // The lightning's notice holds the same words inside: nobody's blow.
        {"В вас ударила молния!", "", ""},
        {" вас ударил", "", ""},
        {"", "", ""},
        {"Вася вас ударил!", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BotThreat::striker(c.notice), c.striker) << c.notice;
        BotThreat::Signs s;
        s.notice = c.notice;
        EXPECT_EQ(BotThreat::hurt_cause(s), c.cause) << c.notice;
    }
}

TEST(BotThreat, the_cause_of_harm_is_the_first_sign_that_applies) {
    const auto signs = [](bool fell, const char* notice, bool creature, bool rad, bool tox, bool poison) {
        BotThreat::Signs s;
        s.fell = fell;
        s.notice = notice;
        s.creature_near = creature;
        s.radiation = rad;
        s.toxic_air = tox;
        s.poisoned = poison;
        return BotThreat::hurt_cause(s);
    };
    EXPECT_EQ(signs(true, "Вася вас ударил", true, true, true, true), "падение");
    EXPECT_EQ(signs(false, "Вася вас ударил", true, true, true, true), "удар игрока Вася");
    EXPECT_EQ(signs(false, "В вас ударила молния!", true, true, false, false), "убил зомби");
    // The creature by the name the game gives it.
    BotThreat::Signs bitten;
    bitten.creature_near = bitten.radiation = true;
    bitten.creature = "Волк";
    EXPECT_EQ(BotThreat::hurt_cause(bitten), "убил волк");
    EXPECT_EQ(signs(false, "", false, true, true, true), "радиация");
    EXPECT_EQ(signs(false, "", false, false, true, true), "ядовитый воздух");
    EXPECT_EQ(signs(false, "", false, false, false, true), "отравление");
    EXPECT_EQ(signs(false, "В вас ударила молния!", false, false, false, false), "");
    // A crash guard's bolt outweighs a zombie near and the radiation.
    BotThreat::Signs guard;
    guard.guard_near = guard.creature_near = guard.radiation = true;
    EXPECT_EQ(BotThreat::hurt_cause(guard), "робот-охранник");
    guard.fell = true;
    EXPECT_EQ(BotThreat::hurt_cause(guard), "падение");
}

TEST(BotThreat, the_games_own_death_cause_is_put_in_the_reports_words) {
    const struct {
        const char* hero;
        const char* bot;
    } rows[] = {
        {"Огонь", "огонь"},
        {"Отравление грибами", "отравление"},
        {"Падение с высоты", "падение"},
        {"Голод", "голод"},
        {"Молния", "молния"},
        {"Зомби", "убил зомби"},
        {"Робот-охранник", "робот-охранник"},
        {"Копьё Кварры", "Копьё Кварры"},  // named by the game, kept as it is
        {"Колючки", "Колючки"},
        {"Турель", "Турель"},
        {"Нападение", "Нападение"},
        // Any other name is a creature's label, the killer in the bot's words.
        {"Волк", "убил волк"},
        {"Паук-робот", "убил паук-робот"},
        {"Воин Кварры", "убил воин Кварры"},
        {"Матка выводка", "убила матка выводка"},
        {"Мухоловка", "убила мухоловка"},
        {"Неизвестная причина", ""},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(BotThreat::game_cause(r.hero), r.bot) << r.hero;
}

TEST(BotThreat, a_won_fight_names_the_creature_struck) {
    const struct {
        const char* label;
        const char* line;
    } rows[] = {
        {"Зомби", "зомби побеждён"},
        {"Волк", "волк побеждён"},
        {"Петух", "петух побеждён"},
        {"Мухоловка", "мухоловка побеждена"},
        {"Воин Кварры", "воин Кварры побеждён"},
        {"", "зомби побеждён"},
    };
    for (const auto& r : rows) EXPECT_EQ(BotThreat::beaten_line(r.label), r.line) << r.label;
}

TEST(BotThreat, a_rebirth_between_frames_is_a_health_jump_with_a_move_or_an_emptied_bag) {
    struct Case {
        double hp, hp_prev;
        int bag, bag_prev;
        double jumped;
        bool reborn;
    };
    const Case cases[] = {
        {20.0, 5.0, 4, 4, 9.0, true},    // healed and moved far
        {20.0, 5.0, 4, 4, 7.0, false},   // healed in place (a meal, a bed)
        {12.0, 6.0, 4, 4, 30.0, false},  // rose by exactly 6
        {10.0, 10.0, 0, 3, 3.5, true},   // the bag left at the grave
        {10.0, 10.0, 0, 2, 50.0, false}, // a small bag emptied: not enough
        {10.0, 10.0, 0, 3, 2.0, false},  // emptied on the spot (stored)
        {20.0, -1.0, 0, 9, 99.0, false}, // the first frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(BotThreat::reborn(c.hp, c.hp_prev, c.bag, c.bag_prev, c.jumped), c.reborn)
            << c.hp_prev << "->" << c.hp << " bag " << c.bag_prev << "->" << c.bag << " moved " << c.jumped;
}

TEST(BotRadiation, the_dose_of_leaving_falls_from_the_centre_to_the_edge) {
    struct Case {
        double d, dose;
        bool hot, ok;
    };
    const Case cases[] = {
        {0.0, 23.33, true, false},
        {50.0, 2.59, true, true},
        {30.0, 8.4, true, false},
        {75.0, 0.0, true, true},
        {78.9, 0.0, true, true},
        {79.0, 0.0, false, true},
        {500.0, 0.0, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BotRadiation::dose(at(c.d), ONE_RUIN), c.dose, 0.005) << c.d << " m";
        EXPECT_EQ(BotRadiation::in_hot(at(c.d), ONE_RUIN), c.hot) << c.d << " m";
        EXPECT_EQ(BotRadiation::ok(at(c.d), ONE_RUIN), c.ok) << c.d << " m";
    }
    EXPECT_DOUBLE_EQ(BotRadiation::dose(at(0.0), {}), 0.0);
    // Two ruins add up.
    const std::vector<BotRadiation::Zone> two = {ONE_RUIN[0], {at(100.0), BotRadiation::ZONE_R}};
    EXPECT_NEAR(BotRadiation::dose(at(50.0), two), 2.0 * 2.59, 0.01);
}

TEST(BotRadiation, a_path_costs_each_waypoint_inside_and_the_exit_lies_87_m_out) {
    // Twenty waypoints a metre apart, from 60 m to 79 m out of the centre.
    std::vector<glm::dvec3> path;
    double want = 0.0;
    for (int k = 0; k < 20; ++k) {
        path.push_back(at(60.0 + k));
        if (60.0 + k < 75.0) want += 1.4 * (1.0 - (60.0 + k) / 75.0) / 4.5;
    }
    EXPECT_NEAR(BotRadiation::path_dose(path, ONE_RUIN), want, 1e-9);
    EXPECT_LT(BotRadiation::path_dose(path, ONE_RUIN), BotRadiation::RAD_SAFE);
    // Straight through the centre costs far more than is safe.
    std::vector<glm::dvec3> through;
    for (int k = -74; k <= 74; ++k) through.push_back(at(k));
    EXPECT_GT(BotRadiation::path_dose(through, ONE_RUIN), BotRadiation::RAD_SAFE);

    const glm::dvec3 up(0, 0, 1);
    const glm::dvec3 exit = BotRadiation::exit_point(glm::dvec3(0.0), glm::dvec3(3.0, 4.0, 9.0), up, at(1.0));
    EXPECT_NEAR(glm::length(exit), 87.0, 1e-9);
    EXPECT_NEAR(exit.x / exit.y, 0.75, 1e-9);  // along the flat way from the centre
    EXPECT_DOUBLE_EQ(exit.z, 0.0);
    // On the centre itself the facing decides.
    const glm::dvec3 on = BotRadiation::exit_point(glm::dvec3(0.0), glm::dvec3(0.0, 0.0, 2.0), up, glm::dvec3(0, -1, 0));
    EXPECT_NEAR(on.y, -87.0, 1e-9);
}

// The crate trip's estimate: the walk in, six seconds at the crate and the
// walk out, each metre at its own rate, through every ruin the line crosses.
TEST(BotRadiation, a_crate_trip_costs_the_walk_in_the_stay_and_the_walk_out) {
    struct Case {
        double from, to, want;
    };
    // In from 200 m to 27 m: 2 x 1.4/4.5 x (48 - (75^2 - 27^2)/150) + 6 x 1.4 x 48/75.
    const Case cases[] = {
        {200.0, 27.0, 9.557 + 5.376},
        {200.0, 80.0, 0.0},
        {75.0, 75.0, 0.0},
        {30.0, 30.0, 6.0 * 1.4 * 45.0 / 75.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BotRadiation::trip_dose(at(c.from), at(c.to), ONE_RUIN), c.want, 0.05) << c.from << " -> " << c.to;
    // A second ruin between the bot and the crate adds its own crossing.
    const std::vector<BotRadiation::Zone> two = {ONE_RUIN[0], {at(150.0), BotRadiation::ZONE_R}};
    EXPECT_GT(BotRadiation::trip_dose(at(300.0), at(27.0), two),
              BotRadiation::trip_dose(at(300.0), at(27.0), ONE_RUIN) + 20.0);
}

// A flight takes its planned way out only when that way costs about what the
// straight run does; a detour that stays inside is dropped for the run.
TEST(BotRadiation, a_flight_takes_the_planned_way_only_when_it_is_about_as_short_as_the_run) {
    const glm::dvec3 from = at(40.0), exit = at(87.0);
    std::vector<glm::dvec3> straight;
    for (int k = 41; k <= 87; ++k) straight.push_back(at(k));
    EXPECT_TRUE(BotRadiation::route_worth_it(from, exit, straight, ONE_RUIN));
    // A way that first leads 15 m deeper in (round a wall, say) and then out.
    std::vector<glm::dvec3> detour;
    for (int k = 39; k >= 25; --k) detour.push_back(at(k));
    detour.insert(detour.end(), straight.begin(), straight.end());
    EXPECT_FALSE(BotRadiation::route_worth_it(from, exit, detour, ONE_RUIN));
    EXPECT_FALSE(BotRadiation::route_worth_it(from, exit, {}, ONE_RUIN));
}

TEST(BotRadiation, three_flights_from_one_goal_within_two_minutes_ban_it_for_ten) {
    BotRadiation r;
    EXPECT_FALSE(r.note_flee(at(100.0), 0.0));
    EXPECT_FALSE(r.note_flee(at(110.0), 30.0));
    EXPECT_FALSE(r.banned(at(100.0), 31.0));
    EXPECT_TRUE(r.note_flee(at(105.0), 60.0));
    EXPECT_EQ(r.flee_notes(), 0u);
    EXPECT_TRUE(r.banned(at(114.0), 61.0));
    EXPECT_FALSE(r.banned(at(125.0), 61.0));
    EXPECT_TRUE(r.banned(at(100.0), 659.0));
    EXPECT_FALSE(r.banned(at(100.0), 661.0));

    // Flights from goals far apart, or too long ago, are not one goal.
    BotRadiation s;
    EXPECT_FALSE(s.note_flee(at(0.0), 0.0));
    EXPECT_FALSE(s.note_flee(at(40.0), 10.0));
    EXPECT_FALSE(s.note_flee(at(0.0), 20.0));
    EXPECT_FALSE(s.note_flee(at(0.0), 200.0));
    EXPECT_FALSE(s.banned(at(0.0), 201.0));
}

TEST(BotFood, the_best_food_fills_without_waste_waits_for_hunger_for_raw_meat_and_bait_and_then_comes_after_safe_food) {
    struct Score {
        double v, f, score;
    };
    const Score scores[] = {{3, 14, 3}, {7, 14, 7}, {9, 14, 19}, {12, 14, 16}, {4, 17, 4}, {4, 18, 20}};
    for (const Score& s : scores) EXPECT_DOUBLE_EQ(BotFood::score(s.v, s.f), s.score) << s.v << " at " << s.f;

    using Bag = std::vector<std::pair<ItemId, int>>;
    // The food filling best is eaten first; raw chicken only when starving.
    const Bag bag = {{Items::RAW_CHICKEN, 3}, {Items::APPLE, 2}, {Vox::DIRT, 10}};
    EXPECT_EQ(BotFood::best(bag, 10.0, 0), Items::APPLE);
    EXPECT_EQ(BotFood::best({{Items::RAW_CHICKEN, 3}}, 7.0, 0), -1);
    EXPECT_EQ(BotFood::best({{Items::RAW_CHICKEN, 3}}, 6.0, 0), Items::RAW_CHICKEN);
    EXPECT_EQ(BotFood::best({{Items::APPLE, 0}, {Vox::DIRT, 5}}, 2.0, 0), -1);
    // A worm fills half a point but comes back up three times in ten; a raw
    // wild mushroom fills half a point and comes back up one time in ten.
    // Each throw-up takes the bite and a point more and poisons for half a
    // minute (up to nine health): both are bait, kept for real hunger like
    // raw meat. A raw potato, worth more than twice as much, is a meal.
    struct Bait {
        ItemId item;
        double f;
        bool eaten;
    };
    const Bait baits[] = {
        {Items::WORM, 12.0, false},         {Items::WORM, 6.0, true},           {Items::MUSHROOM, 14.0, false},
        {Items::MUSHROOM, 6.0, true},       {Items::MUSH_BOROVIK, 12.0, false}, {Items::MUSH_BOROVIK, 6.0, true},
        {Items::MUSH_OPENOK, 9.0, false},   {Items::MUSH_PODBER, 6.1, false},   {Items::MUSH_PODBER, 5.0, true},
        {Items::POTATO, 12.0, true},
    };
    for (const Bait& b : baits) {
        EXPECT_EQ(BotFood::best({{b.item, 4}}, b.f, 0), b.eaten ? b.item : -1)
            << Items::name_of(b.item) << " at fullness " << b.f;
        // Beside bait, in either order, a raw potato is the meal.
        EXPECT_EQ(BotFood::best({{b.item, 4}, {Items::POTATO, 1}}, 12.0, 0), Items::POTATO) << Items::name_of(b.item);
        EXPECT_EQ(BotFood::best({{Items::POTATO, 1}, {b.item, 4}}, 12.0, 0), Items::POTATO) << Items::name_of(b.item);
    }
    // A bite thrown up takes its worth and a point more and poisons, as often
    // at any fullness: whatever stays down is eaten first, however little it
    // fills, in either order of the bag; among foods that may come back up
    // the scores decide.
    struct Pick {
        Bag bag;
        double f;
        ItemId eaten;
    };
    const Pick picks[] = {
        {{{Items::RAW_CHICKEN, 3}, {Items::APPLE, 2}}, 6.0, Items::APPLE},
        {{{Items::APPLE, 2}, {Items::RAW_BEEF, 3}}, 2.0, Items::APPLE},
        {{{Items::FISH_PIKE, 1}, {Items::MUSH_PODBER, 2}, {Items::BOILED_EGG, 1}}, 4.0, Items::BOILED_EGG},
        {{{Items::MUSH_PODBER, 2}, {Items::RAW_CHICKEN, 1}}, 5.0, Items::RAW_CHICKEN},
        {{{Items::FISH_PIKE, 1}, {Items::APPLE, 2}}, 12.0, Items::APPLE},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(BotFood::best(p.bag, p.f, 0), p.eaten) << Items::name_of(p.bag[0].first) << " first, at " << p.f;
    // Seed potatoes are kept unless the bot is nearly starving: six by the
    // farmer, three by the others, none by a bot without beds.
    EXPECT_EQ(BotFood::seed_keep("farmer", true), 6);
    EXPECT_EQ(BotFood::seed_keep("builder", true), 3);
    EXPECT_EQ(BotFood::seed_keep("farmer", false), 0);
    EXPECT_EQ(BotFood::best({{Items::POTATO, 6}}, 12.0, 6), -1);
    EXPECT_EQ(BotFood::best({{Items::POTATO, 7}}, 12.0, 6), Items::POTATO);
    EXPECT_EQ(BotFood::best({{Items::POTATO, 6}}, 7.9, 6), Items::POTATO);
    // A food whose toxin the body has no room left for is passed over, at any
    // hunger: bite after bite of a bitter mushroom poisons the hero to death.
    struct Toxic {
        ItemId item;
        double f, room;
        ItemId eaten;
    };
    const Toxic toxic[] = {
        {Items::MUSH_SYROEZHKA, 12.0, 70.0, Items::MUSH_SYROEZHKA},
        {Items::MUSH_SYROEZHKA, 12.0, 8.0, -1},
        {Items::MUSH_SYROEZHKA, 2.0, 8.0, -1},
        {Items::MUSH_GRUZD, 12.0, 15.0, -1},
        {Items::MUSH_GRUZD, 12.0, 16.0, Items::MUSH_GRUZD},
        {Items::MUSH_POGANKA, 2.0, 70.0, -1},
        // A mushroom without toxin needs no room (eaten raw only at real hunger).
        {Items::MUSH_PODBER, 6.0, 0.0, Items::MUSH_PODBER},
    };
    for (const Toxic& t : toxic)
        EXPECT_EQ(BotFood::best({{t.item, 5}}, t.f, 0, t.room), t.eaten) << Items::name_of(t.item) << ", room " << t.room;
    EXPECT_EQ(BotFood::best({{Items::MUSH_SYROEZHKA, 5}, {Items::MUSH_PODBER, 1}}, 6.0, 0, 8.0), Items::MUSH_PODBER);
}

// The room for toxin ends where nausea begins: nausea drains the stomach and
// stops the healing, so a poisonous mushroom that brings it on with one bite
// is never eaten, not even starving, while a bitter one is, until the toxin
// already held leaves no room for it.
TEST(BotFood, no_bite_brings_the_toxin_up_to_nausea_at_any_fullness) {
    struct Row {
        ItemId item;
        double toxin, toxin_in;
        bool eaten;
    };
    const Row rows[] = {
        {Items::MUSH_FALSE_PUFF, 0.0, 0.0, false}, {Items::MUSH_MUHOMOR, 0.0, 0.0, false},
        {Items::MUSH_SATAN, 0.0, 0.0, false},      {Items::MUSH_SVINUSHKA, 0.0, 0.0, true},
        {Items::MUSH_SVINUSHKA, 3.0, 3.0, false},  {Items::MUSH_SYROEZHKA, 0.0, 0.0, true},
        {Items::MUSH_SYROEZHKA, 30.0, 0.0, true},  {Items::MUSH_SYROEZHKA, 24.0, 8.0, false},
        {Items::MUSH_GRUZD, 20.0, 0.0, true},      {Items::MUSH_GRUZD, 25.0, 0.0, false},
    };
    for (const Row& r : rows)
        for (const double f : {14.0, 3.0}) {
            const ItemId eaten = BotFood::best({{r.item, 3}}, f, 0, BotFood::nausea_room(r.toxin, r.toxin_in));
            EXPECT_EQ(eaten, r.eaten ? r.item : -1)
                << Items::name_of(r.item) << " with toxin " << r.toxin << "+" << r.toxin_in << " at fullness " << f;
        }
    // Beside a poisonous mushroom the bag's other food is eaten, in either order.
    const double room = BotFood::nausea_room(0.0, 0.0);
    EXPECT_EQ(BotFood::best({{Items::MUSH_FALSE_PUFF, 2}, {Items::MUSH_PODBER, 1}}, 3.0, 0, room), Items::MUSH_PODBER);
    EXPECT_EQ(BotFood::best({{Items::MUSH_PODBER, 1}, {Items::MUSH_FALSE_PUFF, 2}}, 3.0, 0, room), Items::MUSH_PODBER);
}

// The game throws a raw food up by its own chance alone, whatever the
// fullness: food that stays down comes first at every fullness; a food that
// comes up three times in ten or more, or fills next to nothing once its
// throw-ups are counted (wild mushrooms), waits for real hunger; one that
// comes up seldom and fills (raw potatoes) is eaten above real hunger only
// below the fullness the hero heals from, where a throw-up would stop the
// healing for nothing.
TEST(BotFood, a_food_that_may_come_back_up_is_eaten_as_the_games_chance_and_the_fullness_allow) {
    EXPECT_DOUBLE_EQ(BotFood::heals_from(), 16.0);
    struct Row {
        ItemId item;
        double f;
        bool alone;  // eaten when it is all the bag holds
    };
    const Row rows[] = {
        {Items::MUSH_PODBER, 14.0, false},  {Items::MUSH_PODBER, 15.9, false}, {Items::MUSH_PODBER, 16.0, false},
        {Items::MUSH_PODBER, 6.0, true},    {Items::POTATO, 14.0, true},       {Items::POTATO, 16.5, false},
        {Items::POTATO, 5.0, true},         {Items::FISH_PERCH, 14.0, false},  {Items::FISH_PERCH, 8.0, false},
        {Items::FISH_PERCH, 6.0, true},     {Items::FISH_PIKE, 10.0, false},   {Items::FISH_PIKE, 4.0, true},
        {Items::WORM, 10.0, false},         {Items::WORM, 6.0, true},          {Items::RAW_CHICKEN, 10.0, false},
        {Items::RAW_CHICKEN, 6.0, true},    {Items::RAW_BEEF, 8.0, false},     {Items::RAW_BEEF, 3.0, true},
        {Items::APPLE, 17.0, true},         {Items::COOKED_POTATO, 10.0, true}, {Items::COOKED_CHICKEN, 16.5, true},
    };
    using Bag = std::vector<std::pair<ItemId, int>>;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << Items::name_of(r.item) << " at fullness " << r.f);
        EXPECT_EQ(BotFood::best(Bag{{r.item, 9}}, r.f, 0), r.alone ? r.item : -1);
        // Beside one apple, in either order, the apple is eaten at every
        // fullness, unless the other food stays down as well and fills more.
        const ItemId first = FoodRules::raw_chance(r.item) > 0.0 ? ItemId(Items::APPLE) : r.item;
        EXPECT_EQ(BotFood::best(Bag{{r.item, 9}, {Items::APPLE, 1}}, r.f, 0), first);
        EXPECT_EQ(BotFood::best(Bag{{Items::APPLE, 1}, {r.item, 9}}, r.f, 0), first);
    }
    // Still poisoned from a bite thrown up, the bot eats no second food that
    // may come back up until real hunger; food that stays down is eaten.
    struct Poisoned {
        ItemId item;
        double f;
        bool eaten;
    };
    const Poisoned poisoned[] = {
        {Items::MUSH_OPENOK, 13.0, false}, {Items::POTATO, 10.0, false}, {Items::MUSH_OPENOK, 6.0, true},
        {Items::APPLE, 13.0, true},        {Items::COOKED_POTATO, 10.0, true},
    };
    for (const Poisoned& r : poisoned)
        EXPECT_EQ(BotFood::best(Bag{{r.item, 9}}, r.f, 0, 1.0e18, true), r.eaten ? r.item : -1)
            << Items::name_of(r.item) << " at fullness " << r.f;
}

TEST(BotAim, the_sideways_spread_grows_with_moving_a_running_foe_and_a_fresh_sight) {
    struct Case {
        const char* role;
        bool moving;
        double foe_speed, seen_t, spread;
    };
    const Case cases[] = {
        {"warrior", false, 0.0, 1.0, 0.019},
        {"raider", false, 0.0, 1.0, 0.019},
        {"builder", false, 0.0, 1.0, 0.027},
        {"warrior", true, 5.0, 0.1, 0.019 + 0.02 + 0.025 + 0.025},
        {"miner", false, 2.5, 1.0, 0.027 + 0.0125},
        {"miner", false, 12.0, 0.8, 0.027 + 0.025},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BotAim::spread(c.role, c.moving, c.foe_speed, c.seen_t), c.spread, 1e-12) << c.role;
}

TEST(BotAim, the_error_lies_across_the_line_of_fire_and_grows_with_distance) {
    const glm::dvec3 up(0, 1, 0), facing(0, 0, -1), dir(0, 0, -1);
    const glm::dvec3 e10 = BotAim::error(10.0, dir, up, facing, 0.02, 1.0, 0.0);
    EXPECT_NEAR(glm::length(e10), 0.2, 1e-12);
    EXPECT_NEAR(glm::dot(e10, dir), 0.0, 1e-12);
    EXPECT_NEAR(glm::dot(e10, up), 0.0, 1e-12);  // a sideways draw stays level
    const glm::dvec3 v = BotAim::error(20.0, dir, up, facing, 0.02, 0.0, 1.0);
    EXPECT_NEAR(glm::length(v), 20.0 * 0.8 * 0.02, 1e-12);
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(v), up)), 1.0, 1e-12);
    // Straight up the line of fire: the facing gives the sideways axis.
    const glm::dvec3 s = BotAim::error(10.0, up, up, glm::dvec3(1, 0, 0), 0.02, 1.0, 0.0);
    EXPECT_NEAR(std::abs(s.x), 0.2, 1e-12);

    // The normal draws of the bot's own generator: mean 0, spread 1.
    engine::Rng rng(5);
    double sum = 0.0, sq = 0.0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        const double x = BotAim::normal(rng);
        sum += x;
        sq += x * x;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.03);
    EXPECT_NEAR(std::sqrt(sq / n), 1.0, 0.03);
}

TEST(BotStore, the_put_rule_keeps_tools_basics_stone_and_dirt_and_food_enough) {
    struct Case {
        ItemId item;
        const char* mode;
        int count, food_points, food_keep;
        bool arming, store;
    };
    const Case cases[] = {
        {Items::AXE_IRON, "store", 1, 0, 10, false, false},
        {Items::BLASTER, "store", 1, 0, 10, false, false},
        {Vox::COBBLE, "store", 25, 0, 10, false, true},
        {Vox::COBBLE, "store", 24, 0, 10, false, false},
        {Vox::DIRT, "store", 17, 0, 10, false, true},
        {Vox::DIRT, "store", 16, 0, 10, false, false},
        {Vox::LOG, "store", 40, 0, 10, false, false},
        {Vox::BIRCH_LOG, "store", 40, 0, 10, false, true},  // other woods go
        {Items::ENERGY_CELL, "store", 3, 0, 10, true, false},
        {Items::IRON_INGOT, "store", 3, 0, 10, false, true},
        // An apple (1.6) goes while 18 points stay; a farmer keeps 14.
        {Items::APPLE, "store", 6, 20, 10, false, true},
        {Items::APPLE, "store", 6, 19, 10, false, false},
        {Items::APPLE, "store", 6, 16, 6, false, true},
        {Items::APPLE, "store", 6, 15, 6, false, false},
        {Items::APPLE, "give_food", 6, 12, 10, false, true},
        {Items::APPLE, "give_food", 6, 11, 10, false, false},
        {Vox::COBBLE, "give_food", 60, 0, 10, false, false},
        {Vox::COBBLE, "take_food", 60, 0, 10, false, false},
    };
    for (const Case& c : cases) {
        BotStore::Bag b;
        b.count = c.count;
        b.food_points = c.food_points;
        b.food_keep = c.food_keep;
        b.arming = c.arming;
        EXPECT_EQ(BotStore::should_store(c.item, c.mode, b), c.store) << c.item << " " << c.mode << " " << c.count;
    }
    EXPECT_EQ(BotStore::food_keep("farmer"), 6);
    EXPECT_EQ(BotStore::food_keep("builder"), 10);
}

TEST(BotThreat, a_sleeping_bot_gets_up_for_the_first_reason_that_applies) {
    struct Case {
        bool day;
        double fullness;
        bool creature, rad;
        double talker;
        const char* why;
        bool guard = false;    // a wreck's guard robot comes for the sleeper
        bool landing = false;  // a shuttle seen falling lands by the bed
    };
    const Case cases[] = {
        {false, 20.0, false, false, -1.0, ""},
        {true, 2.0, true, true, 1.0, "утро - встаю"},
        {false, 3.9, true, true, 1.0, "проголодался - встаю поесть"},
        {false, 4.0, false, false, -1.0, ""},
        {false, 10.0, true, true, 1.0, "рядом зомби - встаю"},
        {false, 10.0, false, true, 1.0, "радиация - встаю"},
        {false, 10.0, false, false, 7.0, "со мной заговорили - встаю"},
        {false, 10.0, false, false, 9.0, ""},
        {false, 10.0, true, true, 1.0, "рядом зомби - встаю", true},
        {false, 10.0, false, true, 1.0, "ко мне идёт охрана челнока - встаю", true},
        {false, 10.0, false, true, 1.0, "сюда падает челнок - встаю", false, true},
        {false, 10.0, false, true, 1.0, "сюда падает челнок - встаю", true, true},
    };
    for (const Case& c : cases) {
        BotThreat::Waking w;
        w.day = c.day;
        w.fullness = c.fullness;
        w.creature_near = c.creature;
        w.radiation = c.rad;
        w.talker_dist = c.talker;
        w.guard_coming = c.guard;
        w.landing = c.landing;
        EXPECT_EQ(BotThreat::wake_reason(w), c.why) << c.fullness << " " << c.talker;
    }
}
