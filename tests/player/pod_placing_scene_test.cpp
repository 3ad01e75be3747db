// A pod placed by the hero in the game scene: it starts empty. Only the
// starter site's pod brings rations of its own.
#include <gtest/gtest.h>

#include "../structures/first_steps.h"
#include "hero_scene.h"
#include "items/contents.h"
#include "world/item_ids.h"
#include "props/bio_pod.h"

TEST(PodPlacingScene, a_pod_the_hero_sets_down_holds_no_food) {
    HeroScene s;
    const BlockCell c = s.spawn_cell();
    s.flatten(c, 64);
    s.stand(c, 64);
    Player& hero = *s.player;
    hero.inv.give(ItemIds::POD, 1);
    hero.inv.refresh_hotbar();
    first_steps::select_item(hero, ItemIds::POD);
    hero.look().set_pitch(-1.0);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    s.frame();
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
    s.frames(2);
    std::vector<Pod*> pods;
    for (engine::Node* n : s.world->children())
        if (auto* p = dynamic_cast<Pod*>(n); p && !p->is_queued_for_deletion()) pods.push_back(p);
    ASSERT_EQ(pods.size(), 1u);
    EXPECT_EQ(Contents::count(hero.inv.inventory, ItemIds::POD), 0);
    EXPECT_TRUE(pods[0]->bio.empty());
    EXPECT_EQ(pods[0]->prints_left(), 0);
}
