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

// The same hands dig and build on both sides of a lock that covers the columns with i below 165.
// Mining and BlockPlacer reach the world through WorldHand, so a refusal has to come back to them
// before anything is paid or handed out.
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
    // Both cases share one hero, so the order matters: the locked column must come first, while
    // the bag still has no dirt and the wear is still 7. The open column then adds one dirt and
    // takes the wear to 6.
    for (const Case c : {Case{160, false}, Case{170, true}}) {
        SCOPED_TRACE(c.i);
        const BlockCell grass{4, c.i, 160, 61};
        hero.aimed = TargetRecord{grass, {4, c.i, 160, 62}, {}, Vox::GRASS};
        // 0.2 s of digging is enough for an iron shovel on grass, so the locked column stays whole
        // because of the lock and not for lack of time.
        for (int k = 0; k < 20; ++k) mining.mine_step(0.01);
        EXPECT_EQ(w.get_block_ijy(4, c.i, 160, 61), c.dug ? Vox::AIR : Vox::GRASS);
        EXPECT_EQ(hero.count_of(Vox::DIRT), c.dug ? 1 : 0);
        EXPECT_EQ(hero.wear.at(Items::SHOVEL_IRON), c.dug ? 6 : 7);
    }

    // Building on the locked ground uses nothing up.
    hero.bag[Vox::PLANKS] = 2;
    hero.selected = Vox::PLANKS;
    // The second cell of the record is where the new block goes: the one in front of the aimed
    // face.
    hero.aimed = TargetRecord{{4, 160, 160, 61}, {4, 160, 160, 62}, {}, Vox::GRASS};
    placer.place_block();
    EXPECT_EQ(w.get_block_ijy(4, 160, 160, 62), Vox::AIR);
    EXPECT_EQ(hero.count_of(Vox::PLANKS), 2);
    // The planks go into the hole dug at layer 61 above, so this step relies on the loop having
    // opened column 170.
    hero.aimed = TargetRecord{{4, 170, 160, 60}, {4, 170, 160, 61}, {}, Vox::STONE};
    placer.place_block();
    EXPECT_EQ(w.get_block_ijy(4, 170, 160, 61), Vox::PLANKS);
    EXPECT_EQ(hero.count_of(Vox::PLANKS), 1);
}

// The trunk fills layers 62 to 66 and only its lowest log is mined; the felling has to clear the
// rest.
TEST(HandsOnWorld, cutting_the_foot_of_a_trunk_fells_the_tree_and_counts_every_log) {
    WorldScene scene;
    World& w = *scene.world;
    w.load_planet(PlanetTable::profile_of(0));
    give_data(w, {{4, 10, 10}});
    // A 5-log trunk on the grass under leaves.
    for (int y = 62; y <= 66; ++y) w.set_block_ijy(4, 170, 165, y, Vox::LOG);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) w.set_block_ijy(4, 170 + di, 165 + dj, 67, Vox::LEAVES);

    WorldHand world(w);
    FakeHero hero;
    FakeFx fx;
    FakeReach reach;
    FakeUses uses;
    Mining mining({hero, world, fx, reach, uses}, 1);
    hero.pos = Geom::block_center(4, 172, 165, 63);
    hero.bag[Items::SHARP_STONE] = 1;  // logs need a stone or an axe
    hero.selected = Items::SHARP_STONE;
    hero.aimed = TargetRecord{{4, 170, 165, 62}, {4, 171, 165, 62}, {}, Vox::LOG};
    // At most 4 s of mining; the loop stops once the foot is gone, so no further step runs after
    // the felling.
    for (int k = 0; k < 400 && w.get_block_ijy(4, 170, 165, 62) == Vox::LOG; ++k) mining.mine_step(0.01);
    EXPECT_EQ(w.get_block_ijy(4, 170, 165, 62), Vox::AIR);
    EXPECT_EQ(w.get_block_ijy(4, 170, 165, 66), Vox::AIR);
    ASSERT_FALSE(hero.notices.empty());
    EXPECT_EQ(hero.notices.back(), "Дерево повалено: брёвен 5");
    EXPECT_EQ(hero.count_of(Vox::LOG), 1);  // its own cut; the other 4 lie as one stack
}
