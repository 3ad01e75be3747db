/*
 * Checks the pod's food store, hits, screen and lid, and the helpers that find and load it, in a
 * bare scene tree without terrain. PodScene owns the tree and hangs pods on a plain node named
 * World, where their drops also appear. The sums rest on a few food values: a ration gives 8
 * points, an apple 2 and a cooked chicken 13, while a print takes 12.
 */
#include "props/bio_pod.h"

#include <gtest/gtest.h>

#include "engine/no_assets.h"
#include "engine/scene/scene_tree.h"
#include "inventory_fixture.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "player/pod_access.h"

namespace {

// A planet-less scene holding pods the way the World holds them.
struct PodScene {
    engine::SceneTree tree;
    engine::Node* world = nullptr;
    PodScene() { world = tree.set_current_scene(std::make_unique<engine::Node>("World")); }
    // The world node takes ownership, so the returned pointer is borrowed and dies with the pod. A
    // fresh pod brings two rations of its own.
    Pod* add(const glm::dvec3& at, bool fresh = true) {
        auto p = std::make_unique<Pod>();
        p->position = glm::vec3(at);
        p->fresh = fresh;
        return static_cast<Pod*>(world->add_child(std::move(p)));
    }
    void frame(double dt = 0.1) { tree.frame(dt); }
    std::vector<DropItem*> drops() const {
        std::vector<DropItem*> out;
        for (engine::Node* n : world->children())
            if (auto* d = dynamic_cast<DropItem*>(n)) out.push_back(d);
        return out;
    }
};

}  // namespace

TEST(PodBiomass, fresh_pod_prints_once_and_then_asks_for_food) {
    PodScene s;
    Pod* p = s.add({0.0, 3000.0, 0.0});
    EXPECT_EQ(p->bio_total(), 16);
    EXPECT_EQ(p->prints_left(), 1);
    EXPECT_EQ(p->screen_lines()[1], "ПЕЧАТЕЙ ТЕЛА: 1");
    EXPECT_EQ(p->screen_lines()[2], "БИОМАССА: 16");
    EXPECT_TRUE(p->spend_print());
    EXPECT_TRUE(p->bio.empty());  // both rations used, 4 points lost
    EXPECT_FALSE(p->spend_print());
    EXPECT_EQ(p->screen_lines(), (std::vector<std::string>{"БИОПРИНТЕР", "ПЕЧАТЕЙ ТЕЛА: 0", "БИОМАССА: 0", "ЗАГРУЗИТЕ ЕДУ!"}));
    EXPECT_TRUE(p->screen_warns());
    // Only the first LED blinks red, half a second on and off.
    p->set_light_time(0.2);
    EXPECT_EQ(p->led_color(0), Pod::LED_RED);
    EXPECT_EQ(p->led_color(1), Pod::LED_OFF);
    p->set_light_time(0.7);
    EXPECT_EQ(p->led_color(0), Pod::LED_OFF);
}

TEST(PodBiomass, cheapest_food_is_spent_first) {
    PodScene s;
    Pod* p = s.add({0.0, 3000.0, 0.0}, false);
    EXPECT_TRUE(p->bio.empty());  // a placed pod starts empty
    ASSERT_TRUE(p->load_bio(Items::APPLE, 3));
    ASSERT_TRUE(p->load_bio(Items::COOKED_CHICKEN, 1));
    // Three apples make 6 and the chicken 13, so 19 points cover one print. Spending goes from the
    // cheapest up: 6 is short of 12, the chicken is taken too, and the 7 points over are lost.
    EXPECT_EQ(p->bio_total(), 19);
    EXPECT_EQ(p->prints_left(), 1);
    EXPECT_TRUE(p->spend_print());
    EXPECT_TRUE(p->bio.empty());
    ASSERT_TRUE(p->load_bio(Items::COOKED_CHICKEN, 2));
    ASSERT_TRUE(p->load_bio(Items::APPLE, 5));
    EXPECT_TRUE(p->spend_print());  // five apples (10), then one chicken crosses the need
    EXPECT_EQ(p->bio, (Inventory{{Items::COOKED_CHICKEN, 1}}));
    EXPECT_FALSE(p->load_bio(Items::STICK, 4));
    EXPECT_FALSE(p->load_bio(Items::APPLE, 0));
    p->bio = {{Items::RATION, 1}, {Items::APPLE, 1}};
    // 8 + 2 = 10 is under the 12 a print takes, and a refused print must leave the food as it was.
    EXPECT_EQ(p->bio_total(), 10);
    EXPECT_EQ(p->prints_left(), 0);
    EXPECT_FALSE(p->spend_print());
    EXPECT_EQ(p->bio_total(), 10);
}

