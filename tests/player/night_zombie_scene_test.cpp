// A night zombie in the hero's own scene: it climbs out of the ground by the
// hero at night, walks to it on the World's collision, strikes and is named
// as the cause, and when the sky's clock brings the dawn it sinks and is gone
// with its figure.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/animation_player.h"

#include <algorithm>
#include <cmath>

#include "creatures/creatures_part.h"
#include "creatures/zombie.h"
#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "hero_scene.h"
#include "sky/sky.h"
#include "sky/sky_part.h"

namespace {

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

void look_at_point(Player& p, const glm::dvec3& at) {
    const glm::dvec3 up = p.up_vector();
    const glm::dvec3 d = glm::normalize(at - p.camera_position());
    p.look().set_forward(glm::normalize(d - up * glm::dot(d, up)));
    p.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
    p.update_target();
}

size_t figures_under(engine::Node& n, const char* name) {
    size_t k = 0;
    for (engine::Node* c : n.children()) k += c->name() == name;
    return k;
}

}  // namespace

TEST(NightZombieScene, at_night_a_zombie_strikes_the_hero_and_at_dawn_it_sinks_away) {
    constexpr int TOP = 66;
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    s.flatten(c, TOP, 7);
    s.stand(c, TOP);
    Player& hero = *s.player;
    hero.life().sleep.set_want_wake(false);
    Sky* sky = s.world->part<SkyPart>() ? s.world->part<SkyPart>()->sky() : nullptr;
    ASSERT_NE(sky, nullptr);
    CreaturesPart* part = s.world->part<CreaturesPart>();
    ASSERT_NE(part, nullptr);
    sky->time_of_day = time_with_sun(*sky, s.up(), false);
    sky->advance(0.0);
    s.frames(2);

    // At render distance 1 the spawner's ring lies beyond the loaded ground,
    // so the zombie is put at the ring the test can reach: 5 cells off.
    const glm::dvec3 at = Geom::direction(c.face, c.i + 5.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.0 + 0.4);
    Zombie* z = part->zombies().make_zombie(at);
    ASSERT_NE(z, nullptr);
    hero.life().survival.vitals.health = 60.0;
    double struck_at = -1.0;
    std::set<std::string> clips;  // what the zombie's model played meanwhile
    for (int n = 0; n < 60 * 8 && struck_at < 0.0; ++n) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
        if (hero.life().survival.vitals.health < 60.0) struck_at = n / 60.0;
        if (engine::Node* step = s.world->find_child("AnimalStep"))
            if (engine::Node* m = step->find_child("ZombieModel"))
                if (auto* anim = dynamic_cast<engine::AnimationPlayer*>(m->find_child("AnimationPlayer")))
                    clips.insert(anim->current());
    }
    ASSERT_GE(struck_at, 0.0) << "the zombie never reached the hero";
    EXPECT_GT(struck_at, 1.0);  // a rise and a walk of some 3.5 m first
    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 60.0 - Zombie::ATTACK_DAMAGE);
    EXPECT_EQ(hero.life().survival.stats.cause(), "Зомби");
    EXPECT_LT(glm::length(z->position() - hero.position_d()), 2.6);
    s.frames(2);
    if (engine::Node* m = s.world->find_child("AnimalStep")->find_child("ZombieModel"))
        if (auto* anim = dynamic_cast<engine::AnimationPlayer*>(m->find_child("AnimationPlayer"))) clips.insert(anim->current());
    EXPECT_TRUE(clips.count("Walk")) << "it walked up";
    EXPECT_TRUE(clips.count("Attack") || clips.count("Attack2")) << "and struck";

    // The dawn by the sky's clock: it sinks, and the figure goes with it.
    sky->time_of_day = time_with_sun(*sky, s.up(), true);
    sky->advance(0.0);
    s.frame();
    EXPECT_TRUE(z->sinking());
    EXPECT_TRUE(part->zombies().walkers().empty());
    s.frames(150);
    EXPECT_TRUE(part->zombies().zombies().empty());
    engine::Node* step = s.world->find_child("AnimalStep");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(figures_under(*step, "ZombieModel"), 0u);  // its figure went with it
    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 60.0 - Zombie::ATTACK_DAMAGE);
}

