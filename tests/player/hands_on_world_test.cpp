// The hands on the real World's block API: its local refusals (the training
// ground's lock) leave the block, the bag and the tool's wear as they were.
#include <gtest/gtest.h>

#include "hand_fixture.h"
#include "items/items.h"
#include "player/world_hand.h"
#include "sky/planet_table.h"
#include "tutorial/tutorial.h"
#include "world/block_fakes.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

TEST(HandsOnWorld, the_tutorial_lock_leaves_block_bag_and_wear_untouched) {
    WorldScene scene;
    World& w = *scene.world;
    w.load_planet(PlanetTable::profile_of(0));
    give_data(w, {{4, 10, 10}});
    w.blocks().tutorial_locked = [](int, int i, int, int, bool) { return i < 165; };
    w.tut_on = true;

    WorldHand world(w);
    FakeHero hero;
    FakeFx fx;
    FakeReach reach;
    FakeUses uses;
    Mining mining({hero, world, fx, reach, uses}, 1);
    BlockPlacer placer({hero, world, fx, reach, uses});
    hero.bag[Items::SHOVEL_IRON] = 1;
    hero.selected = Items::SHOVEL_IRON;
    hero.wear[Items::SHOVEL_IRON] = 7;
    hero.pos = Geom::block_center(4, 175, 160, 63);

    struct Case {
        int i;
        bool dug;
    };
    for (const Case c : {Case{160, false}, Case{170, true}}) {
        SCOPED_TRACE(c.i);
        const BlockCell grass{4, c.i, 160, 61};
        hero.aimed = TargetRecord{grass, {4, c.i, 160, 62}, {}, Vox::GRASS};
        for (int k = 0; k < 20; ++k) mining.mine_step(0.01);
        EXPECT_EQ(w.get_block_ijy(4, c.i, 160, 61), c.dug ? Vox::AIR : Vox::GRASS);
        EXPECT_EQ(hero.count_of(Vox::DIRT), c.dug ? 1 : 0);
        EXPECT_EQ(hero.wear.at(Items::SHOVEL_IRON), c.dug ? 6 : 7);
    }

    // Building on the locked ground uses nothing up.
    hero.bag[Vox::PLANKS] = 2;
    hero.selected = Vox::PLANKS;
    hero.aimed = TargetRecord{{4, 160, 160, 61}, {4, 160, 160, 62}, {}, Vox::GRASS};
    placer.place_block();
    EXPECT_EQ(w.get_block_ijy(4, 160, 160, 62), Vox::AIR);
    EXPECT_EQ(hero.count_of(Vox::PLANKS), 2);
    hero.aimed = TargetRecord{{4, 170, 160, 60}, {4, 170, 160, 61}, {}, Vox::STONE};
    placer.place_block();
    EXPECT_EQ(w.get_block_ijy(4, 170, 160, 61), Vox::PLANKS);
    EXPECT_EQ(hero.count_of(Vox::PLANKS), 1);
}
