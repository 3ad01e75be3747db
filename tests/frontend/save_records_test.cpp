/*
 * Checks how objects standing in a World become Json records and how those records become objects
 * again. Some tests restore hand-written lists with bad entries and look at what was kept; others
 * collect a record, restore it into a second World and collect again. The wear, ammunition and
 * journal tests need no World, and the last one runs the same functions through the solar system's
 * planet change.
 */
#include "frontend/save_records.h"

#include <gtest/gtest.h>

#include "frontend/save_scene.h"
#include "items/corpse.h"
#include "items/items.h"
#include "items/potato_plant.h"
#include "planet/edit_journal.h"
#include "planet/vox.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"

using engine::Json;

TEST(SaveRecords, props_come_back_with_jobs_open_state_and_cells) {
    SaveScene s(false);
    Json smelt = Json::array();
    // Ten jobs with 5 to 14 seconds left, two more than a queue holds. The first eight are kept in
    // order, so job 3 has 5 + 3 = 8 seconds left.
    for (int k = 0; k < 10; ++k) smelt.push_back(Json::array({Items::IRON_INGOT, 1, 5.0 + k, 20.0}));
    const Json list = Json::array({
        Json{{"item", Vox::FURNACE}, {"smelt", smelt}, {"charge", -4.0}, {"bio", {{"101", 3}, {"99999", 2}}}},
        Json{{"item", Items::DOOR}, {"open", true}, {"cell", {{"face", 4}, {"i", 10}, {"j", 11}, {"y", 70}}}},
        Json{{"item", Items::CHEST}, {"open", true}, {"support", Json::object()}},
        Json{{"item", Items::STOVE}, {"smelt", Json::array({Json::array({101, 1, 2}), "x", Json::array({101, "a", 1, 2})})}},
    });
    // Bad values cost only themselves: the charge of -4 becomes 0 and the unknown item 99999 is
    // dropped, while the furnace and its three ingots stay.
    SaveRecords::restore_props(s.world, list);
    const auto props = s.all<PlacedProp>();
    ASSERT_EQ(props.size(), 4u);
    ASSERT_EQ(props[0]->smelt_jobs.size(), 8u) << "a queue holds at most 8 jobs";
    EXPECT_EQ(props[0]->smelt_jobs[3].left, 8.0);
    EXPECT_EQ(props[0]->smelt_jobs[3].total, 20.0);
    EXPECT_EQ(props[0]->stored_charge, 0.0);
    EXPECT_EQ(props[0]->bio, (Inventory{{101, 3}}));
    EXPECT_TRUE(props[1]->open);
    EXPECT_EQ(props[1]->cell, (BlockCell{4, 10, 11, 70}));
    EXPECT_FALSE(props[2]->open) << "a chest's use needs a user";
    EXPECT_TRUE(props[3]->smelt_jobs.empty()) << "rows that are not four numbers are dropped";

    // Captures the repaired props, not the list that was given, so the queue is written with eight
    // jobs. The chest's empty support is still written as an empty object.
    const Json back = SaveRecords::capture_props(s.world);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[1]["cell"], (Json{{"face", 4}, {"i", 10}, {"j", 11}, {"y", 70}}));
    EXPECT_EQ(back[2]["support"], Json::object());
    EXPECT_EQ(back[0]["smelt"].size(), 8u);
    EXPECT_EQ(back[0]["smelt"][0], (Json::array({Items::IRON_INGOT, 1, 5.0, 20.0})));
}

