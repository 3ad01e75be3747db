/*
 * Plays meals through the eating rules and checks what they do to hunger, health, toxin, the bag
 * and the notices. A meal starts with eat_item or try_eat and ends either by update ticks, over
 * two seconds, or by a direct finish_eating, which skips the chewing where only the outcome
 * matters. The fixture's host supplies the chance rolls and records notices, crumb bursts and
 * deaths, while run moves the hero's condition on after the meal.
 */
#include "player/eating.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "survival_fixture.h"

TEST(Eating, chews_four_times_and_feeds_at_two_seconds) {
    SurvivalFixture f;
    f.inv.give(Items::APPLE, 1);
    f.v.hunger = 10.0;
    f.s.eating.eat_item(Items::APPLE);
    EXPECT_EQ(f.host.last(), "Ест: " + std::string(Items::name_of(Items::APPLE)));
    std::vector<double> chews_at;
    double t = 0.0, ended = -1.0;
    // The loop gives up after 250 ticks, 2.5 s, so a meal that never ends fails on `ended`, still
    // -1, instead of hanging.
    for (int k = 0; k < 250 && f.s.eating.eating(); ++k) {
        const int before = f.host.crumb_bursts;
        f.s.eating.update(0.01);
        // t is the time before this tick, so a burst on the very first update counts as 0.0.
        if (f.host.crumb_bursts > before) chews_at.push_back(t);
        t += 0.01;
        if (!f.s.eating.eating()) ended = t;
    }
    const double want[] = {0.0, 0.55, 1.1, 1.65};
    ASSERT_EQ(chews_at.size(), 4u);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(chews_at[k], want[k], 0.011);
    EXPECT_NEAR(ended, 2.0, 0.011);
    EXPECT_DOUBLE_EQ(f.v.hunger, 10.0 + Items::food_value(Items::APPLE));
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::APPLE), 0);
    EXPECT_DOUBLE_EQ(f.s.stats.stat("eaten"), 1.0);
    EXPECT_EQ(f.host.last(), "Съедено: " + std::string(Items::name_of(Items::APPLE)));
}

TEST(Eating, raw_chicken_vomited_at_eighteen_leaves_13_6_and_poisoning) {
    SurvivalFixture f;
    f.inv.give(Items::RAW_CHICKEN, 1);
    f.v.hunger = 18.0;
    f.host.rolls = {0.2};  // below 0.35
    f.s.eating.eat_item(Items::RAW_CHICKEN);
    f.s.eating.finish_eating();
    // Kept down, the same meal is worth 5.4 (10 to 15.4 in the next test); here hunger ends 4.4
    // lower than it began.
    EXPECT_NEAR(f.v.hunger, 13.6, 1e-9);
    EXPECT_DOUBLE_EQ(f.v.poison_left, 30.0);
    EXPECT_EQ(f.host.last(), "Вас вырвало (" + engine::Utf8::lower(Items::name_of(Items::RAW_CHICKEN)) +
                                 "). Сырое лучше жарить или варить");
    // No healing for the 30 s, 0.3 a second down to 2.
    f.v.health = 10.0;
    // 10 s at 0.3 a second takes 3 from 10, still above the floor of 2.
    f.run(10.0, 0.5);
    EXPECT_NEAR(f.v.health, 7.0, 1e-9);
}

TEST(Eating, a_lucky_roll_keeps_the_meal) {
    SurvivalFixture f;
    f.inv.give(Items::RAW_CHICKEN, 1);
    f.v.hunger = 10.0;
    // Exactly on the threshold: the meal is lost only for a roll strictly below 0.35.
    f.host.rolls = {0.35};
    f.s.eating.eat_item(Items::RAW_CHICKEN);
    f.s.eating.finish_eating();
    EXPECT_NEAR(f.v.hunger, 15.4, 1e-9);
    EXPECT_DOUBLE_EQ(f.v.poison_left, 0.0);
}

TEST(Eating, mushroom_toxins) {
    SurvivalFixture f;
    f.inv.give(Items::MUSH_MUHOMOR, 1);
    f.s.eating.eat_item(Items::MUSH_MUHOMOR);
    f.s.eating.finish_eating();
    EXPECT_DOUBLE_EQ(f.v.toxin_in, 55.0);
    EXPECT_EQ(f.host.last(), std::string(Items::name_of(Items::MUSH_MUHOMOR)) + " - ядовитый гриб!");
    // Cleared so that an empty list proves no nausea notice came early; 9.9 s and then 0.2 s more
    // bracket the 10 s mark.
    f.host.notices.clear();
    f.run(9.9, 0.1);
    EXPECT_TRUE(f.host.notices.empty());
    f.run(0.2, 0.1);
    EXPECT_EQ(f.host.last(), "Вас мутит: грибной яд. Активированный уголь поможет");  // nausea at 10 s

    SurvivalFixture g;
    g.inv.give(Items::MUSH_POGANKA, 1);
    g.s.eating.eat_item(Items::MUSH_POGANKA);
    g.s.eating.finish_eating();
    g.run(24.9, 0.1);
    EXPECT_EQ(g.host.deaths, 0);
    g.run(0.2, 0.1);
    EXPECT_EQ(g.host.deaths, 1);  // 100 absorbed at 25 s
    EXPECT_EQ(g.s.stats.cause(), "Отравление грибами");
}

