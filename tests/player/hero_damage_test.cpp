/*
 * Harm to the hero is followed from the blow to its results: armour soaks its share, health drops,
 * and the cause of harm, the knockback, the hurt sound and the waking are set along the way.
 * Falls, thorns and spears have entries of their own, and the healing and repair items undo part
 * of the harm. SurvivalFixture supplies the vitals, the inventory and a host that records notices
 * and sounds. Time moves only when a test advances host.now or passes a step, so cool-downs are
 * exact.
 */
#include "player/hero_damage.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "survival_fixture.h"

// Each hit of 19 costs the armour 7.6 of its 120: 112.4 after one, 6 after fifteen. The sixteenth
// is still soaked in full although only 6 are left, and then the item is removed from the bag.
TEST(HeroDamageArmor, chitin_soaks_forty_percent_and_breaks_on_the_sixteenth_hit_of_19) {
    SurvivalFixture f;
    f.wear(Items::CHITIN_ARMOR);
    HeroDamage& d = f.s.damage;
    EXPECT_NEAR(d.armor_absorb(19.0), 11.4, 1e-9);
    EXPECT_NEAR(d.armor_left, 112.4, 1e-9);
    for (int k = 2; k <= 15; ++k) d.armor_absorb(19.0);
    EXPECT_NEAR(d.armor_left, 6.0, 1e-9);
    EXPECT_NEAR(d.armor_absorb(19.0), 11.4, 1e-9);
    EXPECT_TRUE(f.host.saw("Хитиновая броня разбита"));
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::CHITIN_ARMOR), 0);
    EXPECT_DOUBLE_EQ(d.armor_left, 0.0);
    EXPECT_DOUBLE_EQ(d.armor_absorb(19.0), 19.0);  // no armour left to wear
}

// Each row gets a fresh fixture, because a worn-down armour or lowered health would carry over.
// The fur coat takes off a fifth and chitin two fifths, but a blow of 20 passes chitin whole.
TEST(HeroDamageArmor, what_gets_through) {
    struct Case {
        const char* what;
        ItemId worn;
        double hit, through;
    };
    const Case cases[] = {
        {"nothing", -1, 10.0, 10.0},
        {"fur coat", Items::FUR_COAT, 10.0, 8.0},
        {"suit soaks no hits", Items::HAZMAT, 10.0, 10.0},
        {"chitin", Items::CHITIN_ARMOR, 10.0, 6.0},
        {"twenty ignores armour", Items::CHITIN_ARMOR, 20.0, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurvivalFixture f;
        if (c.worn != -1) f.wear(c.worn);
        f.v.health = 20.0;
        f.s.damage.take_damage(c.hit);
        EXPECT_NEAR(20.0 - f.v.health, c.through, 1e-9);
    }
    // armor_left is 0 until the first soaked hit fills it to 120, so 0 with chitin in the bag
    // means an unused piece. A blow that ignores armour must not start it.
    SurvivalFixture g;
    g.wear(Items::CHITIN_ARMOR);
    g.s.damage.take_damage(20.0);
    EXPECT_DOUBLE_EQ(g.s.damage.armor_left, 0.0);  // left as it was
}

TEST(HeroDamageTake, tutorial_keeps_ten_health) {
    SurvivalFixture f;
    f.host.tut = true;
    // 12 - 5 would be 7, so the floor of 10 cuts the loss to 2; the next blow takes nothing.
    f.v.health = 12.0;
    f.s.damage.take_damage(5.0);
    EXPECT_DOUBLE_EQ(f.v.health, 10.0);
    f.s.damage.take_damage(5.0);
    EXPECT_DOUBLE_EQ(f.v.health, 10.0);
}

// An ignored blow must leave no trace at all: no health lost, no hurt sound, no cause, no
// knockback. A NaN let through would make health NaN and break every later comparison with it.
TEST(HeroDamageTake, ignored_in_grace_menu_and_for_bad_amounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf, -3.0}) {
        SurvivalFixture f;
        f.s.damage.take_damage(bad, {1.0, 3000.0, 0.0});
        EXPECT_DOUBLE_EQ(f.v.health, 20.0) << bad;
        EXPECT_EQ(f.host.hurt_sounds, 0);
    }
    SurvivalFixture g;
    g.s.stats.set_grace_left(3.0);
    g.s.damage.take_damage(5.0, {1.0, 3000.0, 0.0});
    EXPECT_DOUBLE_EQ(g.v.health, 20.0);
    EXPECT_TRUE(g.s.stats.cause().empty());
    EXPECT_DOUBLE_EQ(g.s.damage.knock_left(), 0.0);
    SurvivalFixture h;
    h.host.pending = true;
    h.s.damage.take_damage(5.0);
    EXPECT_DOUBLE_EQ(h.v.health, 20.0);
}

