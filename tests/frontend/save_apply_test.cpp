// Loading a saved world into a fresh game scene, and a world's round trip.
#include <gtest/gtest.h>

#include "creatures/chicken.h"
#include "creatures/creatures_part.h"
#include "engine/render/mesh_instance_3d.h"
#include "frontend/json_read.h"
#include "frontend/save.h"
#include "frontend/save_fixture.h"
#include "frontend/save_records.h"
#include "frontend/save_scene.h"
#include "houses/house_life.h"
#include "items/corpse.h"
#include "items/items.h"
#include "items/potato_plant.h"
#include "player/hero_life.h"
#include "planet/edit_journal.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "sky/planet_table.h"
#include "sky/ship.h"
#include "sky/sky.h"
#include "world/chunk_pipeline.h"
#include "world/trees_part.h"
#include "world/world_blocks.h"

using engine::Json;

namespace {

// A world with something of every kind the records cover.
void fill_world(SaveScene& s) {
    World& w = *s.world;
    Player& p = *s.player;
    const glm::dvec3 spot = p.position_d();
    auto* prop = w.make_child<PlacedProp>();
    // The transform is set before setup here, while the furnace below keeps its default place, so
    // the records cover a placed and an unplaced prop.
    prop->set_object_transform(spot + glm::dvec3(1, 0, 0), SaveRecords::upright_basis(spot));
    prop->setup(Items::DOOR);
    prop->open = true;
    auto* furnace = w.make_child<PlacedProp>();
    furnace->setup(Vox::FURNACE);
    // Two ingots at 40 seconds, still running when the world is saved, so the furnace's queue has
    // to survive as well as its contents.
    furnace->start_smelt(Items::IRON_INGOT, 2, 40.0);
    furnace->bio = {{Items::IRON_INGOT, 5}};
    w.make_child<Pod>()->bio = {{Items::RATION, 7}};
    auto* potato = w.make_child<PotatoPlant>();
    potato->set_object_transform(spot, SaveRecords::upright_basis(spot));
    potato->set_grow_left(30.0);
    w.make_child<PlacedLamp>()->set_object_transform(spot * 1.001, SaveRecords::upright_basis(spot));
    auto* grave = w.make_child<Corpse>();
    grave->loot = {{Items::APPLE, 2}};
    grave->owner_name = "Гена";
    grave->cause = "Голод";

    // The journal files edits under a planet's name, so this planet is made the active one before
    // the block is set.
    w.blocks().journal().set_active(w.planet_name());
    w.blocks().player_set_block(4, 2000, 2001, 70, Vox::STONE);
    // A stored record of a planet the hero is not on. It has to travel through the file untouched,
    // beside the records of the planet in play.
    w.planet_store[2] = Json{{"props", Json::array()}, {"ship", {1, 2, 3}}};
    w.derelict_cleared = {"Петра"};
    w.wild_days = {{"r1", 12}};
    w.stone_regions = {{"s1", 1.7e9}};
    w.ruin_looted = {"ruin_a"};
    s.house_life()->from_dict(Json{{"planets", {{"0", {{"cat", 1}}}}}, {"tips", {{"door", true}}}});
    s.sky()->time_of_day = 0.61;
    s.sky()->day = 77;
    s.system->discovered = {0, 2, 5};
    s.system->has_observatory = {2};

    p.inv.inventory = {{Items::APPLE, 4}, {Items::PICK_STONE, 1}, {Items::FLASHLIGHT, 1}};
    // Nine entries, because a load takes pins only from a list of nine; a shorter list would leave
    // the new hero's kit pins in place and the two documents would differ.
    p.inv.hotbar_pinned = {Items::PICK_STONE, Items::APPLE, -1, -1, -1, -1, -1, -1, -1};
    p.inv.slot_order = {Items::APPLE, Items::PICK_STONE};
    p.inv.equip_light = Items::FLASHLIGHT;
    p.inv.torch_on = true;
    p.life().survival.vitals.health = 13.5;
    p.life().survival.vitals.hunger = 9.25;
    p.life().survival.vitals.well_fed = 42.0;
    p.life().survival.damage.armor_left = 33.0;
    p.tool_wear = {{Items::PICK_STONE, 3}};
    p.life().survival.stats.stats = Json{{"time", 1234.0}, {"deaths", {{"Волк", 2}}}};
    p.journal = {"Заметка"};
    // Cleared first, so that the crafted set holds the one item marked on the next line and
    // nothing the fresh hero started with.
    p.inv.craft_state().clear();
    p.inv.craft_state().mark_crafted(Items::IRON_INGOT);
    p.set_hero(5, "Маша");
    // The hero's ship, parked a little way off.
    EXPECT_TRUE(p.make_ship(spot + glm::dvec3(0.0, 0.0, 14.0)));
}

// Takes the document by value, so the caller's copy keeps its saved_at. The time belongs to the
// moment of writing, not to the world, and would otherwise have a say in the comparison.
Json without_time(Json doc) {
    doc.erase("saved_at");
    return doc;
}

// A cell inside the planet's city square, as a journal group.
Json city_group(World& w) {
    const CitySite& site = w.terrain().city_site();
    // The point lies two units above the planet's radius, along the direction of the city's
    // centre, and only the face and the two column numbers of its cell are used.
    const BlockCell c = Geom::block_at(site.dir * (Geom::RADIUS + 2.0));
    // A group names a chunk of 16 by 16 columns and a cell index inside it. With i = 35 the chunk
    // is 35 / 16 = 2 and the column inside it is 35 % 16 = 3. The layer is fixed at 70, whatever
    // layer block_at found.
    const int idx = Geom::cidx(c.i % 16, c.j % 16, 70);
    // Five numbers make one journal group: face, chunk i, chunk j, index in the chunk, block.
    return Json::array({c.face, c.i / 16, c.j / 16, idx, int(Vox::STONE)});
}

}  // namespace

