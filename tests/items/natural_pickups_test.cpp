/*
 * Exercises what the hero can gather outdoors (stones, apples, mushrooms, potatoes) along with the
 * pictures painted for pickups. The gathering tests build a PickupScene, put a node into its
 * world, then act on it by touch, damage, digging or a frame. Results are read from the hero's bag
 * or from the DropItem nodes left in the world. The scene's all<T>() skips nodes already queued
 * for deletion, so an empty list means the object is gone or on its way out.
 */
#include "items/natural_pickups.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include "items/drop_item.h"
#include "items/pickup_pictures.h"
#include "items/pickup_scene.h"
#include "items/potato_plant.h"

TEST(NaturalPickups, two_touches_in_one_frame_give_one_stone_and_apples_go_to_a_full_bag) {
    PickupScene p;
    auto* stone = p.w.make_child<BeachStone>();
    stone->set_place(p.hero->pos);
    stone->align_to_surface();
    stone->touch(*p.hero);
    // No frame runs between the two touches, so the stone has had no chance to be deleted yet; it
    // has to refuse the second touch itself.
    stone->touch(*p.hero);
    EXPECT_EQ(p.hero->bag[ItemIds::SHARP_STONE], 1);
    // No bag check for an apple: the hero's give spills what does not fit.
    p.hero->room = 0;
    auto* apple = p.w.make_child<Apple>();
    apple->set_place(p.hero->pos);
    // The apple is not touched by hand here: lying at the hero's position, it is taken during the
    // frame.
    p.frame();
    EXPECT_EQ(p.hero->bag[ItemIds::APPLE], 1);
    // One grab for the stone and one for the apple, so the repeated touch gave no feedback either.
    EXPECT_EQ(p.hero->grabs, 2);
    EXPECT_TRUE(p.all<Apple>().empty());
    EXPECT_TRUE(p.all<BeachStone>().empty());
    // Out of reach nothing happens.
    auto* far = p.w.make_child<BeachStone>();
    far->set_place(PickupScene::ground(PickupScene::I + 3, PickupScene::J));
    p.frame();
    EXPECT_EQ(p.all<BeachStone>().size(), 1u);
}

TEST(NaturalPickups, a_mushroom_spot_gives_the_same_count_and_size_every_run) {
    // The spot is rounded to whole metres, so the offset of (0.2, 0.1, -0.2) used below stays
    // under half a metre on each axis and rounds back to the same point. An unrounded spot could
    // tip over into the next metre and get another height.
    const glm::dvec3 spot = glm::round(PickupScene::ground(PickupScene::I, PickupScene::J + 2));
    for (const ItemId kind : {ItemIds::MUSH_OPENOK, ItemIds::MUSH_GALERINA, ItemIds::MUSH_BOROVIK}) {
        SCOPED_TRACE(kind);
        const int want = Mushroom::count_at(kind, spot);
        const double h = Mushroom::height_at(kind, spot);
        EXPECT_EQ(Mushroom::height_at(kind, spot + glm::dvec3(0.2, 0.1, -0.2)), h);  // the same whole metre
        if (Mushroom::is_cluster(kind)) {
            EXPECT_TRUE(want == 2 || want == 3);
            // The height of a cluster lies between 0.75 × 0.9 = 0.675 and 0.75 × 1.098 = 0.8235;
            // the 1e-9 only absorbs rounding.
            EXPECT_GE(h, 0.75 * 0.9 - 1e-9);
            EXPECT_LE(h, 0.75 * 1.098 + 1e-9);
        } else {
            EXPECT_EQ(want, 1);
        }
        // A new scene for each kind keeps the drops and pick records of the previous kind out of
        // the counts.
        PickupScene p;
        auto* m = p.w.make_child<Mushroom>();
        m->kind = kind;
        m->set_place(spot);
        m->align_to_surface();
        // The first call to stated_items() swaps the recording item world in, so it must come
        // before the damage. The reference then sees picks that are recorded later.
        const std::vector<glm::dvec3>& picked = p.stated_items().picked;
        m->take_damage(1.0, p.hero->pos);
        // Both hits together must leave one drop and one pick record. The whole count lies in that
        // single DropItem, unlike potatoes, which drop one by one.
        m->take_damage(1.0, p.hero->pos);
        const auto drops = p.all<DropItem>();
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0]->item, kind);
        EXPECT_EQ(drops[0]->count, want);
        // The record holds exactly the place given to set_place, even though align_to_surface ran
        // afterwards.
        EXPECT_EQ(picked, std::vector<glm::dvec3>{spot});
    }
}