TEST(Eating, charcoal_binds_toxin) {
    struct Case {
        double in, absorbed, want_in, want_absorbed;
        const char* notice;
    };
    // First row: all 30 not yet absorbed goes, and 45 of the 50 absorbed. Third row: nothing is
    // waiting, and 60 of the 70 goes.
    const Case cases[] = {{30.0, 50.0, 0.0, 5.0, "Уголь связал яд"},
                          {0.0, 0.0, 0.0, 0.0, "Уголь: отравления нет"},
                          {0.0, 70.0, 0.0, 10.0, "Уголь связал яд"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " + " << c.absorbed);
        SurvivalFixture f;
        f.inv.give(Items::ACTIVE_CHARCOAL, 1);
        f.v.toxin_in = c.in;
        f.v.toxin = c.absorbed;
        f.v.hunger = 10.0;
        f.s.eating.eat_item(Items::ACTIVE_CHARCOAL);
        f.s.eating.finish_eating();
        EXPECT_DOUBLE_EQ(f.v.toxin_in, c.want_in);
        EXPECT_DOUBLE_EQ(f.v.toxin, c.want_absorbed);
        // Charcoal is eaten even with no poison to bind, so each row gains the same 0.5.
        EXPECT_DOUBLE_EQ(f.v.hunger, 10.5);
        EXPECT_EQ(f.host.last(), c.notice);
    }
}

TEST(Eating, soups_and_combos_keep_the_hero_full) {
    SurvivalFixture f;
    f.inv.give(Items::MUSHROOM_SOUP, 1);
    f.s.eating.eat_item(Items::MUSHROOM_SOUP);
    f.s.eating.finish_eating();
    EXPECT_DOUBLE_EQ(f.v.well_fed, 375.0);
    EXPECT_EQ(f.host.last(), "Грибной суп! Сытость держится около 5 часов");
    f.inv.give(Items::CHICKEN_SOUP, 1);
    f.v.health = 10.0;
    // Chicken soup promises about 4 hours, less than the 5 already held, so 375 is neither
    // replaced nor added to.
    f.s.eating.eat_item(Items::CHICKEN_SOUP);
    f.s.eating.finish_eating();
    EXPECT_DOUBLE_EQ(f.v.health, 16.0);
    EXPECT_DOUBLE_EQ(f.v.well_fed, 375.0);  // at least, never shortened
    EXPECT_EQ(f.host.last(), "Куриный суп! Силы возвращаются, сытость держится около 4 часов");
    f.inv.give(Items::CHICKEN_APPLE, 1);
    f.s.eating.eat_item(Items::CHICKEN_APPLE);
    f.s.eating.finish_eating();
    EXPECT_EQ(f.host.last(), "Сытно! Голод не побеспокоит около 4 часов");
}

TEST(Eating, try_eat_order_and_refusals) {
    SurvivalFixture f;
    f.inv.give(Items::STICK, 1);  // in hand, so the soup is not
    f.inv.give(Items::FISH_SOUP, 1);
    f.inv.select(0);
    // try_eat does not take a soup out of the bag by itself: with the stick selected, the carried
    // fish soup counts as nothing to eat.
    f.s.eating.try_eat();
    EXPECT_EQ(f.host.last(), "Нечего есть");
    f.inv.give(Items::RAW_BEEF, 1);
    f.inv.give(Items::APPLE, 1);
    // The apple wins although the raw beef was put in the bag first.
    f.s.eating.try_eat();
    EXPECT_EQ(f.s.eating.eating_item(), Items::APPLE);
    // A second request, a non-food and an item not carried are ignored.
    f.s.eating.eat_item(Items::RAW_BEEF);
    EXPECT_EQ(f.s.eating.eating_item(), Items::APPLE);
    SurvivalFixture g;
    g.inv.give(Items::STICK, 1);
    g.s.eating.eat_item(Items::STICK);
    g.s.eating.eat_item(Items::APPLE);
    EXPECT_FALSE(g.s.eating.eating());
}

TEST(Eating, dropping_the_food_mid_meal_ends_it_without_effect) {
    SurvivalFixture f;
    f.inv.give(Items::APPLE, 1);
    f.v.hunger = 10.0;
    f.s.eating.eat_item(Items::APPLE);
    f.s.eating.update(0.5);
    f.inv.consume(Items::APPLE);
    f.s.eating.update(0.5);
    // The updates add up to 2.5 s, past the 2 s a meal takes, so unchanged hunger means the meal
    // was dropped, not merely unfinished.
    f.s.eating.update(1.5);
    EXPECT_FALSE(f.s.eating.eating());
    EXPECT_DOUBLE_EQ(f.v.hunger, 10.0);
}