// Saves a filled world, loads the file into a second fresh scene and builds a document from that
// scene. If the two documents match, each record in the file was both read and written again; the
// checks in between point to the part that broke when they do not.
TEST(SaveApply, world_round_trip_covers_every_record) {
    SaveFolder f;
    f.save.new_slot("Круг");
    Json written;
    glm::dvec3 look(0.0);
    {
        SaveScene a;
        fill_world(a);
        // The hero looks a quarter turn away from the facing a load would pick.
        const glm::dvec3 up = glm::normalize(a.player->position_d());
        // The cross product with the up direction is perpendicular to both, so the hero still
        // looks along the ground but to its side. Without this turn, a load that ignored the saved
        // facing could pass unnoticed.
        a.player->turn_to(glm::cross(up, a.player->look().forward()));
        look = a.player->look().forward();
        ASSERT_TRUE(f.save.save_game(a.world, a.player, a.system, nullptr));
        written = f.save.read_save();
        // Checked early, because a grave missing from the file would also be missing from the
        // second document, and the final comparison would still hold.
        EXPECT_EQ(written["corpses"].size(), 1u);
        // Written in the document's own key order, the hero's record too.
        const std::string text = *engine::read_file(f.save.slot_path(f.save.current_slot));
        const char* order[] = {"\"version\"", "\"planet\"", "\"player\"", "\"pos\"", "\"health\"",
                               "\"hotbar_pinned\"", "\"props\"", "\"edits\"", "\"hero\"", "\"saved_at\""};
        // Works on the raw text, comparing the first place where each key appears. The quotation
        // marks are part of the search, so a longer key that merely contains the word does not
        // match.
        for (size_t k = 1; k < std::size(order); ++k) EXPECT_LT(text.find(order[k - 1]), text.find(order[k])) << order[k];
        EXPECT_EQ(written["hero"], (Json{{"skin", 5}, {"name", "Маша"}}));
    }
    SaveScene b;
    // The first scene is gone by now, so whatever the second one shows can only have come from the
    // document.
    ASSERT_TRUE(f.save.apply_save(written, b.world, b.player, b.system));
    EXPECT_EQ(f.save.current_hero, 5);
    EXPECT_EQ(b.player->hero_name, "Маша");
    // A tolerance is used because the facing is worked out again from the saved vector. It is far
    // below the quarter turn made before the save.
    EXPECT_LT(glm::length(b.player->look().forward() - look), 1e-4) << "the hero looks where it looked";
    EXPECT_EQ(b.player->inv.equip_light, Items::FLASHLIGHT);
    EXPECT_TRUE(b.player->inv.torch_on);
    EXPECT_EQ(b.sky()->day, 77);
    EXPECT_EQ(b.all<PlacedProp>().size(), 2u);
    // The door was made before the furnace, so finding it first also shows that props come back in
    // the order in which they were written.
    EXPECT_TRUE(b.all<PlacedProp>()[0]->open);
    EXPECT_EQ(b.all<Pod>().size(), 1u);
    // The ship stands where it stood, the hero's and the solar system's again.
    const std::vector<Ship*> ships = b.all<Ship>();
    ASSERT_EQ(ships.size(), 1u);
    // Both the solar system and the hero keep their own link to the ship, so a load has to set the
    // two of them to the same node.
    EXPECT_EQ(b.system->own_ship(), ships[0]);
    EXPECT_EQ(b.player->own_ship(), ships[0]);
    EXPECT_EQ(ships[0]->pos(), *JsonRead::vec3(written["ship"]["pos"]));
    EXPECT_EQ(written["ship"]["planet"], 0);
    // Everything written comes back: the document of the loaded world is
    // the same document.
    const Json again = f.save.build_document(b.world, b.player, b.system, nullptr);
    Json w1 = without_time(written), w2 = without_time(again);
    const glm::dvec3 p1 = *JsonRead::vec3(w1["player"]["pos"]), p2 = *JsonRead::vec3(w2["player"]["pos"]);
    // Position and facing may shift slightly in a load, so they are compared here within a
    // tolerance and then erased. What remains of the documents can then be compared exactly.
    EXPECT_LT(glm::length(p1 - p2), 1e-3);
    const glm::dvec3 f1 = *JsonRead::vec3(w1["player"]["fwd"]), f2 = *JsonRead::vec3(w2["player"]["fwd"]);
    EXPECT_LT(glm::length(f1 - f2), 1e-4);
    for (const char* key : {"pos", "fwd"}) {
        w1["player"].erase(key);
        w2["player"].erase(key);
    }
    EXPECT_EQ(w1, w2);
}