TEST(NaturalPickups, a_glow_mushroom_without_its_pictures_still_lights_and_gathers) {
    PickupScene p;
    auto* g = p.w.make_child<GlowMushroom>();
    g->set_place(PickupScene::ground(PickupScene::I + 2, PickupScene::J));
    g->align_to_surface();
    ASSERT_NE(g->light(), nullptr);
    EXPECT_TRUE(g->light()->is_in_group(GlowMushroom::LIGHT_GROUP));
    EXPECT_EQ(g->light()->range, 5.5f);
    // The first look's picture is the glow mushroom's item picture, which is
    // shipped; the second look's file is not, and that one shows none.
    EXPECT_EQ(g->pictures().empty(), g->variant() == 1);
    g->take_damage(2.0, p.hero->pos);
    const auto drops = p.all<DropItem>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->item, ItemIds::GLOW_SHROOM);
    EXPECT_GE(drops[0]->count, 1);
    EXPECT_LE(drops[0]->count, 2);
}

TEST(NaturalPickups, the_painted_pictures_follow_their_recipes) {
    const engine::Image apple = PickupPictures::paint_apple();
    EXPECT_EQ(apple.get_pixel(8, 1).a, 1.0f);                     // stem
    EXPECT_EQ(apple.get_pixel(0, 0).a, 0.0f);                     // transparent ground
    EXPECT_GT(apple.get_pixel(7, 8).r, apple.get_pixel(7, 8).g);  // red body
    const engine::Image meat = PickupPictures::paint_meat_on_bone();
    EXPECT_NEAR(meat.get_pixel(2, 5).r, 0.94f, 0.01f);  // bone
    EXPECT_NEAR(meat.get_pixel(6, 9).r, 0.86f, 0.01f);  // meat, lit half
    EXPECT_NEAR(meat.get_pixel(9, 9).r, 0.68f, 0.01f);  // meat, shaded half
    // The stone is seeded: the same every time.
    EXPECT_EQ(PickupPictures::paint_stone().rgba8(), PickupPictures::paint_stone().rgba8());
    const engine::Image mush = PickupPictures::paint_mushroom();
    // Columns 7 and 8 are neighbours in one row, so the step in red falls right between them.
    EXPECT_GT(mush.get_pixel(7, 8).r, mush.get_pixel(8, 8).r);  // the cap's right half is darker
}