// One NaN component spoils the whole source. The damage still counts, but nothing is derived from
// the position.
TEST(HeroDamageTake, a_nan_source_is_no_source) {
    SurvivalFixture f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    f.s.damage.take_damage(3.0, {nan, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(f.v.health, 17.0);
    EXPECT_DOUBLE_EQ(f.s.damage.knock_left(), 0.0);
    EXPECT_TRUE(f.s.stats.cause().empty());
}

TEST(HeroDamageTake, cause_guess_knockback_and_waking) {
    SurvivalFixture f;
    f.host.net_sleep = true;
    // An empty answer means the attacker is unknown, so the general cause is used.
    f.s.damage.cause_from = [](const glm::dvec3&) { return std::string(); };
    const glm::dvec3 from = f.host.pos + glm::dvec3(2.0, 0.0, 0.0);
    f.s.damage.take_damage(1.0, from);
    EXPECT_EQ(f.s.stats.cause(), "Нападение");
    EXPECT_EQ(f.host.woken, (std::vector<std::string>{"Вас разбудили!"}));
    EXPECT_EQ(f.host.hurt_sounds, 1);
    EXPECT_NEAR(f.s.damage.knock().x, -6.0, 1e-9);  // away from the source, along the ground
    EXPECT_NEAR(f.s.damage.knock().y, 0.0, 1e-9);
    // A second hit within the sound's cool-down stays silent; a caller's own cause stands.
    f.s.stats.note_cause("Турель", f.host.now);
    f.s.damage.cause_from = [](const glm::dvec3&) { return std::string("Волк"); };
    f.s.damage.take_damage(1.0, from);
    EXPECT_EQ(f.s.stats.cause(), "Турель");
    EXPECT_EQ(f.host.hurt_sounds, 1);
    f.host.now += 1.0;
    // The sound's cool-down does not follow host.now; it has to be run down separately.
    f.s.damage.cool_hurt(1.0);
    f.s.damage.take_damage(1.0, from);
    EXPECT_EQ(f.s.stats.cause(), "Волк");
    EXPECT_EQ(f.host.hurt_sounds, 2);
    // From straight above: pushed backwards.
    f.s.damage.take_damage(1.0, f.host.pos * 1.001);
    EXPECT_NEAR(f.s.damage.knock().z, 6.0, 1e-9);
}

TEST(HeroDamageTake, knockback_fades_over_its_time) {
    SurvivalFixture f;
    f.s.damage.take_damage(1.0, f.host.pos + glm::dvec3(0.0, 0.0, 3.0));
    // The push starts at 6, so half is left after 0.14 s. Later steps must end at exactly zero and
    // not turn into a pull.
    const glm::dvec3 first = f.s.damage.knock_step(0.14);
    EXPECT_NEAR(glm::length(first), 3.0, 1e-9);
    f.s.damage.knock_step(0.14);
    EXPECT_DOUBLE_EQ(glm::length(f.s.damage.knock_step(0.1)), 0.0);
}

TEST(HeroDamageThorns, prick_every_0_8_s_for_two_with_a_push_away) {
    SurvivalFixture f;
    f.host.thorns_here = true;
    f.host.thorn = f.host.pos + glm::dvec3(1.0, 0.0, 0.0);
    int pricks = 0;
    double last = f.v.health;
    // The first step pricks at once, since no cool-down is running yet. Three pricks of 2 bring 20
    // down to 14.
    for (int k = 0; k < 100; ++k) {  // 2 s in 0.02 s steps
        f.s.damage.check_thorns(0.02, f.host.hero_up());
        if (f.v.health < last) ++pricks;
        last = f.v.health;
    }
    EXPECT_EQ(pricks, 3);  // at 0, 0.8 and 1.6 s
    EXPECT_DOUBLE_EQ(f.v.health, 14.0);
    EXPECT_EQ(f.s.stats.cause(), "Колючки");
    EXPECT_LT(f.s.damage.knock().x, 0.0);
}

TEST(HeroDamageFall, landing_speeds) {
    struct Case {
        double v;
        double grace;
        double damage;
        const char* notice;
        bool dust;
    };
    // Damage is 0.9 for each unit of speed above 14: 20 gives 5.4, and 15 gives 0.9, too little
    // for a notice. Dust depends on speed alone, so it rises at 10 without harm and also during
    // grace.
    const Case cases[] = {
        {-20.0, 0.0, 5.4, "Жёсткое приземление: -5", true},
        {-15.0, 0.0, 0.9, nullptr, true},
        {-10.0, 0.0, 0.0, nullptr, true},
        {-6.0, 0.0, 0.0, nullptr, false},
        {-20.0, 3.0, 0.0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " grace " << c.grace);
        SurvivalFixture f;
        f.s.stats.set_grace_left(c.grace);
        // The speed is remembered while airborne and used on the first call on the ground, where
        // the velocity passed in is already 0.
        f.s.damage.check_fall_damage(false, c.v);
        f.s.damage.check_fall_damage(true, 0.0);
        EXPECT_NEAR(20.0 - f.v.health, c.damage, 1e-9);
        if (c.notice) EXPECT_EQ(f.host.last(), c.notice);
        else EXPECT_TRUE(f.host.notices.empty());
        EXPECT_EQ(f.host.dust >= 0.0, c.dust);
        // The cause is noted even when grace then cancels the damage.
        EXPECT_EQ(f.s.stats.cause() == "Падение с высоты", c.v < -14.0);
        EXPECT_EQ(f.host.hurt_sounds, 0);
    }
}

// A use returns an empty string when it worked and the reason when it was refused. A refusal must
// not use the item up: two calls on two stimulators leave one.
TEST(HeroDamageItems, stimulator_regenerator_patch_and_horn) {
    SurvivalFixture f;
    f.inv.give(Items::STIM, 2);
    EXPECT_EQ(f.s.damage.use_stim(), "Здоровье и так полное");
    f.v.toxin_in = 10.0;
    f.v.toxin = 50.0;
    f.v.health = 15.0;
    EXPECT_EQ(f.s.damage.use_stim(), "");
    EXPECT_EQ(f.host.last(), "Стимулятор: +8 здоровья, яд ослаб");
    // 15 + 8 is capped at the full 20.
    EXPECT_DOUBLE_EQ(f.v.health, 20.0);
    EXPECT_DOUBLE_EQ(f.v.toxin_in, 0.0);
    EXPECT_DOUBLE_EQ(f.v.toxin, 30.0);
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::STIM), 1);

    f.inv.give(Items::REGENERATOR, 1);
    EXPECT_EQ(f.s.damage.use_regenerator(), "Здоровье и так полное");
    // Being slowed is reason enough to use the regenerator at full health, and the use clears it.
    f.s.damage.apply_slow(2.5);
    EXPECT_EQ(f.host.last(), "Смола налипла на ноги!");
    EXPECT_EQ(f.s.damage.use_regenerator(), "");
    EXPECT_DOUBLE_EQ(f.s.damage.slow_left(), 0.0);

    f.inv.give(Items::RESIN_PATCH, 2);
    EXPECT_EQ(f.s.damage.use_patch(), "Латать нечего: броня и костюм целы");
    f.inv.give(Items::CHITIN_ARMOR, 1);
    f.inv.give(Items::HAZMAT, 1);
    // Both need mending, and one patch mends one thing: the armour goes first, back to 120, and
    // the second patch adds 120 s to the suit.
    f.s.damage.armor_left = 50.0;
    f.inv.hazmat_left = 100.0;
    EXPECT_EQ(f.s.damage.use_patch(), "");
    EXPECT_DOUBLE_EQ(f.s.damage.armor_left, 120.0);
    EXPECT_DOUBLE_EQ(f.inv.hazmat_left, 100.0);  // only the armour
    EXPECT_EQ(f.s.damage.use_patch(), "");
    EXPECT_EQ(f.host.last(), "Костюм залатан (220 с)");
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::RESIN_PATCH), 0);

    f.host.warriors = 2;
    EXPECT_EQ(f.s.damage.use_horn(), "");
    EXPECT_EQ(f.host.last(), "Рог вождя гудит над дюнами: воины Кварры бегут!");
    // The horn is refused at 29 s and ready at 30 s after the last successful call; the refusal in
    // between does not restart the wait. Without warriors near it still sounds, with a shorter
    // notice.
    f.host.now += 29.0;
    EXPECT_EQ(f.s.damage.use_horn(), "Дыхания не хватает - рог ещё не готов");
    f.host.now += 1.0;
    f.host.warriors = 0;
    EXPECT_EQ(f.s.damage.use_horn(), "");
    EXPECT_EQ(f.host.last(), "Рог вождя гудит над дюнами");
}

TEST(HeroDamageItems, spear_shield_and_quiet_boots) {
    SurvivalFixture f;
    f.s.damage.spear_hit(10.0, {});
    EXPECT_DOUBLE_EQ(f.v.health, 10.0);
    EXPECT_EQ(f.s.stats.cause(), "Копьё Кварры");
    // The shield only has to be in the bag: it lets 3 of 10 through, so health goes from 10 to 7.
    f.inv.give(Items::KVARRA_SHIELD, 1);
    f.s.damage.spear_hit(10.0, {});
    EXPECT_DOUBLE_EQ(f.v.health, 7.0);
    EXPECT_FALSE(f.s.damage.is_quiet());
    f.inv.give(Items::QUIET_BOOTS, 1);
    EXPECT_TRUE(f.s.damage.is_quiet());
}