// An empty object and a document that is not an object are both refused with false. The inventory
// check shows that the refusal comes before the hero's kit is replaced.
TEST(SaveApply, empty_document_changes_nothing) {
    SaveFolder f;
    SaveScene s;
    const Inventory kit = s.player->inv.inventory;
    EXPECT_FALSE(f.save.apply_save(Json::object(), s.world, s.player, s.system));
    EXPECT_FALSE(f.save.apply_save(Json::array({1}), s.world, s.player, s.system));
    EXPECT_EQ(s.player->inv.inventory, kit);
}

TEST(SaveApply, player_fields_take_defaults_and_limits) {
    SaveFolder f;
    SaveScene s;
    auto* hero = s.world->parent()->make_child<FakeHero>();
    // with_pins and with_equip say whether the file's lists were accepted, so a refused list can
    // be told apart from an accepted one that holds nothing but -1.
    struct Case {
        const char* what;
        Json player;
        double armor;
        bool with_pins;
        bool with_equip;
    };
    // Armour is held between 0 and 120: 500 becomes 120, -3 becomes 0, and text counts as 0. Pins
    // and equipment are taken whole or not at all, so eight pins or two equipment entries set no
    // flag, while nine pins of -1 do.
    const Case cases[] = {
        {"armour above its life", {{"armor_left", 500}}, 120.0, false, false},
        {"armour below zero", {{"armor_left", -3}}, 0.0, false, false},
        {"armour as text", {{"armor_left", "lots"}}, 0.0, false, false},
        {"eight pins", {{"hotbar_pinned", {1, 2, 3, 4, 5, 6, 7, 8}}}, 0.0, false, false},
        {"nine pins", {{"hotbar_pinned", {-1, -1, -1, -1, -1, -1, -1, -1, -1}}}, 0.0, true, false},
        {"equip of two", {{"equip", {-1, 220}}}, 0.0, false, false},
        {"equip of three", {{"equip", {-1, 220, true}}}, 0.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each case, so that a load which hands over no record fails instead of
        // passing on the record of the case before.
        hero->loaded.reset();
        ASSERT_TRUE(f.save.apply_save(Json{{"player", c.player}}, s.world, hero, nullptr));
        ASSERT_TRUE(hero->loaded.has_value());
        EXPECT_EQ(hero->loaded->record.armor_left, c.armor);
        EXPECT_EQ(hero->loaded->with_pins, c.with_pins);
        EXPECT_EQ(hero->loaded->with_equip, c.with_equip);
    }
    // The real hero keeps its kit's pins when the file's are not nine.
    const std::vector<ItemId> kit_pins = s.player->inv.hotbar_pinned;
    // The kit's own bag goes into the document, so the inventory is expected to look the same
    // after the load even though the pins beside it are refused.
    const Json bag = Contents::to_json(s.player->inv.inventory);
    ASSERT_TRUE(f.save.apply_save(Json{{"player", {{"hotbar_pinned", {1, 2}}, {"inventory", bag}}}}, s.world,
                                  s.player, s.system));
    EXPECT_EQ(s.player->inv.hotbar_pinned, kit_pins);
    EXPECT_EQ(Contents::to_json(s.player->inv.inventory), bag);
}

// One document with something wrong under almost every key. The load must still succeed: a bad
// value falls back to its default or is dropped alone, without taking its neighbours with it.
TEST(SaveApply, bad_values_repair_key_by_key) {
    SaveFolder f;
    SaveScene s(false);
    auto* hero = s.world->parent()->make_child<FakeHero>();
    // In the inventory only 101 survives, its count cut to COUNT_MAX. The negative count, the
    // unknown id 99999, the key that is no number and the count given as text are each dropped.
    // The numeric hunger of 1e30 is cut to 20, while the health given as text takes its default,
    // also 20.
    const Json doc = {
        {"planet", 99},
        {"discovered", "all"},
        {"time_of_day", "noon"},
        {"night_day", -5},
        {"player",
         {{"pos", {1, 2}},
          {"health", "full"},
          {"hunger", 1e30},
          {"inventory", {{"145", -4}, {"101", 1e30}, {"99999", 3}, {"abc", 2}, {"132", "7"}}},
          {"journal", {"ok", 5, Json::object()}},
          {"slot_order", {101, 101, 99999, "x", 145}}}},
        {"props", Json::object()},
        {"lamps", {{0, 1, 2, 3}}},
        {"edits", {{"Терра", {"a", "b", "c", "d", "e"}}}},
        {"hero", {{"skin", "medic"}}},
        {"crafted", {101, 99999, -1, "x"}},
        {"other_planets", {{"3", Json::object()}, {"7", Json::object()}, {"x", Json::object()}, {"1", 5}}},
    };
    ASSERT_TRUE(f.save.apply_save(doc, s.world, hero, s.system));
    EXPECT_EQ(s.system->active, 0) << "planet 99 loads the first planet";
    EXPECT_EQ(s.system->discovered, std::set<int>{0});
    EXPECT_EQ(s.sky()->time_of_day, 0.3);
    // A negative day becomes 0. That differs from a file with no night_day at all, which leaves
    // the sky's counter as it was.
    EXPECT_EQ(s.sky()->day, 0);
    const HeroRecord& r = hero->loaded->record;
    EXPECT_EQ(r.health, 20.0);
    EXPECT_EQ(r.hunger, 20.0);
    EXPECT_EQ(r.inventory, (Inventory{{101, JsonRead::COUNT_MAX}}));
    EXPECT_EQ(r.journal, std::vector<std::string>{"ok"});
    // The repeated 101 is kept once, and the unknown id and the text are dropped. 145 stays in the
    // order although its inventory entry was refused, so the two lists are filtered independently.
    EXPECT_EQ(r.slot_order, (std::vector<ItemId>{101, 145}));
    EXPECT_FALSE(hero->moved.has_value()) << "a position that is not three numbers is ignored";
    EXPECT_EQ(hero->skin, -1);
    EXPECT_TRUE(hero->craft.is_crafted(101));
    EXPECT_EQ(hero->craft.crafted_list().size(), 1u);
    // Of the four entries only "3" passes: "7" and "x" are refused for their keys, and "1" because
    // its value is not an object.
    EXPECT_EQ(s.world->planet_store.size(), 1u);
    EXPECT_TRUE(s.world->planet_store.count(3));
    EXPECT_EQ(s.world->blocks().journal().entry_count("Терра"), 0u);
    // The belt is refreshed once for the whole load, not once for each field that could change it.
    EXPECT_EQ(hero->belt_refreshes, 1);
}

// A zero position gives no direction from the planet's centre, hence no up, and a non-finite one
// gives no place at all. The same hero is used throughout, so the valid position has to come last:
// once moved is set, it could no longer show that a later one was ignored.
TEST(SaveApply, position_zero_or_non_finite_is_ignored) {
    SaveFolder f;
    SaveScene s(false);
    auto* hero = s.world->parent()->make_child<FakeHero>();
    ASSERT_TRUE(f.save.apply_save(Json{{"player", {{"pos", {0, 0, 0}}}}}, s.world, hero, nullptr));
    EXPECT_FALSE(hero->moved.has_value());
    ASSERT_TRUE(f.save.apply_save(Json{{"player", {{"pos", {std::nan(""), 3000.0, 0}}}}}, s.world, hero, nullptr));
    EXPECT_FALSE(hero->moved.has_value());
    ASSERT_TRUE(f.save.apply_save(Json{{"player", {{"pos", {0, 3010.5, 0}}}}}, s.world, hero, nullptr));
    EXPECT_EQ(hero->moved, glm::dvec3(0, 3010.5, 0));
}

// With no crafted key in the player's record, the list at the top level is used. When the player's
// record has one, it replaces that list instead of joining it: the second load leaves 177 alone,
// without 101 and 132. Note the two shapes, a plain list at the top and a map of id to true in the
// player.
TEST(SaveApply, crafted_set_follows_the_player_record_first) {
    SaveFolder f;
    SaveScene s(false);
    auto* hero = s.world->parent()->make_child<FakeHero>();
    ASSERT_TRUE(f.save.apply_save(Json{{"crafted", {101, 132}}, {"player", Json::object()}}, s.world, hero, nullptr));
    EXPECT_EQ(hero->craft.crafted_list(), (std::vector<ItemId>{101, 132}));
    ASSERT_TRUE(f.save.apply_save(Json{{"crafted", {101, 132}}, {"player", {{"crafted", {{"177", true}}}}}}, s.world,
                                  hero, nullptr));
    EXPECT_EQ(hero->craft.crafted_list(), (std::vector<ItemId>{177}));
}

// The position is valid in both documents; only the ship's planet number differs. With the loaded
// planet 1, a ship recorded on planet 0 is not made, and one recorded on planet 1 is made at its
// saved point.
TEST(SaveApply, ship_only_on_its_own_planet) {
    SaveFolder f;
    SaveScene s(false);
    auto* hero = s.world->parent()->make_child<FakeHero>();
    ASSERT_TRUE(f.save.apply_save(Json{{"planet", 1}, {"ship", {{"pos", {1, 2, 3}}, {"planet", 0}}}}, s.world, hero,
                                  s.system));
    EXPECT_TRUE(hero->ships.empty());
    ASSERT_TRUE(f.save.apply_save(Json{{"planet", 1}, {"ship", {{"pos", {1, 2, 3}}, {"planet", 1}}}}, s.world, hero,
                                  s.system));
    EXPECT_EQ(hero->ships, std::vector<glm::dvec3>{glm::dvec3(1, 2, 3)});
    EXPECT_EQ(s.system->active, 1);
}

// Only a ship that still stands in the World is the hero's to keep: one that
// is being freed, or is gone, is written as none.
TEST(SaveApply, a_freed_ship_is_not_written) {
    SaveFolder f;
    SaveScene s;
    const glm::dvec3 spot = s.player->position_d() + glm::dvec3(0.0, 0.0, 14.0);
    ASSERT_TRUE(s.player->make_ship(spot));
    // Establishes that a standing ship is written, without which the two refusals below would
    // prove nothing.
    EXPECT_TRUE(f.save.build_document(s.world, s.player, s.system, nullptr).contains("ship"));
    // queue_free only marks the ship, which is removed in a later tree frame. A save can fall in
    // between, so the writer must look at the mark and not just at whether the hero has a ship.
    s.player->own_ship()->queue_free();
    EXPECT_FALSE(f.save.build_document(s.world, s.player, s.system, nullptr).contains("ship"));
    // A frame of zero length is enough to carry out the pending removal, after which the hero's
    // link to the ship reads as null.
    s.tree.frame(0.0);
    EXPECT_EQ(s.player->own_ship(), nullptr);
    EXPECT_FALSE(f.save.build_document(s.world, s.player, s.system, nullptr).contains("ship"));
}

// A skin of -1 and an empty name stand for "not in the file". A hero given as text is treated like
// an empty record, and world_name is read in each case no matter what the hero's record looks
// like.
TEST(SaveApply, hero_record_gives_names) {
    SaveFolder f;
    SaveScene s(false);
    auto* hero = s.world->parent()->make_child<FakeHero>();
    struct Case {
        Json hero;
        int skin;
        const char* name;
    };
    const Case cases[] = {{Json::object(), -1, ""}, {{{"skin", 7}}, 7, ""}, {{{"skin", 3}, {"name", "Ия"}}, 3, "Ия"},
                          {"text", -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero.dump());
        ASSERT_TRUE(f.save.apply_save(Json{{"hero", c.hero}, {"world_name", "Имя"}}, s.world, hero, nullptr));
        EXPECT_EQ(hero->skin, c.skin);
        EXPECT_EQ(hero->name, c.name);
        EXPECT_EQ(f.save.current_name, "Имя");
    }
}

// The document holds nothing but a version, and the hero is null, which a load accepts. Discovered
// planets do not survive from the running game: {0, 1, 2} shrinks to the default {0}. The day
// counter, in contrast, stays.
TEST(SaveApply, discovered_defaults_and_day_counter_kept) {
    SaveFolder f;
    SaveScene s(false);
    s.sky()->day = 4321;
    s.system->discovered = {0, 1, 2};
    ASSERT_TRUE(f.save.apply_save(Json{{"version", 2}}, s.world, nullptr, s.system));
    EXPECT_EQ(s.system->discovered, std::set<int>{0});
    EXPECT_EQ(s.system->active, 0);
    EXPECT_EQ(s.sky()->day, 4321) << "a file without night_day keeps the drawn counter";
    EXPECT_TRUE(s.world->wreck_placed);
}

// Older files lose their edits inside the city square of the planet in
// play (and only there); everything is generated again.
TEST(SaveApply, version_one_drops_city_edits_only_on_the_city_planet) {
    // The two planets are looked up by their profiles, so the test does not depend on where cities
    // stand in the table. Both must exist, or the cases below would have nothing to compare.
    int city = -1, plain = -1;
    for (int k = 0; k < PlanetTable::COUNT; ++k) {
        const PlanetProfile p = PlanetTable::profile_of(k);
        if (p.city && city < 0) city = k;
        if (!p.city && plain < 0) plain = k;
    }
    ASSERT_GE(city, 0);
    ASSERT_GE(plain, 0);
    SaveFolder f;
    SaveScene s(false);
    // The city site is read from the active planet's terrain, so the city planet has to be entered
    // before city_group can find a cell in the square.
    s.system->change_planet(city);
    ASSERT_TRUE(s.world->terrain().city_site().present);
    Json in_city = city_group(*s.world);
    Json outside = Json::array({0, 3, 3, 100, int(Vox::STONE)});
    const std::string city_name(PlanetTable::PLANETS[size_t(city)].name);
    const std::string plain_name(PlanetTable::PLANETS[size_t(plain)].name);
    // The city planet gets two edits, one inside the square and one outside. The plain planet gets
    // the same cell as the one inside, to show that the cell's numbers alone do not cause a drop.
    Json city_edits = in_city;
    for (const Json& v : outside) city_edits.push_back(v);
    const Json edits = {{city_name, city_edits}, {plain_name, in_city}};

    struct Case {
        int planet;
        int version;
        size_t city_left;
        size_t plain_left;
    };
    // Each row gives the planet, the version and the edits left on both planets. Version 1 on the
    // city planet drops one of two; version 2 keeps both; version 1 on the plain planet also keeps
    // both, since the city planet is not in play.
    const Case cases[] = {{city, 1, 1, 1}, {city, 2, 2, 1}, {plain, 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "planet " << c.planet << " version " << c.version);
        Json doc = {{"planet", c.planet}, {"edits", edits}};
        // A version 1 document is made by leaving the key out, so a missing version has to be read
        // as the oldest.
        if (c.version >= 2) doc["version"] = c.version;
        ASSERT_TRUE(f.save.apply_save(doc, s.world, nullptr, s.system));
        EXPECT_EQ(s.world->blocks().journal().entry_count(city_name), c.city_left);
        EXPECT_EQ(s.world->blocks().journal().entry_count(plain_name), c.plain_left);
    }
    // With no player chunk recorded, the pipeline has no earlier place to compare with and starts
    // afresh around the hero.
    EXPECT_EQ(s.world->pipeline().player_chunk(), ChunkPipeline::NO_CHUNK);
}

TEST(SaveApply, document_survives_deep_nesting_and_truncation) {
    SaveFolder f;
    // The brackets sit inside one field and a plain value follows them. That shows the reader
    // dropping the part that is too deep and still going on to read the health behind it.
    std::string deep = R"({"version": 2, "player": {"stats": )";
    for (int k = 0; k < 200000; ++k) deep += '[';
    for (int k = 0; k < 200000; ++k) deep += ']';
    deep += R"(, "health": 7}})";
    f.put("world_1.json", deep);
    // Cut off before its two closing braces, so it is not a whole document and must read as empty
    // instead of as a half-filled player.
    f.put("world_2.json", R"({"version": 2, "player": {"health": 7)");
    f.save.current_slot = "world_1";
    const Json doc = f.save.read_save();
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["player"]["health"], 7);
    SaveScene s(false);
    auto* hero = s.world->parent()->make_child<FakeHero>();
    ASSERT_TRUE(f.save.apply_save(doc, s.world, hero, nullptr));
    // The nested arrays do not reach the hero: statistics that are not an object are replaced with
    // an empty one.
    EXPECT_EQ(hero->loaded->record.stats, Json::object());
    EXPECT_LE(JsonRead::depth(doc), JsonRead::DEPTH_MAX + 1);
    f.save.current_slot = "world_2";
    EXPECT_TRUE(f.save.read_save().empty());
}