TEST(NightZombieScene, at_night_a_comet_crosses_the_sky_and_is_gone_by_day) {
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    Sky* sky = s.world->part<SkyPart>() ? s.world->part<SkyPart>()->sky() : nullptr;
    ASSERT_NE(sky, nullptr);
    CreaturesPart* part = s.world->part<CreaturesPart>();
    const double night = time_with_sun(*sky, s.up(), false);
    engine::Node* holder = s.world->find_child("AnimalStep");
    ASSERT_NE(holder, nullptr);
    // The sky's clock moves on in the frames; it is held at deep night.
    int n = 0;
    for (; n < 60 * 100 && !part->comets().comet(); ++n) {
        sky->time_of_day = night;
        s.frame();
    }
    ASSERT_TRUE(part->comets().comet()) << "no comet in 100 s of night";
    EXPECT_NEAR(n / 60.0, CometSky::FIRST, 0.5);
    s.frame();
    ASSERT_NE(holder->find_child("Comet"), nullptr);
    const glm::dvec3 head(static_cast<engine::Node3D*>(holder->find_child("Comet"))->position);
    EXPECT_GT(glm::dot(head - s.player->position_d(), s.up()), 800.0);
    sky->time_of_day = time_with_sun(*sky, s.up(), true);
    s.frames(2);
    EXPECT_FALSE(part->comets().comet());
    EXPECT_EQ(holder->find_child("Comet"), nullptr);
}

TEST(NightZombieScene, the_bed_refuses_sleep_with_a_zombie_within_18_m) {
    constexpr int TOP = 66;
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    s.flatten(c, TOP, 7);
    s.stand(c, TOP);
    Player& hero = *s.player;
    hero.life().sleep.set_want_wake(false);
    Sky* sky = s.world->part<SkyPart>()->sky();
    CreaturesPart* part = s.world->part<CreaturesPart>();
    hero.inv.inventory[ItemIds::BED] = 1;
    hero.inv.refresh_hotbar();
    hero.inv.hotbar_pinned[0] = ItemIds::BED;
    hero.inv.refresh_hotbar();
    for (int k = 0; k < int(hero.inv.hotbar.size()); ++k)
        if (hero.inv.hotbar[size_t(k)] == ItemIds::BED) hero.inv.select(k);
    look_at_point(hero, Geom::block_center(c.face, c.i + 2, c.j, TOP) + s.up() * 0.45);
    hero.hands()->use();
    PlacedProp* bed = nullptr;
    for (engine::Node* n : s.world->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::BED) bed = p;
    ASSERT_NE(bed, nullptr);
    ASSERT_TRUE(s.run_until_idle());
    sky->time_of_day = time_with_sun(*sky, s.up(), false);
    sky->advance(0.0);
    // A zombie 6 cells off, held where it stands for the test by its rise.
    part->zombies().make_zombie(Geom::direction(c.face, c.i + 6.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.4));
    const glm::dvec3 bed_at = bed->position;
    look_at_point(hero, bed_at + glm::normalize(bed_at) * 0.3);
    ASSERT_TRUE(hero.controls().use_aimed_prop());
    EXPECT_EQ(s.hud->notice(), "Рядом кто-то есть. Спать нельзя");
    EXPECT_FALSE(hero.life().sleep.in_bed());
}

TEST(NightZombieScene, a_guard_robot_struck_in_the_world_throws_sparks_there) {
    constexpr int TOP = 66;
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    s.flatten(c, TOP, 7);
    s.stand(c, TOP);
    s.player->life().sleep.set_want_wake(false);
    CreaturesPart* part = s.world->part<CreaturesPart>();
    ASSERT_NE(part, nullptr);
    const glm::dvec3 at = Geom::direction(c.face, c.i + 5.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.0 + 0.4);
    Robot* r = part->zombies().make_robot(at, at, 4, false);
    ASSERT_NE(r, nullptr);
    s.frames(2);
    const size_t before = figures_under(*s.world, "Sparks");
    r->take_damage(1.0, s.player->position_d());
    EXPECT_EQ(figures_under(*s.world, "Sparks"), before + 1);
    // The burst is gone after its life.
    s.frames(90);
    EXPECT_EQ(figures_under(*s.world, "Sparks"), before);
}
