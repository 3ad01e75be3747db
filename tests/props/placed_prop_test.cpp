/*
 * Checks placed props across their whole life: setup from the kind table, alignment to the planet,
 * ownership, use, strikes, state from the network, saved rows and shipped models. Tests place
 * props in a scene whose services are fakes, act through use, hit or a received state, and then
 * read the prop, the fake player and the list of sent requests. Online behaviour starts only after
 * the scene goes online, and state is sent only for props that have a network id. Without a
 * resource folder, props stand as plain boxes, which keeps most tests independent of the model
 * files.
 */
#include "props/placed_prop.h"

#include <cmath>
#include <fstream>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/light_3d.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "player/player_tables.h"
#include "props/fake_prop_danger.h"
#include "props/fake_prop_sky.h"
#include "props/prop_fixture.h"
#include "props/prop_frame.h"
#include "props/prop_kinds.h"
#include "props/prop_model.h"

namespace {

int drops_in(World& w) {
    int n = 0;
    for (engine::Node* c : w.children())
        if (dynamic_cast<DropItem*>(c) && !c->is_queued_for_deletion()) ++n;
    return n;
}

}  // namespace

TEST(PropKinds, one_row_for_every_home_prop_and_nothing_else) {
    for (ItemId it : PlayerTables::HOME_PROPS) EXPECT_TRUE(PropKinds::is_kind(it)) << it;
    // Together with the loop above, equal sizes mean the table has no extra kind, provided the
    // list of home props has no repeats.
    EXPECT_EQ(PropKinds::ROWS.size(), std::size(PlayerTables::HOME_PROPS));
    int devices = 0, facing = 0, mounted = 0;
    for (const PropKindRow& r : PropKinds::ROWS) {
        devices += r.device;
        facing += r.facing;
        mounted += r.mounted;
    }
    // Fixed totals make a changed flag in any row show up here, so a new kind usually means
    // updating these numbers too.
    EXPECT_EQ(devices, 12);
    EXPECT_EQ(facing, 21);
    EXPECT_EQ(mounted, 3);
}

TEST(PlacedPropSetup, every_kind_without_models_is_its_box_with_its_collision_layer_and_zone) {
    PropScene s;  // no resource folder: every model is missing
    for (const PropKindRow& r : PropKinds::ROWS) {
        SCOPED_TRACE(r.item);
        PlacedProp* p = s.make(r.item);
        EXPECT_EQ(p->item, r.item);
        EXPECT_TRUE(p->is_in_group(PlacedProp::PROPS_GROUP));
        EXPECT_FALSE(p->look().model_loaded());
        ASSERT_NE(p->look().mesh(), nullptr);
        EXPECT_EQ(p->look().mesh()->name(), "Mesh");
        EXPECT_EQ(p->body().size(), r.size);
        EXPECT_DOUBLE_EQ(p->body().lift(), r.lift);
        const auto& boxes = p->body().boxes();
        if (r.item == ItemIds::STAIRS) {
            ASSERT_EQ(boxes.size(), 2u);
            // The lower step fills the whole footprint up to 0.5. The upper one covers half the
            // depth: centred at height 0.75 and z 0.275, it spans 0.5 to 1.0 upward and 0 to 0.55
            // in z.
            EXPECT_EQ(boxes[0].size, glm::dvec3(1.1, 0.5, 1.1));
            EXPECT_EQ(boxes[1].size, glm::dvec3(1.1, 0.5, 0.55));
            EXPECT_EQ(boxes[1].centre, glm::dvec3(0.0, 0.75, 0.275));
        } else if (PropKinds::is_fence_like(r.item)) {
            // Arms add further boxes depending on the fit, so only the first box and its height
            // are fixed for fences and gates.
            ASSERT_GE(boxes.size(), 1u);
            EXPECT_DOUBLE_EQ(boxes[0].size.y, 2.4);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].size, r.size);
            EXPECT_EQ(boxes[0].centre, glm::dvec3(0.0, r.lift, 0.0));
            EXPECT_NE(boxes[0].body, engine::NO_BODY);
        }
        // Ladders and wall-mounted props sit on layer 3 instead of the solid layer 1.
        const bool pass = r.item == ItemIds::LADDER || r.mounted;
        EXPECT_EQ(p->body().layer(), engine::layer_bit(pass ? 3 : 1));
        EXPECT_DOUBLE_EQ(p->body().zone_radius(), r.item == ItemIds::LADDER ? 1.2 : 0.9);
    }
}

