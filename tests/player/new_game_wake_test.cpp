// A new game through the real hero: the crash site's pod appears east of the
// spawn, the hero lies in it until the ground is there and 3.5 s more, then
// rises over 2.6 s.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "engine/render/camera_3d.h"
#include "props/bio_pod.h"
#include "player/hero_hands.h"
#include "player/pod_access.h"

TEST(NewGameWake, the_hero_wakes_in_the_crash_site_pod) {
    HeroScene s(1, true, [](HeroScene& h) { h.world->wreck_placed = false; });
    Player& hero = *s.player;
    ASSERT_TRUE(hero.life().sleep.want_wake());
    Pod* pod = nullptr;
    for (int k = 0; k < 20000 && !(pod = PodAccess::find_pod_anywhere(s.world)); ++k) s.frame();
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->prints_left(), 1);
    EXPECT_TRUE(pod->lid_open());
    s.frame();
    EXPECT_TRUE(hero.life().sleep.sleep_hold());
    EXPECT_LT(glm::distance(hero.position_d(), pod->position_d()), 0.6);
    // Lying: nothing moves, even with a key held; autosave stays off.
    s.key(engine::Key::W, true);
    const glm::dvec3 lying = hero.position_d();
    for (int k = 0; k < 30 && hero.life().sleep.sleep_hold(); ++k) {
        s.frame();
        EXPECT_LT(glm::distance(hero.position_d(), lying), 1e-6);
    }
    s.key(engine::Key::W, false);
    if (hero.life().sleep.want_wake()) {
        hero.controls().autosave();
        EXPECT_EQ(s.save.writes, 0);
    }
    // 3.5 s once the ground below is loaded, then the 2.6 s wake-up.
    int lay = 0;
    for (; lay < 60 * 60 && hero.life().sleep.want_wake(); ++lay) s.frame();
    EXPECT_FALSE(hero.life().sleep.want_wake());
    EXPECT_TRUE(hero.life().sleep.waking());
    for (int k = 0; k < 60 * 3; ++k) s.frame();
    EXPECT_FALSE(hero.life().sleep.waking());
    EXPECT_EQ(s.hud->notice(), "Система жизнеобеспечения: пробуждение завершено");
    EXPECT_NEAR(double(hero.camera->position.y), 0.72, 1e-6);
}

TEST(NewGameWake, the_hero_wakes_facing_away_from_the_pod_and_a_held_button_leaves_it_alone) {
    HeroScene s(1, true, [](HeroScene& h) { h.world->wreck_placed = false; });
    Player& hero = *s.player;
    Pod* pod = nullptr;
    for (int k = 0; k < 20000 && !(pod = PodAccess::find_pod_anywhere(s.world)); ++k) s.frame();
    ASSERT_NE(pod, nullptr);
    for (int k = 0; k < 60 * 60 && (hero.life().sleep.want_wake() || hero.life().sleep.waking()); ++k) s.frame();
    ASSERT_FALSE(hero.life().sleep.waking());
    // The view runs level over open ground: the pod is behind the hero.
    const glm::dvec3 up = hero.up_vector();
    const glm::dvec3 to_pod = pod->position_d() - hero.position_d();
    const glm::dvec3 flat = to_pod - up * glm::dot(to_pod, up);
    if (glm::length(flat) > 0.05) {
        EXPECT_LT(glm::dot(glm::normalize(flat), hero.look().forward()), 0.0);
    }
    EXPECT_EQ(hero.hands()->reach().pod_in_reach(), nullptr);
    // The first thing a new player does: hold the left button for a while.
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    s.frames(60 * 4);
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    s.frame();
    EXPECT_EQ(pod->hits(), 0);
    EXPECT_FALSE(pod->is_queued_for_deletion());
}
