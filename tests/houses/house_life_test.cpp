// House life in the hero's own scene: a closed stone house with a roof, a
// door, a bed and a chest of food. Game days pass on the sky clock, mice move
// in and steal from the chest with their notices, a wild cat appears, is
// tamed with food through the hero's own use action, follows the hero through
// the door, catches a mouse, and a save and load keeps the house and the cat.
#include <string>

#include "house_scene.h"
#include "houses/house_mouse.h"
#include "player/hero_hands.h"
#include "player/world_reach.h"

namespace {

std::string theft_text(int item) {
    const std::string f = HouseLife::TEXT_THEFT;
    const size_t at = f.find("%s");
    return f.substr(0, at) + std::string(Items::name_of(item)) + f.substr(at + 2);
}

double num(const engine::Json& j, const char* key) { return j.at(key).get<double>(); }

}  // namespace

TEST(HouseLifeScene, a_house_gets_mice_a_cat_and_keeps_them_through_a_save) {
    HouseScene h;
    HouseLife& life = h.life();
    const std::string key = h.chest_key();
    h.frames(150);  // the first scan comes about a second after the hero exists
    ASSERT_TRUE(life.house_ready(key));
    EXPECT_TRUE(life.in_house(key, h.cell(1, 0))) << "the door's cell is roofed floor";
    EXPECT_FALSE(life.in_house(key, h.cell(0, 0))) << "outside the door is open sky";
    ASSERT_EQ(life.doors_of(key).size(), 1u);
    EXPECT_GT(glm::length(life.bed_point(key)), 1.0);
    ASSERT_NE(life.house_record(key), nullptr);
    EXPECT_LT(num(*life.house_record(key), "start"), 0.0);

    // Mice move in 0.4 game days after the house was found.
    h.later(0.45);
    h.frames(90);
    const engine::Json& rec = *life.house_record(key);
    ASSERT_GE(num(rec, "start"), 0.0);
    EXPECT_EQ(rec.at("burrows").size(), 2u);
    EXPECT_TRUE(h.told(HouseLife::TEXT_MICE));
    EXPECT_EQ(life.mice_of(key).size(), 3u);
    const engine::Json& cat_rec = (*life.planet_record())["cat"];
    ASSERT_FALSE(cat_rec.empty()) << "the first infestation brings a wild cat";
    EXPECT_FALSE(cat_rec.value("tamed", true));

    // The food goes first, one apple a theft, with the notice and the hint.
    h.later(0.2);
    h.frames(90);
    EXPECT_LT(Contents::count(h.chest->bio, Items::APPLE), 3);
    EXPECT_EQ(Contents::count(h.chest->bio, Vox::STONE), 5);
    EXPECT_TRUE(h.told(theft_text(Items::APPLE)));
    EXPECT_FALSE(h.told(HouseLife::TEXT_CAT_HINT)) << "the hint waits until the theft notice was read";
    h.frames(int(HouseLife::TIP_DELAY * 60) + 30);
    EXPECT_TRUE(h.told(HouseLife::TEXT_CAT_HINT));

    // The cat's node is shown within 75 m; the hero tames it with a raw chicken.
    HouseCat* cat = life.cat_node();
    ASSERT_NE(cat, nullptr);
    const glm::dvec3 up = h.hero().up_vector();
    h.hold(Items::RAW_CHICKEN, 2);
    cat->place_at(h.floor(-6, 0) + up * 0.3);
    h.frames(150);  // food in hand: it trots over and begs instead of fleeing
    EXPECT_EQ(cat->state, HouseCat::BEG);
    h.aim_at(cat->position() + glm::normalize(cat->position()) * 0.25);
    ASSERT_EQ(h.hero().controls().aimed_cat(), cat);
    EXPECT_TRUE(h.hero().controls().offer_cat_food(Items::RAW_CHICKEN));
    EXPECT_EQ(Contents::count(h.hero().inv.inventory, Items::RAW_CHICKEN), 1);
    EXPECT_TRUE(cat->tamed);
    EXPECT_EQ(cat->house, key);
    EXPECT_TRUE(h.told(HouseLife::TEXT_TAMED));
    h.frames(int(HouseLife::TIP_DELAY * 60) + 30);
    EXPECT_TRUE(h.told(HouseLife::TEXT_CALL_KEY));

    // The hero goes in and calls; the cat opens the door, walks through and
    // closes it behind itself once the hero is clear of it.
    h.hero().set_position_d(HeroScene::standing_on(h.cell(4, 0), HouseScene::TOP));
    h.frames(30);
    cat->hear_voice();
    bool door_opened = false;
    for (int k = 0; k < 900 && !life.in_house(key, HouseLife::cell_of(cat->position())); ++k) {
        h.frame();
        door_opened = door_opened || h.door->open;
    }
    EXPECT_TRUE(door_opened);
    EXPECT_TRUE(life.in_house(key, HouseLife::cell_of(cat->position())));
    h.hero().set_position_d(HeroScene::standing_on(h.cell(-12, 0), HouseScene::TOP));
    h.frames(600);
    EXPECT_FALSE(h.door->open) << "the cat shuts the door it held";

    // At night the cat hunts the mice that come out; one is caught.
    const int before = int(num(*life.house_record(key), "mice"));
    h.sky().time_of_day = 0.75;
    bool caught = false;
    for (int k = 0; k < 60 * 240 && !caught; ++k) {
        h.frame();
        caught = int(num(*life.house_record(key), "mice")) < before;
    }
    EXPECT_TRUE(caught);

    // A save and a load keep the house record and the tamed cat.
    const engine::Json saved = life.to_dict();
    life.from_dict(engine::Json::object());
    EXPECT_EQ(life.house_record(key), nullptr);
    life.from_dict(saved);
    h.frames(150);
    ASSERT_NE(life.house_record(key), nullptr);
    const engine::Json& kept = saved["planets"][life.planet_in_play()]["houses"][key];
    EXPECT_EQ(num(*life.house_record(key), "found"), num(kept, "found"));
    ASSERT_NE(life.cat_node(), nullptr);
    EXPECT_TRUE(life.cat_node()->tamed);
    EXPECT_EQ(life.cat_node()->house, key);
}