// Ripeness starts at exactly 300 seconds. At 299 even the iron shovel gets one potato back; from
// 300 a bare hand gets 2 and either shovel 3.
TEST(PotatoPlant, digging_yields_by_ripeness_and_the_tool_in_hand) {
    // Stands in for the hero: it reports the chosen item, with -1 for a bare hand, and keeps the
    // notices so that their text can be compared.
    struct Digger final : PlantDigger {
        int item = -1;
        std::vector<std::string> notices;
        int selected_item() const override { return item; }
        bool digger_has_hud() const override { return true; }
        void digger_notice(std::string_view t) override { notices.emplace_back(t); }
    };
    struct Case {
        double grown;
        int item;
        int want;
        const char* notice;
    };
    const Case cases[] = {
        {299.0, ItemIds::SHOVEL_IRON, 1, "Куст ещё не созрел - вернулась одна картошка"},
        {300.0, -1, 2, "Выкопано картошки: 2"},
        {300.0, ItemIds::SHOVEL_WOOD, 3, "Выкопано картошки: 3"},
        {300.0, ItemIds::SHOVEL_IRON, 3, "Выкопано картошки: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        PickupScene p;
        auto* plant = p.w.make_child<PotatoPlant>();
        plant->set_place(PickupScene::ground(PickupScene::I + 2, PickupScene::J));
        plant->align_to_surface();
        // The whole growing time is passed as the step of a single frame call, so no clock has to
        // be advanced.
        plant->frame(c.grown);
        Digger d;
        d.item = c.item;
        EXPECT_TRUE(plant->dig(&d));
        const auto drops = p.all<DropItem>();
        EXPECT_EQ(int(drops.size()), c.want);  // each potato its own drop
        for (DropItem* drop : drops) EXPECT_EQ(drop->count, 1);
        ASSERT_EQ(d.notices.size(), 1u);
        EXPECT_EQ(d.notices[0], c.notice);
        // The scene is offline by default, so digging must not send a request.
        EXPECT_TRUE(p.net.asks.empty());
    }
}

TEST(PotatoPlant, grow_left_never_goes_below_zero_and_ripeness_changes_the_picture) {
    PickupScene p;
    auto* plant = p.w.make_child<PotatoPlant>();
    const auto growing = plant->sprite()->texture;
    // A negative remainder is clamped to 0 and counts as ripe at once, which also swaps the
    // texture.
    plant->set_grow_left(-5.0);
    EXPECT_EQ(plant->grow_left(), 0.0);
    EXPECT_TRUE(plant->ripe());
    EXPECT_NE(plant->sprite()->texture, growing);
    // Pixel size times texture height gives the height in the world, so the ripe plant stands 0.85
    // tall whatever the resolution of its picture.
    EXPECT_NEAR(plant->sprite()->pixel_size * plant->sprite()->texture->height(), 0.85, 1e-6);
    // Online, a dug plant with a network id tells the server.
    PickupScene q(true);
    auto* net_plant = q.w.make_child<PotatoPlant>();
    net_plant->net_id = 42;
    // The plant is entered under its network id by hand, because digging has to remove that entry
    // as well as send the one request.
    q.items.net_plants[42] = net_plant;
    // A null digger is accepted: the plant still goes, with nobody to notify.
    net_plant->dig(nullptr);
    ASSERT_EQ(q.net.named("ask_plant_gone").size(), 1u);
    EXPECT_EQ(q.items.net_plants.count(42), 0u);
}

TEST(NaturalPickups, hanging_apples_near_a_vanished_leaf_fall_to_the_ground_below) {
    PickupScene p;
    const int i = PickupScene::I + 3, j = PickupScene::J;
    for (int y = 66; y <= 68; ++y) p.w.set_block_ijy(4, i, j, y, Vox::LEAVES);  // leaves above
    auto* apple = p.w.make_child<Apple>();
    // Up is the direction away from the planet's centre, so the apple is raised by 0.05 along its
    // own normalized position.
    apple->set_place(Geom::block_center(4, i, j, 65) + glm::normalize(Geom::block_center(4, i, j, 65)) * 0.05);
    auto* far = p.w.make_child<Apple>();
    far->set_place(Geom::block_center(4, i + 4, j, 65));
    const glm::dvec3 far_at = far->place;
    // The vanished leaf is given only by its centre. The leaf blocks set above stay in the world,
    // so the call has to work from the position and not from a missing block.
    p.items.drop_hanging_apples(Geom::block_center(4, i, j, 66));
    // Height is measured as distance from the planet's centre: the top of the grass plus 0.23, at
    // which the apple rests.
    EXPECT_NEAR(glm::length(apple->place), Geom::layer_radius(62) + 0.23, 1e-6);  // on the grass
    EXPECT_EQ(far->place, far_at);  // beyond 1.6 m it stays
}
