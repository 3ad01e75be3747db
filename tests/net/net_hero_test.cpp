// A real hero in a headless game scene joins the loopback server: its state
// rows carry its feet, the world's edits stream into its World, and the kit
// it left with comes back at the next login.
#include <gtest/gtest.h>

#include "../player/hero_scene.h"
#include "items/item_catalogue.h"
#include "world/item_ids.h"
#include "items/recipe_table.h"
#include "net/kit_ledger.h"
#include "net/join_stream.h"
#include "net/kit_rules.h"
#include "props/prop_services.h"
#include "props/props_part.h"
#include "net_rig.h"
#include "net_test_seam.h"

TEST(NetHero, a_joining_hero_sends_its_feet_gets_the_edits_and_its_kit_back) {
    NetRig rig;
    rig.start_server();
    Net* net = nullptr;
    HeroScene hs(1, true, [&](HeroScene& s) {
        net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
        net->avatar_models = false;
    });
    ASSERT_TRUE(hs.run_until_idle());
    // An edit the server keeps, a few layers above the ground at the spawn.
    const BlockCell c = hs.spawn_cell();
    const GridCell edit{c.face, c.i + 2, c.j, c.y + 6};
    rig.server->net->world.edits[0][edit] = Vox::STONE;
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    auto run = [&](double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) {
            rig.frame();
            hs.frame();
        }
    };
    run(1.0);
    ASSERT_EQ(net->mode, Net::Mode::CLIENT);
    EXPECT_EQ(net->local_hero(), hs.player);
    const int id = net->rpc().local_id();
    ASSERT_TRUE(rig.server->net->peers.count(id));
    const Net::PeerEntry& seen = rig.server->net->peers.at(id);
    const glm::dvec3 feet = hs.player->position_d() - hs.player->up_vector() * (Player::CAPSULE_HEIGHT / 2.0);
    EXPECT_LT(glm::distance(glm::dvec3(seen.pos), feet), 0.5);
    EXPECT_EQ(hs.world->get_block_ijy(edit.face, edit.i, edit.j, edit.y), Vox::STONE);

    // Leaving sends the kit; the next login brings it back onto the hero.
    hs.player->inv.give(ItemIds::APPLE, 3);
    net->leave();
    run(0.3);
    hs.player->inv.consume(ItemIds::APPLE);
    hs.player->inv.consume(ItemIds::APPLE);
    hs.player->inv.consume(ItemIds::APPLE);
    ASSERT_EQ(hs.player->inv.bag_contents().count(ItemIds::APPLE), 0u);
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    run(2.0);
    const Inventory bag = hs.player->inv.bag_contents();
    ASSERT_TRUE(bag.count(ItemIds::APPLE));
    EXPECT_EQ(bag.at(ItemIds::APPLE), 3);
}