TEST(SaveRecords, pods_potatoes_lamps_and_graves) {
    SaveScene s(false);
    SaveRecords::restore_pods(s.world, Json::array({Json{{"pos", {1, 2, 3}}, {"bio", Json::object()}},
                                                    Json{{"bio", {{"161", 4}}}}}));
    const auto pods = s.all<Pod>();
    ASSERT_EQ(pods.size(), 2u);
    EXPECT_TRUE(pods[0]->bio.empty()) << "the two starting rations are not brought back";
    EXPECT_EQ(pods[1]->bio, (Inventory{{161, 4}}));
    EXPECT_TRUE(pods[0]->lid_open() || !pods[0]->lid());
    EXPECT_EQ(pods[0]->position_d(), glm::dvec3(1, 2, 3));

    // A plant with 0 seconds left and one with no time in its record both come back ripe; the one
    // with 40 seconds goes on growing.
    SaveRecords::restore_potatoes(s.world, Json::array({Json{{"pos", {0, 3000, 0}}, {"grow_left", 0}},
                                                        Json{{"pos", {0, 3000, 0}}},
                                                        Json{{"grow_left", 40.0}, {"wild", true}}}));
    const auto potatoes = s.all<PotatoPlant>();
    ASSERT_EQ(potatoes.size(), 3u);
    EXPECT_TRUE(potatoes[0]->ripe());
    EXPECT_TRUE(potatoes[1]->ripe());
    EXPECT_FALSE(potatoes[2]->ripe());
    EXPECT_TRUE(potatoes[2]->wild);

    // A lamp's record is a bare position of three numbers. The short row, the text and the row
    // with a text coordinate are skipped, which leaves one lamp.
    SaveRecords::restore_lamps(s.world, Json::array({Json::array({0, 3000, 1}), Json::array({1, 2}), "lamp",
                                                     Json::array({1, "2", 3})}));
    EXPECT_EQ(s.all<PlacedLamp>().size(), 1u);

    SaveRecords::restore_corpses(s.world, Json::array({Json{{"who", "Аня"}, {"t", 55.0}, {"loot", {{"101", 1}}}},
                                                       Json{{"loot", {{"132", 1}}}}, 7}));
    const auto graves = s.all<Corpse>();
    ASSERT_EQ(graves.size(), 2u);
    EXPECT_EQ(graves[0]->died_unix, 55.0);
    EXPECT_GT(graves[1]->died_unix, 1.0e9) << "a grave saved without a time dies at the load";
    // Each grave left out has its own reason: this one has no loot, and the next has loot but is
    // risen. Only Аня's grave is written.
    graves[1]->loot.clear();
    auto* risen = s.world->make_child<Corpse>();
    risen->loot[101] = 1;
    risen->risen = true;
    const Json back = SaveRecords::capture_corpses(s.world);
    ASSERT_EQ(back.size(), 1u) << "empty and risen graves are not kept";
    EXPECT_EQ(back[0]["who"], "Аня");
}

// Compares two collected records instead of the objects, so a field that is written but not
// restored shows up as a difference.
TEST(SaveRecords, planet_record_round_trip) {
    SaveScene a(false);
    auto* prop = a.world->make_child<PlacedProp>();
    prop->set_object_transform({1.5, 2999.0, -3.25}, SaveRecords::upright_basis({1.5, 2999.0, -3.25}));
    prop->wire_mount = {0.0, 0.0, 1.0};
    prop->setup(Vox::FURNACE);
    prop->support = {1, 2, 3, 4};
    prop->stored_charge = 12.5;
    prop->start_smelt(Items::IRON_INGOT, 2, 30.0);
    // Time left and total are made to differ, 11 against 30, so mixing them up would show.
    prop->smelt_jobs.back().left = 11.0;
    auto* pod = a.world->make_child<Pod>();
    pod->bio = {{161, 3}};
    auto* potato = a.world->make_child<PotatoPlant>();
    potato->set_grow_left(12.0);
    potato->cell = {4, 100, 101, 65};
    auto* lamp = a.world->make_child<PlacedLamp>();
    lamp->position = {3.0, 2998.0, 1.0};
    auto* grave = a.world->make_child<Corpse>();
    grave->loot = {{101, 2}};
    grave->cause = "Волк";
    const Json record = SaveRecords::collect_planet(a.world);

    SaveScene b(false);
    SaveRecords::restore_planet(b.world, record);
    EXPECT_EQ(SaveRecords::collect_planet(b.world), record);
}

