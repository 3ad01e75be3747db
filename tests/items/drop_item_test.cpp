/*
 * Puts dropped items into a PickupScene, steps it frame by frame and watches what reaches the
 * hero's bag or the network. Offline, a touched drop moves as much as fits into the bag and keeps
 * the rest. Online it reports itself once, then asks the server for the stack and hides until the
 * answer comes. Other tests cover lifetime and blinking, repaired set-ups, and rebuilding a drop
 * from its saved row.
 */
#include "items/drop_item.h"

#include <cmath>

#include <gtest/gtest.h>

#include "world/item_ids.h"
#include "items/pickup_scene.h"

namespace {

// Makes a drop touching the hero, 0.8 m from its position towards the planet's centre. The world
// owns it, so the pointer is no longer valid once the drop has been taken.
DropItem* drop_on_hero(PickupScene& p, int item, int count) {
    auto* d = p.w.make_child<DropItem>();
    d->setup(item, count);
    d->set_place(p.hero->pos - glm::normalize(p.hero->pos) * 0.8);
    d->align_to_surface();
    return d;
}

}  // namespace

TEST(DropItem, a_bag_with_room_for_3_of_5_takes_3_and_2_keep_lying) {
    PickupScene p;
    p.hero->room = 3;
    DropItem* d = drop_on_hero(p, ItemIds::STICK, 5);
    p.frame();
    EXPECT_EQ(p.hero->bag[ItemIds::STICK], 3);
    EXPECT_EQ(d->count, 2);
    EXPECT_FALSE(d->picked());
    // A partial pick does not count as a grab; the counter rises later, when the last two go.
    EXPECT_EQ(p.hero->grabs, 0);
    // Full now: the notice at most once in 4 s while the hero stands there.
    p.hero->room = 0;
    for (int k = 0; k < 60 * 5; ++k) {
        p.ms += 1000.0 / 60.0;
        p.frame();
    }
    // 300 frames cover 5 s, which at one notice per 4 s gives two.
    ASSERT_EQ(p.hero->notices.size(), 2u);
    EXPECT_EQ(p.hero->notices[0], "Сумка полна: Палки не помещается");
    // Room again: the rest goes into the bag and the drop is gone.
    p.hero->room = 10;
    p.frame();
    EXPECT_EQ(p.hero->bag[ItemIds::STICK], 5);
    EXPECT_EQ(p.hero->grabs, 1);
    EXPECT_TRUE(p.all<DropItem>().empty());
}

TEST(DropItem, online_a_touch_asks_the_server_for_the_whole_stack) {
    PickupScene p(true);
    p.hero->room = 3;
    DropItem* d = drop_on_hero(p, ItemIds::STICK, 5);
    p.frame();
    const auto drops = p.net.named("ask_drop");
    ASSERT_EQ(drops.size(), 1u);  // told once, on its first frame
    EXPECT_EQ(drops[0]->args[1].as_int(), d->net_id);
    // The full count is reported although the hero has room for just 3.
    EXPECT_EQ(drops[0]->args[3].as_int(), 5);
    const auto takes = p.net.named("ask_drop_take");
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0]->args[1].as_int(), d->net_id);
    EXPECT_TRUE(d->picked());
    EXPECT_FALSE(d->visible);
    EXPECT_TRUE(p.hero->bag.empty());  // the server's answer gives it
    EXPECT_EQ(p.items.net_drops.count(d->net_id), 1u);
    // A second frame must not repeat either request while the answer is pending.
    p.frame();
    EXPECT_EQ(p.net.named("ask_drop").size(), 1u);
    EXPECT_EQ(p.net.named("ask_drop_take").size(), 1u);
}

TEST(DropItem, offline_or_from_the_server_it_never_reports_itself) {
    PickupScene p;
    drop_on_hero(p, ItemIds::STICK, 1);
    p.frame();
    // Going online after the first frame must not make an existing drop announce itself.
    p.net.online = p.net.client = true;  // the game goes online later
    p.frame();
    EXPECT_TRUE(p.net.asks.empty());
    PickupScene q(true);
    auto* copy = q.w.make_child<DropItem>();
    // Marks the drop as coming from the server before its first frame, the moment at which it
    // would otherwise report itself.
    copy->net_copy = true;
    copy->setup(ItemIds::STICK, 1);
    copy->set_place(PickupScene::ground(PickupScene::I + 6, PickupScene::J));
    q.frame();
    EXPECT_TRUE(q.net.named("ask_drop").empty());
}

TEST(DropItem, lies_900_s_an_egg_4000_s_and_blinks_through_the_last_20) {
    struct Case {
        int item;
        double lifetime;
    };
    for (const Case c : {Case{ItemIds::STICK, 900.0}, Case{ItemIds::EGG, 4000.0}}) {
        SCOPED_TRACE(c.item);
        DropItem d;
        d.setup(c.item, 1);
        // Half a second before the blinking starts, so the drop is still fully opaque.
        d.set_life(c.lifetime - 20.5);
        EXPECT_EQ(d.blink_alpha(), 1.0);
        d.set_life(c.lifetime - 10.0);
        EXPECT_NEAR(d.blink_alpha(), 0.35 + 0.65 * std::abs(std::sin(d.life() * 6.0)), 1e-12);
        // Ends 0.1 s short of the lifetime; the next 0.2 s goes past it. The drop lives on the
        // stack, so the check reads the deletion mark.
        d.frame(9.9);
        EXPECT_FALSE(d.is_queued_for_deletion());
        d.frame(0.2);
        EXPECT_TRUE(d.is_queued_for_deletion());
    }
    // The bob: 0.25 m above the origin, +-0.05.
    DropItem d;
    // A quarter of the bob's period: the sine of life * 2.4 is 1 there, so the height peaks at
    // 0.25 + 0.05.
    d.set_life(std::acos(-1.0) / (2.0 * 2.4));
    EXPECT_NEAR(d.sprite_height(), 0.30, 1e-12);
}

TEST(DropItem, bad_set_ups_become_one_of_something_with_a_picture) {
    PickupScene p;
    auto* d = p.w.make_child<DropItem>();
    // An id with no item behind it and a negative count are both accepted and repaired.
    d->setup(9999, -4);
    EXPECT_EQ(d->count, 1);
    ASSERT_NE(d->sprite()->texture, nullptr);  // the meat on a bone
    EXPECT_EQ(d->sprite()->texture->width(), 16);
    auto* block = p.w.make_child<DropItem>();
    block->setup(Vox::STONE, 2);
    ASSERT_NE(block->sprite()->texture, nullptr);
    EXPECT_NE(block->sprite()->texture, d->sprite()->texture);
    // 0.45 m tall whatever the picture.
    EXPECT_NEAR(block->sprite()->pixel_size * block->sprite()->texture->height(), 0.45, 1e-6);
    ASSERT_NE(block->sprite()->material_override, nullptr);
}

TEST(DropItem, a_saved_row_builds_the_same_drop_again) {
    PickupScene p;
    DropItem* d = drop_on_hero(p, ItemIds::APPLE, 3);
    d->set_life(123.0);
    // No frame runs between saving and rebuilding, so life and place can be compared exactly.
    const DropRow row = d->row();
    DropItem* again = DropItem::from_row(p.w, row);
    EXPECT_EQ(again->item, ItemIds::APPLE);
    EXPECT_EQ(again->count, 3);
    EXPECT_EQ(again->life(), 123.0);
    EXPECT_EQ(again->place, d->place);
}
