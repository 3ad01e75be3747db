// A finished house whose props the bot set itself, and the bot beside one
// of its own doors standing open: the walk out goes round the open leaf
// instead of pressing against it; and a walk out that finds no way on does
// not leave by the roof.
#include <gtest/gtest.h>

#include <string>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_ground.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "bot_test_seam.h"
#include "planet/vox.h"
#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

struct HouseDoors : SandboxFixture {
    HouseDoors() : SandboxFixture("doors") {}

    // A miner's house standing on flat ground but for a few panes, its
    // props set by the bot from a bag that holds them; stepped until the
    // house is done.
    BotBuilder& furnished_house() {
        scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14);
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Каменщик", "miner", dir, 7);
        EXPECT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, flat_site());
        int panes = 0;
        for (const PlanBlock& e : b.home().blocks) {
            const bool left = e.block == Vox::GLASS && panes++ < 4;
            w().set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, left ? Vox::AIR : e.block);
        }
        for (const PlanProp& p : b.plan().props)
            if (p.late) BotBuilderTestSeam::props_bad(b).insert(p.tag);
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        for (ItemId item : {ItemIds::DOOR, ItemIds::DOOR, ItemIds::DOOR, ItemIds::CHEST, ItemIds::CHEST, ItemIds::BED})
            hero.inv.give(item, 1);
        hero.inv.give(Vox::FURNACE, 1);
        hero.inv.give(Vox::TABLE, 1);
        hero.inv.give(Vox::SAND, 4);
        hero.inv.give(Vox::PLANKS, 20);
        hero.inv.give(ItemIds::COOKED_BEEF, 16);
        hero.inv.refresh_hotbar();
        scene.frames(2);
        bot->next();
        EXPECT_TRUE(run(60 * 60 * 10, [&] { return bot->job == "role"; })) << "state " << bot->state;
        return b;
    }
};

}  // namespace

// Open, a door's leaf stands out of the doorway into the cell in front of
// it, along the side of that cell: a bot in the cell beside it (the chest's
// stand beside the front door, the bedroom's corner) could not step
// straight across to the doorway. The walk planned that step all the same
// and held the bot against the leaf, wiggling, until a random turn freed it.
TEST_F(HouseDoors, a_walk_from_beside_an_open_door_goes_round_its_leaf) {
    BotBuilder& b = furnished_house();
    struct Case {
        const char* door;
        int da, db;       // the bot's cell from the door's
        PlanOffset goal;  // the porch, or the furnace's stand
    };
    const Case cases[] = {
        {"door", -1, 1, {3, -2, 1}},              // the chest's stand, out of the house
        {"door", 1, 1, {3, -2, 1}},
        {"door_bed", 1, 1, {2, 6, 1}},            // the bedroom's corner by the door
        {"door_bed", 1, -1, {2, 6, 1}},
        {"door_store", 1, 1, {2, 6, 1}},
        {"door_store", 1, -1, {2, 6, 1}},
    };
    const GridCell site = b.site();
    Player& hero = *scene.player;
    for (const Case& c : cases) {
        const PlanProp* spot = b.prop_by_tag(c.door);
        auto* door = static_cast<PlacedProp*>(b.prop_node(c.door));
        ASSERT_NE(door, nullptr) << c.door;
        const GridCell at{spot->cell.face, spot->cell.i + c.da, spot->cell.j + c.db, spot->cell.y};
        SCOPED_TRACE(std::string(c.door) + " from " + std::to_string(at.i - site.i) + "," + std::to_string(at.j - site.j));
        scene.stand(BlockCell{at.face, at.i, at.j, at.y}, at.y - 1);
        bot->enter("rest");
        scene.frames(5);
        if (!door->open) door->use(&hero.hands()->prop_user());
        scene.frames(5);
        ASSERT_TRUE(door->open);
        const int wiggles = BotTestSeam::wiggles(*bot);
        bot->walker().go_to(BotGround::cell_centre(BotPlans::cell(site, c.goal)), "rest", 0.6);
        EXPECT_TRUE(run(60 * 30, [&] { return bot->state == "rest"; }));
        EXPECT_LE(glm::distance(hero.position_d(), BotGround::cell_centre(BotPlans::cell(site, c.goal))), 1.5);
        EXPECT_EQ(BotTestSeam::wiggles(*bot), wiggles) << "the walk pressed against something";
    }
}


// A walk from inside the house that finds no way on looks for a drop to jump
// down toward the goal. The floor walked for it went up the stair, through the
// hatch and onto the roof, and the jump off the eaves left the house over its
// wall with a hard landing. Under its roof no jump leaves the house over its
// wall (one into a pit outside, walked to by the door, still may be taken). On
// the roof the hatch and the stair are the way down while they are open, and
// the eaves are once the hatch is shut.
TEST_F(HouseDoors, under_its_roof_the_bot_jumps_off_no_eaves_but_on_it_it_does) {
    BotBuilder& b = furnished_house();
    const GridCell site = b.site();
    struct Case {
        const char* where;
        PlanOffset at;
        bool over_the_wall;
        bool hatch_shut = false;
    };
    const Case cases[] = {
        {"the kitchen floor", {2, 6, 1}, false},
        {"the stair's top step", {4, 4, 5}, false},
        {"the roof, the hatch open", {7, 4, 6}, false},
        {"the roof, the hatch shut", {7, 4, 6}, true, true},
    };
    const auto in_house = [&](const GridCell& c) {
        return c.i >= site.i && c.i < site.i + BotPlans::BIG_W && c.j >= site.j && c.j < site.j + BotPlans::BIG_D;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const GridCell at = BotPlans::cell(site, c.at);
        // Every open cell of the roof's layer over the house is the hatch.
        if (c.hatch_shut)
            for (int di = 0; di < BotPlans::BIG_W; ++di)
                for (int dj = 0; dj < BotPlans::BIG_D; ++dj)
                    if (w().get_block_ijy(at.face, site.i + di, site.j + dj, at.y - 1) == Vox::AIR)
                        w().set_block_ijy(at.face, site.i + di, site.j + dj, at.y - 1, Vox::PLANKS);
        scene.stand(BlockCell{at.face, at.i, at.j, at.y}, at.y - 1);
        bot->enter("rest");
        scene.frames(5);
        ASSERT_EQ(bot->ground().stand_now(), at);
        // Behind the house, on the ground beyond its back wall.
        bot->walker().set_walk_target(BotGround::cell_centre(BotPlans::cell(site, 5, 12, 0)), "rest", 0.6);
        BotBuilderTestSeam::hop_down(b, at);
        const GridCell edge = BotBuilderTestSeam::hop_edge(b), landing = b.hop_landing();
        EXPECT_EQ(edge != BotPlans::NO_CELL && in_house(edge) && !in_house(landing), c.over_the_wall)
            << "edge " << edge.i - site.i << "," << edge.j - site.j << "," << edge.y - site.y;
        bot->enter("rest");
    }
}
