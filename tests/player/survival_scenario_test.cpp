// The whole way through death on the real hero: starving on a fixed clock,
// the grave with the bag, a new body printed in the pod nearby, the walk
// back to the grave and everything taken from it.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "items/corpse.h"
#include "props/bio_pod.h"
#include "player/pod_access.h"

namespace {

Corpse* find_grave(World& w) {
    for (engine::Node* n : w.children())
        if (auto* c = dynamic_cast<Corpse*>(n); c && !c->is_queued_for_deletion()) return c;
    return nullptr;
}

}  // namespace

TEST(SurvivalScenario, starve_print_in_the_pod_walk_back_and_take_everything) {
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    const int top = c.y - 3;
    s.flatten(c, top, 9);
    s.stand(c, top);
    Player& hero = *s.player;
    HeroLife& life = hero.life();
    life.sleep.set_want_wake(false);

    // A fresh pod 5 columns away, standing on the ground.
    BlockCell pc = c;
    pc.i += 5;
    auto pod_node = std::make_unique<Pod>();
    pod_node->position = glm::vec3(Geom::direction(pc.face, pc.i + 0.5, pc.j + 0.5) * (Geom::layer_radius(top) + 1.0));
    Pod* pod = static_cast<Pod*>(s.world->add_child(std::move(pod_node)));
    pod->align_to_surface();
    ASSERT_EQ(pod->prints_left(), 1);

    const Inventory kit = hero.inv.inventory;
    ASSERT_FALSE(kit.empty());
    const glm::dvec3 died_at = hero.position_d();

    // Starving: satiety 0 and 3 health left, 0.25 a second.
    life.survival.vitals.hunger = 0.0;
    life.survival.vitals.health = 3.0;
    int frames = 0;
    while (life.survival.stats.count_of("deaths", "Голод") == 0 && frames < 60 * 20) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
        ++frames;
    }
    EXPECT_EQ(life.survival.stats.count_of("deaths", "Голод"), 1);
    EXPECT_NEAR(frames / 60.0, 12.0, 0.5);
    EXPECT_EQ(life.survival.stats.last_death_cause, "Голод");

    // The grave holds the whole bag; the body was printed in the pod.
    Corpse* grave = find_grave(*s.world);
    ASSERT_NE(grave, nullptr);
    EXPECT_EQ(grave->loot, kit);
    EXPECT_EQ(grave->cause, "Голод");
    EXPECT_LT(glm::distance(grave->position_d(), died_at), 2.0);
    EXPECT_TRUE(hero.inv.inventory.empty());
    EXPECT_TRUE(pod->bio.empty());
    EXPECT_LT(glm::distance(hero.position_d(), pod->position_d()), 1.0);
    EXPECT_DOUBLE_EQ(hero.health(), 20.0);
    EXPECT_GE(hero.hunger(), 10.0);
    EXPECT_TRUE(life.sleep.waking());
    EXPECT_EQ(s.hud->notice(),
              "ЭТО ПОСЛЕДНЕЕ ТЕЛО! Положите еду в капсулу - иначе следующая смерть станет концом игры");

    // The wake-up, then the walk back along the ground.
    for (int k = 0; k < 200; ++k) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
    }
    EXPECT_FALSE(life.sleep.waking());
    // First a step aside, out of the pod's shadow, then straight to the grave.
    s.key(engine::Key::W, true);
    hero.look().set_forward(glm::dvec3(pod->basis[2]));
    if (glm::dot(hero.look().forward(), grave->position_d() - hero.position_d()) < 0.0) hero.look().set_forward(-hero.look().forward());
    for (int k = 0; k < 60; ++k) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
    }
    double left = 1e9;
    for (int k = 0; k < 60 * 15 && left > 1.4; ++k) {
        const glm::dvec3 to = grave->position_d() - hero.position_d();
        const glm::dvec3 u = hero.up_vector();
        hero.look().set_forward(glm::normalize(to - u * glm::dot(to, u)));
        s.now_ms += 1000.0 / 60.0;
        s.frame();
        const glm::dvec3 d = grave->position_d() - hero.position_d();
        left = glm::length(d - u * glm::dot(d, u));
    }
    s.key(engine::Key::W, false);
    s.frame();
    EXPECT_LE(left, 1.4);
    EXPECT_TRUE(grave->label_shown());

    // Looking at the grave and using it opens the panel; "Забрать всё" takes everything.
    const glm::dvec3 eye = hero.camera_position();
    const glm::dvec3 at = grave->position_d() + glm::dvec3(grave->basis[1]) * 0.36;
    hero.look().set_pitch(0.0);
    const glm::dvec3 look = glm::normalize(at - eye);
    hero.look().set_aim_dir(look);
    ASSERT_TRUE(hero.controls().use_aimed_prop());
    hero.look().set_aim_dir(glm::dvec3(0.0));
    ASSERT_TRUE(s.hud->pod_open);
    EXPECT_EQ(s.hud->pod, grave);
    grave->grave_take_all(&life);
    EXPECT_EQ(hero.inv.inventory, kit);
    EXPECT_FALSE(s.hud->pod_open);
    for (int k = 0; k < 160; ++k) s.frame();
    EXPECT_EQ(find_grave(*s.world), nullptr);
}