TEST(HouseLifeScene, the_heros_blow_kills_a_mouse_out_of_its_hole_and_only_scares_the_cat) {
    HouseScene h;
    HouseLife& life = h.life();
    const std::string key = h.chest_key();
    h.frames(150);
    h.later(0.45);
    h.frames(90);
    ASSERT_EQ(life.mice_of(key).size(), 3u);
    // The hero inside the house, a mouse frozen 1.5 m before it.
    h.hero().set_position_d(HeroScene::standing_on(h.cell(3, 0), HouseScene::TOP));
    h.frames(30);
    HouseMouse* mouse = life.mice_of(key).front();
    BurrowSpot out;
    out.mouth = h.floor(5, 0);
    mouse->start_hidden(out, 0.0);
    h.hero().set_position_d(HeroScene::standing_on(h.cell(-8, 0), HouseScene::TOP));
    h.frames(2);
    mouse->freeze(100.0);
    h.hero().set_position_d(HeroScene::standing_on(h.cell(3, 0), HouseScene::TOP));
    h.frames(2);
    ASSERT_TRUE(mouse->is_out());
    h.aim_at(mouse->position_d());
    HandStrikeable* target = h.hero().hands()->reach().mob_in_reach();
    ASSERT_EQ(target, static_cast<HandStrikeable*>(mouse));
    target->take_damage(1.0, h.hero().position_d());
    h.frames(30);
    EXPECT_EQ(int(life.house_record(key)->at("mice").get<double>()), 2);
    EXPECT_EQ(life.mice_of(key).size(), 2u);

    // The cat under the same blow hisses and flees; it never dies.
    HouseCat* cat = life.cat_node();
    ASSERT_NE(cat, nullptr);
    cat->place_at(h.floor(5, 1) + h.hero().up_vector() * 0.3);
    h.frames(10);
    h.aim_at(cat->position() + glm::normalize(cat->position()) * 0.25);
    HandStrikeable* c = h.hero().hands()->reach().mob_in_reach();
    ASSERT_EQ(c, static_cast<HandStrikeable*>(cat));
    c->take_damage(10.0, h.hero().position_d());
    EXPECT_EQ(cat->state, HouseCat::FLEE);
    h.frames(10);
    EXPECT_EQ(life.cat_node(), cat);
}