TEST(PlacedPropSetup, unknown_kind_gets_the_default_cube) {
    PropScene s;
    PlacedProp* p = s.make(9999);
    EXPECT_EQ(p->body().size(), glm::dvec3(0.8));
    // The lift is half the height, so the cube rests on the prop's origin.
    EXPECT_DOUBLE_EQ(p->body().lift(), 0.4);
}

TEST(PlacedPropSetup, truncated_or_garbage_model_falls_back_to_the_box) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lv_props_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models/Household");
    std::ofstream(dir / "models/Household/chest.glb", std::ios::binary) << "glTF\x02\x00\x00\x00garbage";
    std::ofstream(dir / "models/Household/safe.glb", std::ios::binary) << "not a model at all";
    PropScene s;
    // Has to be set before the props are made, since they look for their model during setup.
    s.services.resource_dir = dir;
    // Twice: the second prop of a kind takes the model already read.
    for (int round = 0; round < 2; ++round)
        for (int it : {int(ItemIds::CHEST), int(ItemIds::SAFE)}) {
            PlacedProp* p = s.make(it);
            // A failed read must give the same fallback when the kind is asked for again, not a
            // half-built model.
            EXPECT_FALSE(p->look().model_loaded()) << it << " round " << round;
            EXPECT_EQ(p->body().boxes().at(0).size, PropKinds::size_of(it));
        }
    std::filesystem::remove_all(dir);
}

TEST(AlignToSurface, orthonormal_and_right_handed_at_face_centres_and_near_the_poles) {
    // Face centres, plus points close to both y poles, where a basis built from a fixed reference
    // axis would be nearly parallel to up and lose its length.
    std::vector<glm::dvec3> points = {{3000, 0, 0}, {-3000, 0, 0}, {0, 3000, 0}, {0, -3000, 0}, {0, 0, 3000},
                                      {0, 0, -3000}, {1.0, 2999.9, 0.5}, {-0.3, -2999.0, 80.0}, {900, 2860, 0}};
    for (const glm::dvec3& at : points) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y << "," << at.z);
        const glm::dmat3 b = PropFrame::surface_basis(at);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::length(b[k]), 1.0, 1e-9);
        EXPECT_NEAR(glm::dot(b[0], b[1]), 0.0, 1e-9);
        EXPECT_NEAR(glm::dot(b[1], b[2]), 0.0, 1e-9);
        // Minus one would also be orthonormal but mirrored, which would turn models inside out.
        EXPECT_NEAR(glm::determinant(b), 1.0, 1e-9);
        EXPECT_NEAR(glm::dot(b[1], glm::normalize(at)), 1.0, 1e-12);
    }
}

TEST(AlignToSurface, mounted_kinds_take_y_along_the_mount_on_walls_and_ceilings) {
    const glm::dvec3 at(0, 0, 3000);
    // At this point up is +z, so the mounts are a wall, a ceiling facing down, and another wall.
    for (const glm::dvec3& mount : {glm::dvec3(1, 0, 0), glm::dvec3(0, 0, -1), glm::dvec3(0, -1, 0)}) {
        const glm::dmat3 b = PropFrame::mount_basis(at, mount);
        EXPECT_NEAR(glm::dot(b[1], mount), 1.0, 1e-12);
        EXPECT_NEAR(glm::determinant(b), 1.0, 1e-9);
    }
}

