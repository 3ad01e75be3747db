#include "world/world_water.h"

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"

// The World's own rows run the flow and the regrowth from the block write's
// disturbances, and a planet change forgets both.
TEST(WorldWater, block_writes_wake_the_flow_and_regrowth_in_their_rows) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    const ChunkKey own{4, 100, 120};
    give_data(w, {own});
    s.put_body_over(own);
    s.follow();
    const int i = 1607, j = 1927;
    // A dug grass top next to poured water: the water runs into the hole.
    ASSERT_TRUE(w.set_block_ijy(4, i + 1, j, 62, Vox::WATER));
    w.water().water_disturb(4, i + 1, j, 62);
    ASSERT_TRUE(w.set_block_ijy(4, i, j, 61, Vox::AIR));
    ASSERT_TRUE(w.set_block_ijy(4, i, j, 60, Vox::DIRT));
    for (int f = 0; f < 60; ++f) s.frame();
    EXPECT_EQ(w.get_block_ijy(4, i, j, 61), Vox::WATER);
    // Dirt uncovered beside it becomes grass a minute later.
    ASSERT_TRUE(w.set_block_ijy(4, i + 5, j, 61, Vox::DIRT));
    ASSERT_TRUE(w.set_block_ijy(4, i + 5, j, 62, Vox::STONE));
    ASSERT_TRUE(w.set_block_ijy(4, i + 5, j, 62, Vox::AIR));
    EXPECT_GT(w.water().grass().left(4, i + 5, j, 61), 59.0);
    for (int f = 0; f < 61 * 60; ++f) s.frame();
    EXPECT_EQ(w.get_block_ijy(4, i + 5, j, 61), Vox::GRASS);
    // A new planet starts with empty queues.
    ASSERT_TRUE(w.set_block_ijy(4, i + 6, j, 61, Vox::AIR));
    w.load_planet(PlanetTable::profile_of(0));
    EXPECT_TRUE(w.water().flow().idle());
    EXPECT_TRUE(w.water().grass().idle());
}
