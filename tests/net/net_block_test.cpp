#include "net/net.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

// The Net node is the World's online block layer once installed with the
// World: offline it writes, as an online client it only asks the server.
TEST(NetBlocks, the_world_asks_the_server_only_as_an_online_client) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lv_net_block_link";
    Net::Config config;
    config.user_dir = dir;
    auto owned = std::make_unique<Net>(config);
    Net* net = owned.get();
    WorldPartsSetup parts;
    parts.net = net;
    WorldScene s({}, parts);
    s.tree.root()->add_child(std::move(owned));
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    give_data(w, {{4, 10, 10}});
    const BlockNet& link = w.blocks().net();

    EXPECT_FALSE(link.net_online());
    EXPECT_TRUE(w.blocks().player_set_block(4, 165, 165, 61, Vox::AIR));  // offline: written
    EXPECT_EQ(w.get_block_ijy(4, 165, 165, 61), Vox::AIR);

    net->mode = Net::Mode::CLIENT;
    net->account = 5;
    EXPECT_TRUE(link.net_client());
    EXPECT_EQ(link.net_account(), 5);
    EXPECT_TRUE(w.blocks().player_set_block(4, 166, 165, 61, Vox::AIR));  // sent, not written
    EXPECT_EQ(w.get_block_ijy(4, 166, 165, 61), Vox::GRASS);
    EXPECT_TRUE(link.net_spawn_guarded(SpawnGuard::dir() * 3001.0));
    EXPECT_FALSE(w.may_touch(SpawnGuard::dir() * 3001.0));

    net->mode = Net::Mode::SERVER;  // a server writes as offline does
    EXPECT_TRUE(w.blocks().player_set_block(4, 167, 165, 61, Vox::AIR));
    EXPECT_EQ(w.get_block_ijy(4, 167, 165, 61), Vox::AIR);
    net->mode = Net::Mode::OFF;
    std::filesystem::remove_all(dir);
}