namespace {

// A scene whose World has the living parts too: trees (saplings), creatures
// (hatched chickens, picked mushrooms) and items (sapling markers), with the
// solar system storing planets as the game scene wires it.
struct LivingScene : SaveScene {
    // The solar system calls these two hooks when the planet changes: one gathers the record of
    // the planet left, the other rebuilds the planet entered. Without them a trip would not carry
    // the saplings over.
    LivingScene()
        : SaveScene(true, {WorldPart::HOUSES, WorldPart::SKY, WorldPart::TREES, WorldPart::ITEMS, WorldPart::CREATURES}) {
        system->collect_planet = &SaveRecords::collect_planet;
        system->restore_planet = &SaveRecords::restore_planet;
    }
    // The part is dereferenced without a check, so the list given to the base constructor has to
    // contain TREES, just as animals() needs CREATURES.
    TreesPart& trees() const { return *world->part<TreesPart>(); }
    AnimalLife& animals() const { return world->part<CreaturesPart>()->animals(); }
    // A cell a few layers above the hero's column, air in any planet's ground.
    BlockCell sky_cell(int di) const {
        // di shifts the column along i, which gives each sapling a cell of its own. Two scenes
        // with the hero at the same spot get the same cells, and the test below relies on this
        // when it compares them.
        const BlockCell c = Geom::block_at(player->position_d());
        return {c.face, c.i + di, c.j, Geom::LAYERS - 3};
    }
};

}  // namespace