TEST(PropOwnership, mine_by_builder_network_crack_and_claim) {
    struct Case {
        const char* name;
        int64_t built_by;
        bool online;
        bool cracked;
        bool own_safe_near;  // the builder's safe claims the spot
        bool want;
    };
    // A prop is refused only when everything speaks against the player: online, built by someone
    // else, that owner's safe not cracked, and the spot inside the owner's claim. Each of the
    // other rows lifts one of these conditions.
    const Case cases[] = {
        {"nobody built it", 0, true, false, true, true},
        {"offline", 42, false, false, true, true},
        {"my own", 7, true, false, true, true},
        {"cracked owner", 42, true, true, true, true},
        {"inside the builder's claim", 42, true, false, true, false},
        {"outside the builder's claim", 42, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s;
        if (c.online) s.go_online();
        if (c.cracked) s.net.cracked.push_back(42);
        if (c.own_safe_near) {
            // Three cells away is close enough for the safe's claim to cover the chest. It must
            // have the same builder, as the row is about the owner's own safe.
            PlacedProp* safe = s.make(ItemIds::SAFE, PropScene::cell_at(3, 0));
            safe->built_by = c.built_by;
        }
        PlacedProp* chest = s.make(ItemIds::CHEST);
        chest->built_by = c.built_by;
        EXPECT_EQ(chest->mine(), c.want);
    }
}

TEST(PropUse, foreign_prop_notice_and_a_foreign_safe_asks_the_server) {
    PropScene s;
    s.go_online();
    PlacedProp* safe = s.make(ItemIds::SAFE);
    safe->built_by = 42;
    safe->net_id = 77;
    // Placed next to the safe so that it falls inside the owner's claim; outside it the chest
    // would count as the player's.
    PlacedProp* chest = s.make(ItemIds::CHEST, PropScene::cell_at(1, 0));
    chest->built_by = 42;
    FakeUser u;
    chest->use(&u);
    EXPECT_EQ(u.last(), "Это имущество игрока игрок42");
    EXPECT_EQ(u.panels, 0);
    safe->use(&u);
    // A foreign safe does not simply refuse: the touch goes to the server, and no panel opens
    // locally.
    EXPECT_EQ(s.net.sent.back(), "safe 77");
    EXPECT_EQ(u.panels, 0);
}

TEST(PropUse, kinds_route_to_panels_crafting_and_notices) {
    PropScene s;
    FakeUser u;
    s.make(ItemIds::CHEST)->use(&u);
    EXPECT_EQ(u.panels, 1);
    s.make(Vox::TABLE, PropScene::cell_at(2, 0))->use(&u);
    EXPECT_EQ(u.station, "table");
    s.make(Vox::FURNACE, PropScene::cell_at(4, 0))->use(&u);
    EXPECT_EQ(u.station, "furnace");
    s.make(ItemIds::LADDER, PropScene::cell_at(6, 0))->use(&u);
    EXPECT_EQ(u.last(), std::string(Items::name_of(ItemIds::LADDER)));
    s.make(ItemIds::BATTERY, PropScene::cell_at(8, 0))->use(&u);
    EXPECT_EQ(u.last(), "Аккумулятор: подключается к контроллеру проводом рядом с собой");
    s.make(ItemIds::STOVE, PropScene::cell_at(10, 0))->use(&u);
    EXPECT_EQ(u.station, "stove");
    // The stove opens its station even without power and adds a warning, so both are checked. Only
    // the beginning of the text is compared.
    EXPECT_EQ(u.last().rfind("Плита не подключена", 0), 0u);
}

TEST(PropHit, refused_strikes_never_count_and_the_third_accepted_takes_it_apart) {
    PropScene s;
    s.go_online();
    s.net.me = 7;
    PlacedProp* safe = s.make(ItemIds::SAFE, PropScene::cell_at(3, 0));
    safe->built_by = 42;
    PlacedProp* chest = s.make(ItemIds::CHEST);
    chest->built_by = 42;
    chest->net_id = 9;
    FakeUser u;
    // Inside its owner's claim another player's chest is not to be touched.
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(chest->hit(&u));
    EXPECT_EQ(u.last(), "Это имущество игрока игрок42");
    EXPECT_EQ(chest->strikes(), 0);
    // Once the owner's safe is cracked, strikes count.
    s.net.cracked.push_back(42);
    EXPECT_FALSE(chest->hit(&u));
    EXPECT_FALSE(chest->hit(&u));
    // The first two accepted blows return false and the third returns true. Had the refused ones
    // counted, the chest would have come apart sooner.
    EXPECT_TRUE(chest->hit(&u));
    EXPECT_EQ(Contents::count(u.bag, ItemIds::CHEST), 1);
    // The server is told with the prop's id, so other players lose the chest too.
    EXPECT_EQ(s.net.sent.back(), "gone 9");
    EXPECT_EQ(u.last(), std::string(Items::name_of(ItemIds::CHEST)) + " разобран");
    EXPECT_TRUE(chest->is_queued_for_deletion());
}

TEST(PropHit, door_bed_and_ladder_drop_as_pickups_and_offline_contents_scatter) {
    PropScene s;
    FakeUser u;
    PlacedProp* door = s.make(ItemIds::DOOR);
    for (int n = 0; n < 3; ++n) door->hit(&u);
    // Unlike a chest, a door goes to the ground as a pickup instead of into the striker's bag.
    EXPECT_EQ(Contents::count(u.bag, ItemIds::DOOR), 0);
    EXPECT_EQ(drops_in(*s.world), 1);
    PlacedProp* chest = s.make(ItemIds::CHEST, PropScene::cell_at(2, 0));
    chest->hud_container().load_bio(Items::STICK, 5);
    chest->hud_container().load_bio(Items::SHOVEL_WOOD, 1);
    for (int n = 0; n < 3; ++n) chest->hit(&u);
    EXPECT_EQ(Contents::count(u.bag, ItemIds::CHEST), 1);
    // One pickup from the door, one for the stack of sticks and one for the shovel. The chest
    // itself went into the bag.
    EXPECT_EQ(drops_in(*s.world), 3);
    EXPECT_TRUE(chest->bio.empty());
}

TEST(PropHit, a_working_furnace_hands_its_queue_over_and_stops_burning) {
    PropScene s;
    s.go_online();
    PlacedProp* f = s.make(Vox::FURNACE);
    f->net_id = 3;
    // Asserted because the rest of the test means nothing if the furnace refuses the job.
    ASSERT_TRUE(f->start_smelt(Items::COPPER_INGOT, 2, 30.0));
    FakeUser u;
    for (int n = 0; n < 3; ++n) f->hit(&u);
    // The unfinished job of two ingots goes to the player in full, though no burning time has
    // passed.
    EXPECT_EQ(Contents::count(u.bag, Items::COPPER_INGOT), 2);
    // Searched in the whole list because taking the furnace apart sends other requests as well, so
    // this one need not be last.
    EXPECT_NE(std::find(s.net.sent.begin(), s.net.sent.end(), "state 3 burn=0"), s.net.sent.end());
}

TEST(PropState, received_values_follow_their_key_rules) {
    PropScene s;
    PlacedProp* door = s.make(ItemIds::DOOR);
    door->apply_net_state("door", 5);  // not zero opens
    EXPECT_TRUE(door->open);
    const int sounds = door->sound_plays();
    door->apply_net_state("door", 1);  // already open: nothing, no sound
    // Servers may repeat a state; acting only on a change keeps the sound from playing again.
    EXPECT_EQ(door->sound_plays(), sounds);
    door->apply_net_state("door", 0);
    EXPECT_FALSE(door->open);
    door->apply_net_state("colour", 3);  // unknown keys change nothing
    EXPECT_FALSE(door->open);

    PlacedProp* ctl = s.make(ItemIds::CONTROLLER, PropScene::cell_at(2, 0));
    ctl->apply_net_state("chg", -40);
    // A negative charge is clamped to zero, while 250 below passes through unchanged.
    EXPECT_DOUBLE_EQ(ctl->stored_charge, 0.0);
    ctl->apply_net_state("chg", 250);
    EXPECT_DOUBLE_EQ(ctl->stored_charge, 250.0);

    PlacedProp* f = s.make(Vox::FURNACE, PropScene::cell_at(4, 0));
    f->apply_net_state("burn", 12);
    EXPECT_DOUBLE_EQ(f->burn_left(), 12.0);
    f->start_smelt(Items::COPPER_INGOT, 1, 5.0);
    f->apply_net_state("burn", 99);  // a station with its own jobs keeps its count
    // Once the furnace has a job of its own, the received 99 is ignored and the earlier 12 stays,
    // so the network cannot overwrite a local count.
    EXPECT_DOUBLE_EQ(f->burn_left(), 12.0);

    PlacedProp* sw = s.make(ItemIds::POWER_SWITCH, PropScene::cell_at(6, 0));
    // A timer in mid-run makes the reset visible: flipping a switch must bring the controller's
    // next grid pass forward to now.
    ctl->grid_timer = 0.7;
    sw->apply_net_state("sw", 1);
    EXPECT_TRUE(sw->open);
    EXPECT_DOUBLE_EQ(ctl->grid_timer, 0.0);
}

TEST(PropState, toggles_apply_locally_then_send_and_never_without_an_id) {
    PropScene s;
    s.go_online();
    PlacedProp* gate = s.make(ItemIds::GATE);
    FakeUser u;
    gate->use(&u);
    EXPECT_TRUE(gate->open);
    EXPECT_EQ(u.last(), "Калитка открыта");
    // The gate still opens for the player at once; only the message is held back, as the server
    // could not tell which prop it means.
    EXPECT_TRUE(s.net.sent.empty());  // no id yet: nothing sent
    gate->net_id = 12;
    gate->use(&u);
    EXPECT_EQ(u.last(), "Калитка закрыта");
    // The value sent is the state after the toggle, so closing sends 0.
    EXPECT_EQ(s.net.sent.back(), "state 12 door=0");
    // A save being replayed: no player, no notice, still toggles.
    gate->use(nullptr);
    EXPECT_TRUE(gate->open);
}

TEST(PropDoor, an_open_door_turns_its_box_about_the_hinge) {
    PropScene s;
    PlacedProp* door = s.make(ItemIds::DOOR);
    door->set_door(true);
    const auto& b = door->body().boxes().front();
    // Closed, the box is centred over the origin, 0.5 from a hinge at x -0.5. A quarter turn
    // swings that offset from +x to -z, giving a centre of (-0.5, 1.03, -0.5).
    EXPECT_NEAR(b.centre.x, -0.5, 1e-12);
    EXPECT_NEAR(b.centre.y, 1.03, 1e-12);
    EXPECT_NEAR(b.centre.z, -0.5, 1e-12);
    // The box itself must turn with its centre: its long side now lies along z, in either
    // direction.
    EXPECT_NEAR(std::abs((b.turn * glm::dvec3(1, 0, 0)).z), 1.0, 1e-12);
    door->set_door(false);
    // Closing has to restore the exact starting centre, with no rounding left over from the turn.
    EXPECT_EQ(door->body().boxes().front().centre, glm::dvec3(0.0, 1.03, 0.0));
}

TEST(PropSwitch, a_switch_without_a_lever_still_switches_and_tells) {
    PropScene s;
    // No models are loaded here, so there is no lever node to turn, and the switch must cope with
    // that.
    PlacedProp* sw = s.make(ItemIds::POWER_SWITCH, PropScene::cell_at(), glm::dvec3(0, 0, 1));
    FakeUser u;
    sw->use(&u);
    // For a switch, open means the circuit is broken, so the first use cuts the power and the
    // second restores it.
    EXPECT_TRUE(sw->open);
    EXPECT_EQ(u.last(), "Переключатель выключен: обесточено то, что подключено к проводу за ним");
    sw->use(&u);
    EXPECT_EQ(u.last(), "Переключатель включён");
}

TEST(PropLamp, an_electric_lamp_goes_dark_after_the_grid_grace) {
    PropScene s;
    double now = 10000.0;
    // The clock is captured by reference, so raising the variable moves time on without waiting.
    s.services.now_ms = [&now] { return now; };
    PlacedProp* lamp = s.make(ItemIds::ELECTRIC_LAMP, PropScene::cell_at(), glm::dvec3(0, 0, 1));
    lamp->powered = true;
    // Stands in for a grid pass that has just reached the lamp; the lamp stays powered only while
    // this mark is recent.
    lamp->grid_seen_ms = now;
    s.frame();
    EXPECT_TRUE(lamp->look().lamp_lit());
    EXPECT_TRUE(lamp->look().lamp_light()->is_in_group("world_fire_light"));
    // The grid has been silent for 3.6 s, longer than the lamp waits, so the next frame switches
    // it off by itself.
    now += 3600.0;
    s.frame();
    EXPECT_FALSE(lamp->powered);
    EXPECT_FALSE(lamp->look().lamp_lit());
    // Leaving the group matters as much as going dark, since membership marks the lamp as a
    // burning light.
    EXPECT_FALSE(lamp->look().lamp_light()->is_in_group("world_fire_light"));
}

TEST(PropRows, a_row_round_trips_and_bad_rows_are_refused) {
    PropScene s;
    PlacedProp* p = s.make(ItemIds::LADDER);
    p->support = PropScene::cell_at(0, 1);
    p->built_by = 31;
    const NetPropRow row = p->row();
    const std::optional<PropRowFields> f = PropRows::read(row);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->item, ItemIds::LADDER);
    EXPECT_EQ(*f->cell, p->cell);
    EXPECT_EQ(*f->support, p->support);
    EXPECT_EQ(f->built_by, 31);
    // The z axis follows from x and y in a right-handed basis, so comparing it checks both of
    // them.
    EXPECT_NEAR(glm::length(f->basis[2] - p->basis[2]), 0.0, 1e-9);

    struct Bad {
        const char* name;
        int at;
        double value;
    };
    // The second value is the slot to spoil: 0 is the kind, 2 lies in the position, 4 to 6 are the
    // x axis and 7 to 9 the y axis.
    const Bad bad[] = {{"unknown kind", 0, 4242}, {"fractional kind", 0, 165.5}, {"NaN position", 2, std::nan("")},
                       {"infinite axis", 5, INFINITY}, {"zero x axis", 4, 0.0}, {"zero y axis", 7, 0.0}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        NetPropRow r = row;
        r[size_t(b.at)] = b.value;
        // An axis is zero only when all three of its parts are, and the table clears just the
        // first, so the other two are cleared here.
        if (std::string(b.name) == "zero x axis") r[5] = r[6] = 0.0;
        if (std::string(b.name) == "zero y axis") r[8] = r[9] = 0.0;
        EXPECT_FALSE(PropRows::read(r));
    }
    NetPropRow no_cell = row;
    no_cell[13] = -1;
    // A negative cell is not an error: the row is still accepted and the field comes back empty.
    EXPECT_FALSE(PropRows::read(no_cell)->cell);
}

