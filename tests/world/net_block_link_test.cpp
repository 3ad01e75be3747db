#include "world/net_block_link.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "net/net.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

// The World finds the Net node at the root of its tree and goes through it:
// offline it writes, as an online client it only asks the server.
TEST(NetBlockLink, the_world_asks_the_server_only_as_an_online_client) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lv_net_block_link";
    WorldScene s;
    Net::Config config;
    config.user_dir = dir;
    Net* net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(config)));
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    give_data(w, {{4, 10, 10}});
    NetBlockLink link(w);

    EXPECT_FALSE(link.is_net());
    EXPECT_TRUE(w.player_set_block(4, 165, 165, 61, Vox::AIR));  // offline: written
    EXPECT_EQ(w.get_block_ijy(4, 165, 165, 61), Vox::AIR);

    net->mode = Net::Mode::CLIENT;
    net->account = 5;
    EXPECT_TRUE(link.is_client());
    EXPECT_EQ(link.account(), 5);
    EXPECT_TRUE(w.player_set_block(4, 166, 165, 61, Vox::AIR));  // sent, not written
    EXPECT_EQ(w.get_block_ijy(4, 166, 165, 61), Vox::GRASS);
    EXPECT_TRUE(link.in_spawn_guard(Net::spawn_dir() * 3001.0));
    EXPECT_FALSE(w.may_touch(Net::spawn_dir() * 3001.0));

    net->mode = Net::Mode::SERVER;  // a server writes as offline does
    EXPECT_TRUE(w.player_set_block(4, 167, 165, 61, Vox::AIR));
    EXPECT_EQ(w.get_block_ijy(4, 167, 165, 61), Vox::AIR);
    net->mode = Net::Mode::OFF;
    std::filesystem::remove_all(dir);
}