TEST(SaveApply, growing_saplings_hatched_chickens_and_picked_spots_come_back) {
    SaveFolder f;
    f.save.new_slot("Сад");
    Json written;
    const glm::dvec3 picked_at(1.26, 2999.9, -0.74);
    {
        LivingScene a;
        // Picked mushrooms are kept by day, so the day is fixed first: the pick below is stored as
        // day 10, and an entry of day 7 is old enough to be pruned.
        a.sky()->day = 10;
        ASSERT_TRUE(a.trees().plant_sapling(a.sky_cell(0).face, a.sky_cell(0).i, a.sky_cell(0).j, a.sky_cell(0).y, 50.0));
        ASSERT_TRUE(a.trees().plant_sapling(a.sky_cell(2).face, a.sky_cell(2).i, a.sky_cell(2).j, a.sky_cell(2).y, 7.5));
        const glm::dvec3 here = a.player->position_d();
        a.animals().spawn_hatched(here, true, true, 2, 123.0);
        a.animals().spawn_hatched(here + glm::dvec3(2.0, 0.0, 0.0), false, false, 1, 0.0);
        a.animals().spawn_hatched(here, false, true, 0, 0.0)->take_damage(100, here);  // dead: not kept
        a.world->part<CreaturesPart>()->mushroom_picked(picked_at);
        a.animals().mushrooms().mush_picked["9,9,9"] = 7;  // three days old: pruned
        ASSERT_TRUE(f.save.save_game(a.world, a.player, a.system, nullptr));
        written = f.save.read_save();
    }
    ASSERT_EQ(written["saplings"].size(), 2u);
    EXPECT_EQ(written["saplings"][0]["left"], 50.0);
    // The key is the position doubled and rounded: 1.26 gives 2.52 and so 3, 2999.9 gives 6000,
    // and -0.74 gives -1.48 and so -1. Picks within about half a unit can thus share one key.
    EXPECT_EQ(written["mush_picked"], (Json{{"3,6000,-1", 10}}));
    ASSERT_EQ(written["hatched"].size(), 2u);
    // A row starts with the three numbers of the position, followed by a flag, the age, a second
    // flag and the coat. Places in the row carry the meaning, so a change of order would break
    // files already written.
    EXPECT_EQ(written["hatched"][0][3], true);
    EXPECT_EQ(written["hatched"][0][4], 123.0);
    EXPECT_EQ(written["hatched"][0][5], true);
    EXPECT_EQ(written["hatched"][0][6], 2);

    LivingScene b;
    ASSERT_TRUE(f.save.apply_save(written, b.world, b.player, b.system));
    const std::vector<TreesPart::SaplingRecord>& saplings = b.trees().saplings();
    ASSERT_EQ(saplings.size(), 2u);
    EXPECT_EQ(saplings[0].cell, b.sky_cell(0));
    EXPECT_DOUBLE_EQ(saplings[0].left, 50.0);
    EXPECT_TRUE(saplings[0].node) << "each sapling stands in its cell again";
    const std::vector<Chicken*>& birds = b.animals().chickens();
    ASSERT_EQ(birds.size(), 2u);
    EXPECT_TRUE(birds[0]->hatched && birds[0]->chick && birds[0]->rooster);
    EXPECT_EQ(birds[0]->coat, 2);
    EXPECT_DOUBLE_EQ(birds[0]->age, 123.0);
    EXPECT_FALSE(birds[1]->chick || birds[1]->rooster);
    EXPECT_EQ(b.animals().mushrooms().mush_picked, (std::map<std::string, int64_t>{{"3,6000,-1", 10}}));

    // Saved again, the same records (the birds rise a little from the hatching lift).
    Json again = f.save.build_document(b.world, b.player, b.system, nullptr);
    EXPECT_EQ(again["saplings"], written["saplings"]);
    EXPECT_EQ(again["mush_picked"], written["mush_picked"]);
    ASSERT_EQ(again["hatched"].size(), 2u);
    // Starts at 3 to skip the position, which the hatching lift changes on each load; the
    // remaining four values have to match exactly.
    for (size_t k = 0; k < 2; ++k)
        for (size_t e = 3; e < 7; ++e) EXPECT_EQ(again["hatched"][k][e], written["hatched"][k][e]) << k << " " << e;
}