// The hero puts apples into a chest the way the chest screen does, and the
// connection drops before its kit goes up: after the new login the server's
// copy of the bag and the hero's bag agree, and the apples exist once.
TEST(NetHero, a_put_then_a_lost_connection_leaves_one_count_of_the_items) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    Net* net = nullptr;
    HeroScene hs(1, true, [&](HeroScene& s) {
        net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
        net->avatar_models = false;
    });
    ASSERT_TRUE(hs.run_until_idle());
    auto run = [&](double seconds) {
        for (int k = 0; k < int(seconds * 60); ++k) {
            rig.frame();
            hs.frame();
        }
    };
    // The hero comes with 20 apples the server already holds in its kit.
    hs.player->inv.give(ItemIds::APPLE, 20);
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    run(1.0);
    const int id = net->rpc().local_id();
    const int64_t acc = srv.peers.at(id).acc;
    // As after an accepted kit: the server's copy is the hero's bag.
    engine::Json inv = engine::Json::object();
    for (const auto& [item, n] : hs.player->inv.bag_contents()) inv[std::to_string(item)] = n;
    (*srv.world.accounts.find(acc))["kit"] = KitRules::clean(engine::Json{{"inv", inv}});
    ASSERT_EQ(KitLedger::held(*srv.world.accounts.find(acc), ItemIds::APPLE), 20);
    // A chest of the hero's own beside it.
    const glm::dvec3 at = hs.player->position_d();
    const int64_t chest = int64_t(id) * 1000000 + 77;
    engine::Json row = engine::Json::array({int64_t(ItemIds::CHEST), at.x, at.y, at.z});
    while (row.size() < 21) row.push_back(0);
    row.push_back(acc);
    srv.world.props[0][chest] = row;

    ASSERT_TRUE(static_cast<HudNet&>(*net).ask_chest_put(0, chest, ItemIds::APPLE, 20));
    hs.player->inv.take_from_bag(ItemIds::APPLE, 20);
    run(0.2);
    ASSERT_EQ(srv.world.bio[0][chest][ItemIds::APPLE], 20);

    // What the hero crafts by hand after its kit went up goes in as well:
    // the server takes it as made from the inputs its copy holds.
    int index = -1;
    for (int k = 0; k < RecipeTable::RECIPE_COUNT && index < 0; ++k) {
        const Recipe& r = *RecipeTable::recipe(k);
        bool plain = r.station == Station::HAND && r.gate == 0;
        for (const ItemCount& in : r.inputs()) plain = plain && !ItemCatalogue::is_group(in.item);
        if (plain) index = k;
    }
    ASSERT_GE(index, 0);
    const Recipe& hand = *RecipeTable::recipe(index);
    for (const ItemCount& in : hand.inputs()) {
        hs.player->inv.give(in.item, in.count);
        KitLedger::grant(*srv.world.accounts.find(acc), in.item, in.count);
    }
    hs.player->inv.craft_state().mark_crafted(hand.out);
    ASSERT_TRUE(hs.player->inv.try_craft(index));
    ASSERT_TRUE(static_cast<HudNet&>(*net).ask_chest_put(0, chest, hand.out, 1));
    hs.player->inv.take_from_bag(hand.out, 1);
    run(0.2);
    EXPECT_EQ(srv.world.bio[0][chest][hand.out], 1);
    for (const ItemCount& in : hand.inputs())
        EXPECT_EQ(KitLedger::held(*srv.world.accounts.find(acc), in.item),
                  hs.player->inv.bag_contents().count(in.item) ? hs.player->inv.bag_contents().at(in.item) : 0);
    srv.rpc().transport()->disconnect_peer(id);
    run(0.5);
    ASSERT_NE(net->mode, Net::Mode::CLIENT);
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    run(2.0);
    ASSERT_EQ(net->mode, Net::Mode::CLIENT);
    const Inventory bag = hs.player->inv.bag_contents();
    const int64_t in_bag = bag.count(ItemIds::APPLE) ? bag.at(ItemIds::APPLE) : 0;
    EXPECT_EQ(KitLedger::held(*srv.world.accounts.find(acc), ItemIds::APPLE), in_bag);
    EXPECT_EQ(in_bag + srv.world.bio[0][chest][ItemIds::APPLE], 20);
}

// A hero joins a server with one chest within reach of the landing point and
// one far away: the near one comes into the hero's World through the join
// stream, the far one stays owed until the hero walks near it.
TEST(NetHero, props_near_the_hero_stream_in_and_far_ones_wait) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    Net* net = nullptr;
    HeroScene hs(1, true, [&](HeroScene& s) {
        net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
        net->avatar_models = false;
    });
    ASSERT_TRUE(hs.run_until_idle());
    const glm::dvec3 spawn = hs.world->get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    auto chest = [&](const glm::dvec3& at) {
        return engine::Json::array({int(ItemIds::CHEST), at.x, at.y, at.z, east.x, east.y, east.z, up.x, up.y, up.z,
                                    0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0});
    };
    const int64_t NEAR = 2000001, FAR = 2000002;
    srv.world.props[0].clear();  // the two chests alone, without the town's props
    srv.world.props[0][NEAR] = chest(spawn + east * 60.0);
    srv.world.props[0][FAR] = chest(spawn + east * 400.0);
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    for (int k = 0; k < 4 * 60; ++k) {
        rig.frame();
        hs.frame();
    }
    PropsPart* props = hs.world->part<PropsPart>();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->services().net_props.count(NEAR));
    EXPECT_FALSE(props->services().net_props.count(FAR));
    ASSERT_NE(NetTestSeam::join_stream(srv), nullptr);
    EXPECT_EQ(NetTestSeam::join_stream(srv)->props_queued(net->rpc().local_id()), 1u);
}