TEST(FishTrap, counts_down_only_with_a_worm_and_room_for_fish) {
    PropScene s;
    PlacedProp* trap = s.make(ItemIds::FISH_TRAP);
    trap->trap_tick(1.0);
    // A negative timer means idle: without bait no countdown starts.
    EXPECT_LT(trap->trap_timer(), 0.0);  // no worm: idle
    trap->hud_container().load_bio(ItemIds::WORM, 2);
    trap->trap_tick(1.0);
    // The countdown is drawn between 180 and 300 seconds, and this same tick already takes one
    // second off, hence 179 to 299.
    EXPECT_GE(trap->trap_timer(), 179.0);
    EXPECT_LE(trap->trap_timer(), 299.0);
    // Longer than the longest countdown, so a catch is certain. One catch costs one worm and adds
    // one fish.
    trap->trap_tick(400.0);
    EXPECT_EQ(Contents::count(trap->bio, ItemIds::WORM), 1);
    EXPECT_EQ(Items::trap_fish(trap->bio), 1);
}

TEST(Bed, offline_sleep_needs_evening_and_no_zombie_then_sleeps_until_morning) {
    PropScene s;
    double sun = 0.5;
    bool zombie = false;
    double clock = 0.3;
    // The fakes keep references to these variables, so changing them later changes what the bed is
    // told without replacing the services.
    s.services.sky = std::make_unique<FakePropSky>(sun, clock);
    s.services.danger = std::make_unique<FakePropDanger>(zombie);
    PlacedProp* bed = s.make(ItemIds::BED);
    FakeUser u;
    bed->use(&u);
    EXPECT_EQ(u.last(), "Спать можно только вечером или ночью");
    // The sun is checked before danger: with the sun low enough, the refusal now comes from the
    // zombie instead.
    sun = 0.12;  // exactly the limit still allows it
    zombie = true;
    bed->use(&u);
    EXPECT_EQ(u.last(), "Рядом кто-то есть. Спать нельзя");
    zombie = false;
    bed->use(&u);
    // The clock jumps as soon as sleep begins; waking comes later, after the frames below.
    EXPECT_DOUBLE_EQ(clock, 0.06);
    EXPECT_EQ(u.rests, 1);
    EXPECT_EQ(u.saves, 1);
    // About 3.3 seconds of frames, enough for the sleep to end. Waking must happen exactly once,
    // not on every frame after it.
    for (int n = 0; n < 200; ++n) s.frame(1.0 / 60.0);
    EXPECT_EQ(u.wakes, 1);
    EXPECT_EQ(u.last(), "Вы проспали до утра");
}