TEST(SaveApply, a_planet_trip_keeps_the_saplings_of_the_planet_left) {
    LivingScene s;
    const BlockCell cell = s.sky_cell(1);
    ASSERT_TRUE(s.trees().plant_sapling(cell.face, cell.i, cell.j, cell.y, 40.0));
    // Leaving moves the saplings of planet 0 out of the trees part and into the World's store
    // under key 0, so they neither grow on planet 2 nor get lost. Coming back restores the same
    // cell with the same time left.
    s.system->change_planet(2);
    EXPECT_TRUE(s.trees().saplings().empty());
    ASSERT_EQ(s.world->planet_store.count(0), 1u);
    EXPECT_EQ(s.world->planet_store[0]["saplings"].size(), 1u);
    s.system->change_planet(0);
    ASSERT_EQ(s.trees().saplings().size(), 1u);
    EXPECT_EQ(s.trees().saplings()[0].cell, cell);
    EXPECT_DOUBLE_EQ(s.trees().saplings()[0].left, 40.0);
}

// The cleared mark is kept under the planet's name, in a set. The first check shows that the
// planet is not marked beforehand, so the mark in the file must come from the boss's death.
TEST(SaveApply, a_killed_site_boss_leaves_its_planet_cleared_across_a_save) {
    SaveFolder f;
    f.save.new_slot("Обломки");
    Json written;
    std::string planet;
    {
        LivingScene a;
        planet = a.world->planet_name();
        EXPECT_EQ(a.world->derelict_cleared.count(planet), 0u);
        a.world->part<CreaturesPart>()->derelict_boss_died(*a.world, a.player->position_d());
        EXPECT_EQ(a.world->derelict_cleared, (std::set<std::string>{planet}));
        ASSERT_TRUE(f.save.save_game(a.world, a.player, a.system, nullptr));
        written = f.save.read_save();
    }
    EXPECT_EQ(written["derelict_cleared"], (Json{planet}));
    LivingScene b;
    ASSERT_TRUE(f.save.apply_save(written, b.world, b.player, b.system));
    EXPECT_EQ(b.world->derelict_cleared.count(planet), 1u) << "the boss of a cleared planet does not come back";
}

