// A fresh hero's way to its first dirt: every hero, whatever its kit, makes
// a wooden shovel at the kit's bench from one log, and the shovel digs dirt.
#include <gtest/gtest.h>

#include "frontend/skins.h"
#include "hero_scene.h"
#include "items/items.h"

namespace {

int row_making(ItemId out) {
    for (int k = 0; k < Items::RECIPE_COUNT; ++k)
        if (Items::recipe(k)->out == out) return k;
    return -1;
}

}  // namespace

TEST(FirstDirt, every_hero_makes_a_wooden_shovel_at_the_bench_and_it_digs_dirt) {
    const int shovel_row = row_making(Items::SHOVEL_WOOD);
    ASSERT_GE(shovel_row, 0) << "no recipe makes the wooden shovel";
    EXPECT_EQ(Items::recipe(shovel_row)->station, Station::TABLE);
    for (int skin : {0, 2, 4, 6, 8, 10}) {  // one of each profession
        SCOPED_TRACE(Skins::title(skin));
        HeroScene s(1, true, [skin](HeroScene& h) { h.save.current_hero = skin; });
        Player& h = *s.player;
        const BlockCell c = s.spawn_cell();
        s.flatten(c, c.y - 1);
        s.stand(c, c.y - 1);
        // One log, cut with the bare kit, is all the wood it takes.
        h.inv.give(Vox::LOG, 1);
        ASSERT_TRUE(h.inv.try_craft(row_making(Vox::PLANKS)));
        ASSERT_TRUE(h.inv.try_craft(row_making(Items::STICK)));
        EXPECT_FALSE(h.inv.try_craft(shovel_row)) << "the bench is still in the bag";
        s.world->set_block_ijy(c.face, c.i + 1, c.j, c.y, Vox::TABLE);  // the kit's bench, set down
        ASSERT_TRUE(s.run_until_idle());
        ASSERT_TRUE(h.inv.stations_near().table);
        ASSERT_TRUE(h.inv.try_craft(shovel_row)) << "planks and sticks, once crafted, unlock it";
        EXPECT_EQ(Contents::count(h.inv.inventory, Items::SHOVEL_WOOD), 1);
        EXPECT_TRUE(Items::tool_fits(Items::SHOVEL_WOOD, Items::required_kind(Vox::GRASS)));
        EXPECT_TRUE(Items::tool_fits(Items::SHOVEL_WOOD, Items::required_kind(Vox::DIRT)));
    }
}