TEST(PlacedPropModels, shipped_models_load_fit_their_boxes_and_carry_their_named_nodes) {
    PropScene s;
    s.services.resource_dir = std::filesystem::path(LV_SOURCE_DIR) / "assets";
    for (const PropKindRow& r : PropKinds::ROWS) {
        // Kinds without a model file remain boxes, which the earlier test covers.
        if (r.model.empty()) continue;
        SCOPED_TRACE(r.item);
        PlacedProp* p = s.make(r.item);
        ASSERT_TRUE(p->look().model_loaded());
        if (r.fit == PropFit::BOX) {
            // Fitted: the model stands on the origin, inside the box, touching it on one axis.
            engine::Node3D holder;
            // Measuring a clone under an unturned holder gives the bounds in the prop's own frame
            // and leaves the placed model where it is.
            auto* copy = static_cast<engine::Node3D*>(holder.add_child(PropModel::clone(*p->look().mesh())));
            copy->position = p->look().mesh()->position;
            const engine::Aabb b = PropModel::bounds(holder);
            ASSERT_TRUE(b.valid);
            const glm::dvec3 want = r.item == ItemIds::STOVE ? PropKinds::STOVE_FIT_BOX : r.size;
            const glm::dvec3 got = glm::dvec3(b.max - b.min);
            EXPECT_NEAR(b.min.y, 0.0, 1e-4);
            for (int k = 0; k < 3; ++k) EXPECT_LE(got[k], want[k] + 1e-4);
            // The smallest ratio of box to model is 1 when the model touches the box on its
            // tightest axis. A model of 0.5 x 1 x 0.8 in a unit box gives 2, 1 and 1.25, so it
            // fits; a smallest ratio of 2 would mean it was scaled too small.
            EXPECT_NEAR(std::min({want.x / got.x, want.y / got.y, want.z / got.z}), 1.0, 1e-4);
        }
    }
    struct Named {
        int item;
        std::vector<std::string> nodes;
    };
    const Named named[] = {
        {ItemIds::FENCE, {"Picket_C", "Rail_Top", "Rail_Bottom"}},
        {ItemIds::WIND_TURBINE, {"Rotor"}},
        {ItemIds::POWER_SWITCH, {"Lever"}},
        {Vox::CUTTER, {"Blade", "Hub", "Ingot", "SlotGlow", "Wafer0", "Wafer3"}},
        {ItemIds::RECYCLER, {"RollerA", "RollerB", "Fan", "Led1", "Led3", "Scrap0", "Scrap3", "ScreenAnchor"}},
    };
    for (const Named& n : named) {
        PlacedProp* p = s.make(n.item, PropScene::cell_at(3, 3));
        // Parts are found by these names, so a model exported again with a renamed node fails
        // here.
        for (const std::string& node : n.nodes) EXPECT_NE(PropModel::find_named(p->look().mesh(), node), nullptr) << node;
    }
    PlacedProp* door = s.make(ItemIds::DOOR, PropScene::cell_at(5, 5));
    EXPECT_EQ(door->look().clip_named("Door_OpenAction"), "Door_OpenAction");
    // The gate's model is scaled to the fence height.
    PlacedProp* gate = s.make(ItemIds::GATE, PropScene::cell_at(7, 7));
    // Measured from the hinge, which carries the gate's leaf, so the gate lines up with the fence
    // posts beside it.
    EXPECT_NEAR(PropModel::height(*gate->look().hinge()), PropKinds::FENCE_H, 1e-3);
    // The lamp's glow copies light up with it.
    PlacedProp* lamp = s.make(ItemIds::ELECTRIC_LAMP, PropScene::cell_at(9, 9), glm::dvec3(0, 0, 1));
    lamp->look().set_lamp_lit(true);
    EXPECT_TRUE(lamp->look().lamp_lit());
}