// A loaded game of many chests reads the chest's model once: every chest
// has its model, all draw the same meshes, each from nodes of its own.
TEST(SaveApply, chests_loaded_from_a_save_share_one_read_of_their_model) {
    SaveFolder f;
    f.save.new_slot("Сундуки");
    Json written;
    {
        SaveScene a(true, {WorldPart::PROPS});
        const glm::dvec3 spot = a.player->position_d();
        for (int k = 0; k < 4; ++k) {
            auto* chest = a.world->make_child<PlacedProp>();
            chest->set_object_transform(spot + glm::dvec3(k, 0, 0), SaveRecords::upright_basis(spot));
            chest->setup(Items::CHEST);
            // Each chest gets a different number of apples, 1 to 4, so the chests differ in
            // contents while their model is the same.
            chest->bio = {{Items::APPLE, k + 1}};
        }
        ASSERT_TRUE(f.save.save_game(a.world, a.player, a.system, nullptr));
        written = f.save.read_save();
    }
    SaveScene b(true, {WorldPart::PROPS});
    ASSERT_TRUE(f.save.apply_save(written, b.world, b.player, b.system));
    const std::vector<PlacedProp*> chests = b.all<PlacedProp>();
    ASSERT_EQ(chests.size(), 4u);
    std::shared_ptr<engine::Mesh> shared;
    std::vector<engine::Node*> nodes;
    for (PlacedProp* c : chests) {
        ASSERT_TRUE(c->look().model_loaded());
        engine::MeshInstance3D* mi = nullptr;
        // Follows the first child at each level until it meets a mesh instance. It stops with null
        // at a node without children, which the check after the loop reports.
        for (engine::Node* n = c->look().mesh(); n && !mi; n = n->children().empty() ? nullptr : n->children().front())
            mi = dynamic_cast<engine::MeshInstance3D*>(n);
        ASSERT_NE(mi, nullptr);
        // The first chest sets the mesh that the others are compared with. Equal pointers mean one
        // shared mesh, not merely equal data.
        if (!shared) shared = mi->mesh;
        EXPECT_EQ(mi->mesh, shared);
        // The node must not have been seen on an earlier chest: a node has one place in the tree,
        // so only the mesh can be shared, never the instance that draws it.
        EXPECT_EQ(std::count(nodes.begin(), nodes.end(), mi), 0);
        nodes.push_back(mi);
    }
}
