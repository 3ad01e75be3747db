/*
 * Aims a fake hero at single columns of a flat planet and checks tilling, potato planting and
 * sapling planting by their effect on the world, the bag and the notices. Ground is tilled before
 * a potato goes in, while a sapling goes straight onto untilled ground. Unsuitable soil is
 * answered with a notice; tilling with no target, or planting where the cell above is filled, does
 * nothing and says nothing. Online, planting also sends a request that the server can refuse.
 */
#include "player/farming.h"

#include <gtest/gtest.h>

#include "world/item_ids.h"
#include "items/pickup_scene.h"
#include "items/potato_plant.h"
#include "player/hand_fixture.h"
#include "player/world_hand.h"
#include "world/trees_part.h"

namespace {

// The hero aims at the top of a column of the flat planet (grass at 61).
struct FarmScene {
    // Declaration order matters: hands and farm are built from the members above them.
    PickupScene p;
    FakeHero hero;
    WorldHand hands{p.w};
    Farming farm{hero, hands, p.w};

    explicit FarmScene(bool online = false) : p(online) {
        hero.bag = {{ItemIds::POTATO, 3}, {ItemIds::SAPLING, 2}};
        aim(PickupScene::I + 2, PickupScene::J);
    }
    // The view is taken to come from above, so prev is the cell over the block. The id is a copy
    // read here, so a test that swaps the block calls aim after the swap.
    void aim(int i, int j, int y = 61) {
        TargetRecord t;
        t.block = {4, i, j, y};
        t.prev = {4, i, j, y + 1};
        t.prev_pos = Geom::block_center(4, i, j, y + 1);
        t.id = p.w.get_block_ijy(4, i, j, y);
        hero.aimed = t;
    }
    // Reads the world afresh, unlike the stored id. It needs a target, and dy counts from layer 61
    // whatever layer was aimed at.
    int block(int dy = 0) const { return p.w.get_block_ijy(4, hero.aimed->block.i, hero.aimed->block.j, 61 + dy); }
};

}  // namespace

TEST(Farming, the_hoe_tills_grass_and_dirt_and_refuses_anything_else) {
    FarmScene f;
    f.p.w.set_block_ijy(4, PickupScene::I + 3, PickupScene::J, 61, Vox::STONE);
    f.aim(PickupScene::I + 3, PickupScene::J);
    f.farm.till_soil();
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_HOE);
    EXPECT_EQ(f.block(), Vox::STONE);
    f.aim(PickupScene::I + 2, PickupScene::J);
    f.farm.till_soil();
    EXPECT_EQ(f.block(), Vox::FARMLAND);
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_TILLED);
    EXPECT_TRUE(f.farm.aiming_at_farmland());
    f.farm.till_soil();  // farmland itself is refused
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_HOE);
    f.hero.aimed.reset();
    const size_t n = f.hero.notices.size();
    f.farm.till_soil();
    EXPECT_EQ(f.hero.notices.size(), n);
}

TEST(Farming, a_potato_goes_onto_the_floor_of_the_cell_in_front_once_per_spot) {
    FarmScene f;
    f.farm.till_soil();
    f.farm.plant_potato();
    auto plants = f.p.all<PotatoPlant>();
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_EQ(plants[0]->support, f.hero.aimed->block);
    // The plant stands on the floor of cell 62, which is the top of the farmland at 61.
    EXPECT_NEAR(glm::length(plants[0]->place), Geom::layer_radius(62), 1e-6);
    EXPECT_EQ(f.hero.bag[ItemIds::POTATO], 2);
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_POTATO_PLANTED);
    f.farm.plant_potato();
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_POTATO_TAKEN);
    EXPECT_EQ(f.hero.bag[ItemIds::POTATO], 2);
    // A cell in front that is not air: nothing happens.
    f.p.w.set_block_ijy(4, PickupScene::I + 2, PickupScene::J, 62, Vox::STONE);
    const size_t n = f.hero.notices.size();
    f.farm.plant_potato();
    EXPECT_EQ(f.hero.notices.size(), n);
    EXPECT_EQ(f.p.all<PotatoPlant>().size(), 1u);
}

TEST(Farming, online_a_planted_potato_is_asked_of_the_server_and_a_refusal_gives_it_back) {
    FarmScene f(true);
    f.farm.till_soil();
    f.farm.plant_potato();
    const auto asks = f.p.net.named("ask_plant");
    ASSERT_EQ(asks.size(), 1u);
    const int64_t id = asks[0]->args[1].as_int();
    ASSERT_EQ(f.p.items.net_plants.count(id), 1u);
    f.p.items.refuse_net_plant(0, id);
    // The refund reaches the scene's own hero, not the FakeHero that planted, so the count is 1
    // rather than 3.
    EXPECT_EQ(f.p.hero->bag[ItemIds::POTATO], 1);  // back in the hero's bag
    EXPECT_EQ(f.p.items.net_plants.count(id), 0u);
}

TEST(Farming, a_sapling_needs_grass_or_dirt_and_air_above) {
    FarmScene f;
    f.p.w.set_block_ijy(4, PickupScene::I + 3, PickupScene::J, 61, Vox::SAND);
    f.aim(PickupScene::I + 3, PickupScene::J);
    f.farm.plant_sapling();
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_SAPLING_SOIL);
    f.aim(PickupScene::I + 2, PickupScene::J);
    f.farm.plant_sapling();
    EXPECT_EQ(f.hero.notices.back(), Farming::TEXT_SAPLING_PLANTED);
    EXPECT_EQ(f.hero.bag[ItemIds::SAPLING], 1);
    EXPECT_EQ(f.p.w.part<TreesPart>()->saplings().size(), 1u);
    // With the cell above filled, the second sapling is neither planted nor spent: the bag stays
    // at 1.
    f.p.w.set_block_ijy(4, PickupScene::I + 2, PickupScene::J, 62, Vox::STONE);
    const size_t n = f.hero.notices.size();
    f.farm.plant_sapling();
    EXPECT_EQ(f.hero.notices.size(), n);
    EXPECT_EQ(f.hero.bag[ItemIds::SAPLING], 1);
}