namespace {

std::vector<engine::MeshInstance3D*> mesh_nodes(engine::Node* root) {
    // Parents come before children and children keep their order, so two copies of one model give
    // lists that can be compared index by index.
    std::vector<engine::MeshInstance3D*> out;
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(root)) out.push_back(mi);
    for (engine::Node* c : root->children())
        for (engine::MeshInstance3D* m : mesh_nodes(c)) out.push_back(m);
    return out;
}

}  // namespace

// A kind's model is read once; every prop of the kind shares its meshes and
// owns its nodes, so moving, hiding or recolouring one prop's parts leaves
// the others as they were.
TEST(PlacedPropModels, props_of_one_kind_share_the_meshes_and_own_their_nodes) {
    PropScene s;
    s.services.resource_dir = std::filesystem::path(LV_SOURCE_DIR) / "assets";
    const int kinds[] = {ItemIds::CHEST, ItemIds::POWER_SWITCH, ItemIds::DOOR, ItemIds::RECYCLER};
    int spot = 0;
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        PlacedProp* a = s.make(kind, PropScene::cell_at(spot, 0));
        PlacedProp* b = s.make(kind, PropScene::cell_at(spot, 2));
        // Moves on three cells so that pairs of different kinds do not overlap.
        spot += 3;
        ASSERT_TRUE(a->look().model_loaded() && b->look().model_loaded());
        const auto ma = mesh_nodes(a->look().mesh()), mb = mesh_nodes(b->look().mesh());
        ASSERT_EQ(ma.size(), mb.size());
        ASSERT_FALSE(ma.empty());
        for (size_t k = 0; k < ma.size(); ++k) {
            EXPECT_NE(ma[k], mb[k]);
            EXPECT_EQ(ma[k]->name(), mb[k]->name());
            // The same pointer, not merely equal contents: the geometry is held once for all props
            // of the kind.
            EXPECT_EQ(ma[k]->mesh, mb[k]->mesh);
        }
        EXPECT_EQ(a->look().mesh()->scale, b->look().mesh()->scale);
        // Remembered before the first prop is recoloured. An override belongs to the node, whereas
        // a change to the shared mesh would show up on the second prop as well.
        const auto before = mb[0]->active_material(0);
        auto own = std::make_shared<engine::StandardMaterial>();
        ma[0]->set_surface_override_material(0, own);
        ma[0]->visible = false;
        ma[0]->position += glm::vec3(1.0f);
        EXPECT_EQ(mb[0]->active_material(0), before);
        EXPECT_TRUE(mb[0]->visible);
        // Both nodes began at the same place in their models, so a difference now shows that only
        // the first one moved.
        EXPECT_NE(mb[0]->position, ma[0]->position);
    }
    // The door's opening clip comes with each copy.
    PlacedProp* door = s.make(ItemIds::DOOR, PropScene::cell_at(20, 20));
    EXPECT_EQ(door->look().clip_named("Door_OpenAction"), "Door_OpenAction");
}
