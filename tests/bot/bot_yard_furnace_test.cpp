// A brick house's two furnaces: the second set down on the yard's furnace
// spot beside the house's own, and bricks loaded into whichever has room.
// One furnace makes four bricks a minute and holds ten finished, while a
// brick house's walls take about two hundred: alone it could not make the
// walls within the hour.
#include <gtest/gtest.h>

#include <map>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "bot/bot_house.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "items/items.h"
#include "offline_bot.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "props/prop_frame.h"
#include "sandbox_fixture.h"
#include "world/world.h"

namespace {

struct YardFurnace : SandboxFixture {
    YardFurnace() : SandboxFixture("yard_furnace") {}

    // The builder (a brick house) on a flat site whose floor layer is the
    // ground's top; the yard, as a real site has it, lies one layer lower.
    BotBuilder& builder_on_flat() {
        scene.flatten(base, top, 14);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Каменщик", "builder", dir, 7);
        EXPECT_TRUE(run(120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        site = GridCell{base.face, base.i - 5, base.j - 4, top};
        BotBuilderTestSeam::set_site(b, site);
        for (int a = -3; a <= -1; ++a)
            for (int j = 0; j <= 4; ++j) w().set_block_ijy(site.face, site.i + a, site.j + j, top, Vox::AIR);
        bot->job = "house";
        return b;
    }
    GridCell yard_cell() const { return BotPlans::cell(site, BotPlans::YARD_FURNACE); }
    GridCell house_cell() const {
        for (const PlanProp& p : bot->builder().home().props)
            if (p.tag == "furnace") return p.cell;
        return BotPlans::NO_CELL;
    }
    PlacedProp* furnace_at(const GridCell& c) {
        auto* f = w().make_child<PlacedProp>();
        f->position = BotHouse::floor_point(c);
        f->setup(Vox::FURNACE);
        f->set_cell(BlockCell{c.face, c.i, c.j, c.y});
        f->align_to_surface();
        return f;
    }
    // The furnace standing on a cell, as the bot's own placing leaves it.
    PlacedProp* standing_at(const GridCell& c) {
        const glm::dvec3 fp = BotHouse::floor_point(c);
        for (engine::Node* n : w().children())
            if (auto* p = dynamic_cast<PlacedProp*>(n);
                p && p->item == Vox::FURNACE && !p->is_queued_for_deletion() && glm::distance(p->position, fp) < 1.6)
                return p;
        return nullptr;
    }
    int plan_bricks() {
        const std::map<int, int> need = bot->builder().need_counts(bot->builder().missing());
        return need.contains(Vox::BRICK) ? need.at(Vox::BRICK) : 0;
    }
    GridCell site{-1, -1, -1, -1};
};

// With the house's furnace standing and the walls' bricks to make, the
// errand sets a second furnace down on the yard spot; with no more bricks
// left than the house furnace's eight jobs make, one furnace is enough.
TEST_F(YardFurnace, a_brick_house_sets_a_second_furnace_on_the_yard_spot_while_many_bricks_are_left) {
    struct Row {
        const char* what;
        int left;  // bricks the walls still lack beyond the bag's
        bool second;
    };
    const Row rows[] = {
        {"the walls' bricks all to make", -1, true},
        {"a queue's worth left", 32, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_flat();
        Player& hero = *scene.player;
        const int need = plan_bricks();
        ASSERT_GT(need, 150);
        if (r.left >= 0) hero.inv.give(Vox::BRICK, need - r.left);
        hero.inv.give(Vox::FURNACE, 1);
        hero.inv.give(Vox::DIRT, 40);
        hero.inv.give(Vox::LOG, 12);
        hero.inv.craft_state().mark_crafted(Vox::FURNACE);
        ASSERT_NE(house_cell(), BotPlans::NO_CELL);
        PlacedProp* house = furnace_at(house_cell());
        ASSERT_EQ(b.furnace(), house);
        ASSERT_TRUE(BotBuilderTestSeam::get_brick(b, 8)) << bot->state;
        run(60 * 60, [&] { return standing_at(yard_cell()) != nullptr; });
        PlacedProp* yard = standing_at(yard_cell());
        EXPECT_EQ(yard != nullptr, r.second) << "state " << bot->state;
        EXPECT_EQ(bot->crafter().count(Vox::FURNACE), r.second ? 0 : 1);
        bot->queue_free();
        house->queue_free();
        if (yard) yard->queue_free();
        scene.frames(2);
    }
}

// The house furnace's queue full of bricks, the yard's standing empty, and
// the bag with dirt for more and sand for the panes: the errand walks to
// the yard's furnace and fills it with bricks alone (the panes stay the
// house furnace's), where one furnace had the bot wait by its full queue.
TEST_F(YardFurnace, with_the_house_furnace_full_the_bricks_go_into_the_yard_furnace) {
    BotBuilder& b = builder_on_flat();
    Player& hero = *scene.player;
    hero.inv.give(Vox::DIRT, 40);
    hero.inv.give(Vox::SAND, 8);
    hero.inv.give(Vox::LOG, 12);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    PlacedProp* house = furnace_at(house_cell());
    PlacedProp* yard = furnace_at(yard_cell());
    for (int k = 0; k < PlacedProp::SMELT_QUEUE_MAX; ++k) ASSERT_TRUE(house->start_smelt(Vox::BRICK, 4, 60.0));
    ASSERT_GT(bot->fitout().brick_wanted(), 32);
    ASSERT_TRUE(BotBuilderTestSeam::get_brick(b, bot->fitout().brick_wanted())) << bot->state;
    ASSERT_TRUE(run(60 * 60, [&] { return (count("заложил в печь") > 0); })) << "state " << bot->state;
    EXPECT_EQ(int(yard->smelt_jobs.size()), PlacedProp::SMELT_QUEUE_MAX);
    for (const PlacedProp::SmeltJob& j : yard->smelt_jobs) EXPECT_EQ(j.out, Vox::BRICK);
    EXPECT_EQ(bot->crafter().count(Vox::SAND), 8);
    EXPECT_EQ(bot->crafter().count(Vox::DIRT), 40 - 4 * PlacedProp::SMELT_QUEUE_MAX);
    EXPECT_FALSE((count("жду, пока в печи доплавится") > 0));
}

// The house's bricks all in the bag and its furnace's queue full of panes:
// the yard's furnace, idle with its bricks done, takes the next panes from
// the bag's sand, and the panes it smelts count against those still wanted.
// Loaded into the house furnace alone, the last panes came one per 45 s
// while the bot rested by the full queue and the yard's furnace stood cold.
TEST_F(YardFurnace, with_the_bricks_made_the_yard_furnace_smelts_panes_too) {
    BotBuilder& b = builder_on_flat();
    Player& hero = *scene.player;
    hero.inv.give(Vox::BRICK, plan_bricks());
    hero.inv.give(Vox::SAND, 8);
    hero.inv.give(Vox::LOG, 12);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    PlacedProp* house = furnace_at(house_cell());
    PlacedProp* yard = furnace_at(yard_cell());
    for (int k = 0; k < PlacedProp::SMELT_QUEUE_MAX; ++k) ASSERT_TRUE(house->start_smelt(Vox::GLASS, 1, 45.0));
    ASSERT_LE(bot->fitout().brick_wanted(), 0);
    const int wanted = BotBuilderTestSeam::glass_wanted(b);
    ASSERT_GE(wanted, 8);
    ASSERT_TRUE(b.get_glass(wanted + PlacedProp::SMELT_QUEUE_MAX)) << bot->state;
    ASSERT_TRUE(run(60 * 60, [&] { return (count("заложил в печь") > 0); })) << "state " << bot->state;
    EXPECT_EQ(int(yard->smelt_jobs.size()), PlacedProp::SMELT_QUEUE_MAX);
    for (const PlacedProp::SmeltJob& j : yard->smelt_jobs) EXPECT_EQ(j.out, Vox::GLASS);
    EXPECT_EQ(bot->crafter().count(Vox::SAND), 0);
    EXPECT_EQ(BotBuilderTestSeam::glass_wanted(b), wanted - PlacedProp::SMELT_QUEUE_MAX);
}

}  // namespace