// Wear is kept only for items that wear out, and only strictly between 0 and full durability. 0,
// the full value, a block and a key that is no number are all dropped.
TEST(SaveRecords, wear_and_cells_are_filtered) {
    const int pick = Items::PICK_STONE;
    const int full = Items::durability_of(pick);
    ASSERT_GT(full, 2);
    const Json wear = {{std::to_string(pick), full - 1}, {std::to_string(Items::AXE_WOOD), 0},
                       {std::to_string(Items::PICK_IRON), Items::durability_of(Items::PICK_IRON)},
                       {std::to_string(Vox::STONE), 5}, {"junk", 3}};
    EXPECT_EQ(SaveRecords::unpack_wear(wear), (std::map<int, int>{{pick, full - 1}}));
    EXPECT_TRUE(SaveRecords::unpack_wear(Json::array({1, 2})).empty());

    ASSERT_FALSE(Items::weapons().empty());
    const WeaponRow& gun = Items::weapons()[0];
    const Json ammo = {{std::to_string(gun.gun), 50}, {std::to_string(Items::APPLE), 3}};
    // 50 shots are cut to what one cell gives. An apple is no gun, so its entry goes, and a
    // negative count is dropped instead of raised to 0.
    EXPECT_EQ(SaveRecords::unpack_ammo(ammo), (std::map<int, int>{{gun.gun, gun.shots_per_cell}}));
    EXPECT_TRUE(SaveRecords::unpack_ammo(Json{{std::to_string(gun.gun), -2}}).empty());
}

TEST(SaveRecords, journal_unpacks_whole_groups_only) {
    EditJournal j;
    // Twelve numbers make two groups of five with two left over, and the leftovers are ignored.
    Json flat = Json::array({4, 10, 11, 200, int(Vox::STONE), 4, 10, 11, 201, int(Vox::DIRT), 4, 10});
    SaveRecords::unpack_journal(j, Json{{"Терра", flat}, {"Арида", "oops"}});
    EXPECT_EQ(j.entry_count("Терра"), 2u);
    // A later group for one cell wins; whole reals count as integers.
    SaveRecords::unpack_journal(j, Json{{"Терра", {4, 1, 1, 7, 1, 4.0, 1, 1, 7, 3.0}}});
    ASSERT_EQ(j.entry_count("Терра"), 1u);
    EXPECT_EQ(j.chunk_edits("Терра", ChunkKey{4, 1, 1})->at(7), 3);
    EXPECT_EQ(SaveRecords::pack_journal(j), (Json{{"Терра", {4, 1, 1, 7, 3}}}));
}

// A null World still yields all six lists, empty, so readers find each key. Restoring into null
// does nothing.
TEST(SaveRecords, no_world_captures_nothing) {
    EXPECT_EQ(SaveRecords::collect_planet(nullptr),
              (Json{{"props", Json::array()}, {"potatoes", Json::array()}, {"saplings", Json::array()},
                    {"pods", Json::array()}, {"lamps", Json::array()}, {"corpses", Json::array()}}));
    SaveRecords::restore_planet(nullptr, Json{{"props", {Json::object()}}});
}

// Offline planet trips keep each planet's objects in the World's store.
TEST(SaveRecords, planet_change_keeps_the_objects_of_the_planet_left) {
    SaveScene s(false);
    s.system->collect_planet = &SaveRecords::collect_planet;
    s.system->restore_planet = &SaveRecords::restore_planet;
    auto* lamp = s.world->make_child<PlacedLamp>();
    lamp->position = {0.0, 3001.0, 0.0};
    s.system->change_planet(1);
    ASSERT_TRUE(s.world->planet_store.count(0));
    EXPECT_EQ(s.world->planet_store[0]["lamps"].size(), 1u);
    // The lamp of the planet left is not checked until a frame has run, which lets the tree remove
    // nodes waiting to be freed.
    s.tree.frame(1.0 / 60.0);
    EXPECT_TRUE(s.all<PlacedLamp>().empty());
    s.system->change_planet(0);
    EXPECT_FALSE(s.world->planet_store.count(0)) << "the record is taken out when the planet is entered";
    ASSERT_EQ(s.all<PlacedLamp>().size(), 1u);
    EXPECT_EQ(s.all<PlacedLamp>()[0]->position, glm::dvec3(0.0, 3001.0, 0.0));
}