TEST(PodHits, the_sixth_tool_hit_packs_it_up_with_the_food) {
    PodScene s;
    Pod* p = s.add({0.0, 3000.0, 0.0});
    p->load_bio(Items::APPLE, 3);
    RecordingHost hero;
    engine::Node hitter("Hero");
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(p->hit(&hitter));
    EXPECT_TRUE(s.drops().empty());
    EXPECT_TRUE(p->hit(&hitter));
    const std::vector<DropItem*> drops = s.drops();
    ASSERT_EQ(drops.size(), 3u);
    Inventory dropped;
    for (DropItem* d : drops) {
        dropped[d->item] += d->count;
        const double r = glm::distance(d->object_position(), glm::dvec3(0.0, 3000.0, 0.0));
        EXPECT_GE(r, 0.8 - 1e-3);
        EXPECT_LE(r, 1.8 + 1e-3);
    }
    EXPECT_EQ(dropped, (Inventory{{Items::POD, 1}, {Items::RATION, 2}, {Items::APPLE, 3}}));
    // The pod is still read after the packing hit, so hit() must not free it on the spot; it has
    // to be gone once a frame has run.
    EXPECT_TRUE(p->bio.empty());
    s.frame();
    EXPECT_EQ(PodAccess::find_pod_anywhere(s.world), nullptr);
}

TEST(PodAccessTest, reach_and_loading_the_bag) {
    PodScene s;
    InventoryFixture f;
    Pod* p = s.add({0.0, 3000.0, 0.0}, false);
    EXPECT_EQ(PodAccess::pod_in_reach(s.world, {6.5, 3000.0, 0.0}), nullptr);
    EXPECT_EQ(PodAccess::load_pod_bio(f.inv, PodAccess::pod_in_reach(s.world, {6.5, 3000.0, 0.0})), "Капсула далеко");
    EXPECT_EQ(PodAccess::pod_in_reach(s.world, {5.9, 3000.0, 0.0}), p);
    f.inv.give(Items::PICK_STONE, 1);
    EXPECT_EQ(PodAccess::load_pod_bio(f.inv, p), "Биопринтер: сырья на 0 печатей. Неси еду — мясо, грибы, плоды");
    f.inv.give(Items::COOKED_CHICKEN, 2);
    f.inv.give(Items::APPLE, 3);
    // Two chickens and three apples are five items worth 26 + 6 = 32 points, enough for two prints
    // at 12 each.
    EXPECT_EQ(PodAccess::load_pod_bio(f.inv, p), "Загружено: 5 · печатей тела: 2");
    EXPECT_EQ(f.inv.inventory, (Inventory{{Items::PICK_STONE, 1}}));  // tools stay in the bag
}

TEST(PodRecord, stored_pods_are_cleaned_when_counted) {
    struct Case {
        const char* json;
        int prints;
    };
    // The second record mixes a negative count, a key that is no number and a count stored as text
    // with one plain entry, and still yields one print. A list in place of an object, at either
    // level, counts as no food.
    const Case cases[] = {
        {R"({"pos": [0, 3000, 0], "bio": {"161": 3}})", 2},
        {R"({"bio": {"161": -3, "x": 5, "145": "7", "142": 1}})", 1},
        {R"({"bio": [1, 2]})", 0},
        {R"([1, 2, 3])", 0},
        {R"({})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Pod::record_prints(engine::Json::parse(c.json)), c.prints) << c.json;
}

TEST(PodModel, without_the_model_file_a_box_with_a_lid_and_no_screen) {
    NoAssets bare;
    PodScene s;
    Pod* p = s.add({0.0, 3000.0, 0.0});
    EXPECT_FALSE(p->has_model());
    EXPECT_FALSE(p->has_screen());
    ASSERT_NE(p->lid(), nullptr);
    p->open_lid();
    // Thirteen frames of 0.1 s give the lid 1.3 s, and the tight tolerance asks that it has
    // reached 62 degrees and stopped there.
    for (int k = 0; k < 13; ++k) s.frame(0.1);
    EXPECT_NEAR(p->lid_angle(), 62.0 * M_PI / 180.0, 1e-6);
    EXPECT_TRUE(p->spend_print());
}
