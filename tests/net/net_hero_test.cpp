// A real hero in a headless game scene joins the loopback server: its state
// rows carry its feet, the world's edits stream into its World, and the kit
// it left with comes back at the next login.
#include <gtest/gtest.h>

#include "../player/hero_scene.h"
#include "net_rig.h"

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
    hs.player->give(ItemIds::APPLE, 3);
    net->leave();
    run(0.3);
    hs.player->_consume(ItemIds::APPLE);
    hs.player->_consume(ItemIds::APPLE);
    hs.player->_consume(ItemIds::APPLE);
    ASSERT_EQ(hs.player->bag_contents().count(ItemIds::APPLE), 0u);
    ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Герой"));
    run(2.0);
    const Inventory bag = hs.player->bag_contents();
    ASSERT_TRUE(bag.count(ItemIds::APPLE));
    EXPECT_EQ(bag.at(ItemIds::APPLE), 3);
}
