// The bed through the real hero offline: placed from the bag, refused by
// day, then the short night under the veil with the clock set to the
// morning, the rest and the save, and the wake-up beside the bed.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "items/contents.h"
#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "sky/sky.h"
#include "sky/sky_part.h"

namespace {

void look_at_point(Player& p, const glm::dvec3& at) {
    const glm::dvec3 up = p.up_vector();
    const glm::dvec3 d = glm::normalize(at - p.camera_position());
    p.look().set_forward(glm::normalize(d - up * glm::dot(d, up)));
    p.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
    p.update_target();
}

void hold(Player& p, ItemId item) {
    p.inv.refresh_hotbar();
    p.inv.hotbar_pinned[0] = item;
    p.inv.refresh_hotbar();
    for (int k = 0; k < int(p.inv.hotbar.size()); ++k)
        if (p.inv.hotbar[size_t(k)] == item) p.inv.select(k);
}

// The time of day at which the sun stands highest (day) or lowest (night) at up.
double time_with_sun(Sky& sky, const glm::dvec3& up, bool high) {
    double best_t = 0.0, best_h = high ? -2.0 : 2.0;
    for (int k = 0; k < 100; ++k) {
        sky.time_of_day = k / 100.0;
        sky.advance(0.0);
        const double h = sky.sun_height(up);
        if (high ? h > best_h : h < best_h) best_h = h, best_t = sky.time_of_day;
    }
    return best_t;
}

}  // namespace

TEST(HeroBed, offline_the_bed_refuses_the_day_and_sleeps_the_night_under_the_veil) {
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    const int top = c.y - 3;
    s.flatten(c, top, 7);
    s.stand(c, top);
    Player& hero = *s.player;
    HeroLife& life = hero.life();
    life.sleep.set_want_wake(false);
    ASSERT_NE(hero.hands(), nullptr);
    Sky* sky = s.world->part<SkyPart>() ? s.world->part<SkyPart>()->sky() : nullptr;
    ASSERT_NE(sky, nullptr);

    // The bed goes on the floor two cells ahead.
    hero.inv.inventory[ItemIds::BED] = 1;
    hold(hero, ItemIds::BED);
    look_at_point(hero, Geom::block_center(c.face, c.i + 2, c.j, top) + s.up() * 0.45);
    hero.hands()->use();
    PlacedProp* bed = nullptr;
    for (engine::Node* n : s.world->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::BED) bed = p;
    ASSERT_NE(bed, nullptr) << s.hud->notice();
    ASSERT_TRUE(s.run_until_idle());
    const glm::dvec3 bed_at = bed->position;
    const glm::dvec3 bed_up = glm::normalize(bed_at);
    auto use_bed = [&] {
        look_at_point(hero, bed_at + bed_up * 0.3);
        return hero.controls().use_aimed_prop();
    };

    // By day the bed only says when it may be slept in.
    sky->time_of_day = time_with_sun(*sky, s.up(), true);
    sky->advance(0.0);
    ASSERT_TRUE(use_bed());
    EXPECT_EQ(s.hud->notice(), "Спать можно только вечером или ночью");
    EXPECT_FALSE(life.sleep.in_bed());
    EXPECT_FALSE(s.hud->sleep_veil().shown());

    // At night: lying on the bed under the veil, the clock at the morning,
    // the night's hunger and rest taken, the world saved.
    sky->time_of_day = time_with_sun(*sky, s.up(), false);
    sky->advance(0.0);
    const int64_t day = sky->day;
    life.survival.vitals.hunger = 10.0;
    life.survival.vitals.health = 12.0;
    const int writes = s.save.writes;
    ASSERT_TRUE(use_bed());
    EXPECT_TRUE(life.sleep.sleep_hold());
    EXPECT_FALSE(life.sleep.net_sleeping);
    EXPECT_NEAR(glm::dot(hero.position_d() - bed_at, bed_up), 0.55, 0.01);
    EXPECT_NEAR(sky->time_of_day, 0.06, 1e-9);
    EXPECT_EQ(sky->day, day);
    EXPECT_NEAR(hero.hunger(), 8.0, 1e-9);
    EXPECT_NEAR(hero.health(), 16.0, 1e-9);
    EXPECT_EQ(s.save.writes, writes + 1);
    EXPECT_TRUE(s.hud->sleep_veil().shown());
    EXPECT_EQ(s.hud->sleep_veil().text(), "Z");
    EXPECT_FALSE(s.hud->wake_button_shown());  // the button is the online sleep's

    // The body lies still; the veil's row of z grows.
    const glm::dvec3 lying = hero.position_d();
    s.frames(int(2.0 * 60));
    EXPECT_TRUE(life.sleep.sleep_hold());
    EXPECT_LT(glm::distance(hero.position_d(), lying), 1e-6);
    EXPECT_EQ(s.hud->sleep_veil().text(), "Z  z  z");

    // After 3 s: awake beside the bed, the veil gone, the morning told.
    s.frames(int(1.1 * 60));
    EXPECT_FALSE(life.sleep.sleep_hold());
    EXPECT_TRUE(life.sleep.waking());
    EXPECT_FALSE(s.hud->sleep_veil().shown());
    EXPECT_EQ(s.hud->notice(), "Вы проспали до утра");
    // Put 0.9 m above the bed's origin, the body rises out of the mattress
    // onto it or beside it.
    const glm::dvec3 off = hero.position_d() - bed_at;
    EXPECT_GE(glm::dot(off, bed_up), 0.85);
    EXPECT_LE(glm::dot(off, bed_up), 1.6);
    EXPECT_LT(glm::length(off - bed_up * glm::dot(off, bed_up)), 1.2);

    // The wake-up raises the hero over 2.6 s.
    s.frames(int(2.7 * 60));
    EXPECT_FALSE(life.sleep.waking());
    EXPECT_EQ(s.hud->notice(), "Система жизнеобеспечения: пробуждение завершено");
}
