// A brick house's two furnaces: the second set down on the yard's furnace
// spot beside the house's own, and bricks loaded into whichever has room.
// One furnace makes four bricks a minute and holds ten finished, while a
// brick house's walls take about two hundred: alone it could not make the
// walls within the hour.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "world/item_ids.h"
#include "world/world.h"

namespace {

struct YardFurnace : SandboxFixture {
    YardFurnace() : SandboxFixture("yard_furnace") {}

    // The builder (a brick house) on a flat site whose floor layer is the
    // ground's top; the yard, as a real site has it, lies one layer lower.
    BotBuilder& builder_on_flat(const char* role = "builder") {
        scene.flatten(base, top, 14);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Каменщик", role, dir, 7);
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
    PlacedProp* furnace_at(const GridCell& c, ItemId item = Vox::FURNACE) {
        auto* f = w().make_child<PlacedProp>();
        f->position = BotHouse::floor_point(c);
        f->setup(item);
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
    // Every block of the plan laid but its panes.
    void lay_all_but_panes() {
        for (const auto& [c, block] : BotBuilderTestSeam::plan_blocks(bot->builder()))
            if (block != Vox::GLASS) w().set_block_ijy(c.face, c.i, c.j, c.y, block);
        scene.frames(2);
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

// A brick house's windows alone left, both furnaces standing idle and the
// bag holding sand for ten panes: the panes are shared between the two
// queues, so the last is done after five panes' smelting, not eight. Loaded
// eight at the first furnace the bot came to, the house's last panes took
// six minutes there while the other furnace smelted one or two.
TEST_F(YardFurnace, the_last_panes_are_shared_between_the_furnaces) {
    struct Row {
        const char* what;
        int house_panes;  // panes already queued in the house furnace
    };
    const Row rows[] = {
        {"both furnaces idle", 0},
        {"the house furnace already smelting three", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_flat();
        bot->job = "home";
        lay_all_but_panes();
        const std::vector<GridCell> missing = b.missing();
        const int panes = b.need_counts(missing).at(Vox::GLASS);
        ASSERT_EQ(int(missing.size()), panes);
        ASSERT_GE(panes, 10 + r.house_panes);
        Player& hero = *scene.player;
        hero.inv.give(Vox::SAND, 10);
        hero.inv.give(Vox::LOG, 12);
        hero.inv.give(ItemIds::COOKED_BEEF, 8);
        hero.inv.craft_state().mark_crafted(Vox::FURNACE);
        PlacedProp* house = furnace_at(house_cell());
        PlacedProp* yard = furnace_at(yard_cell());
        for (int k = 0; k < r.house_panes; ++k) ASSERT_TRUE(house->start_smelt(Vox::GLASS, 1, 45.0));
        ASSERT_TRUE(b.get_glass(panes)) << bot->state;
        run(60 * 120, [&] { return bot->crafter().count(Vox::SAND) <= 0; });
        EXPECT_EQ(bot->crafter().count(Vox::SAND), 0) << "state " << bot->state;
        // Seconds until the last pane queued is done, and the least the two
        // queues allow: the panes split evenly by the time each queue ends.
        double last = 0.0;
        for (const PlacedProp* f : {house, yard}) {
            double t = 0.0;
            for (const PlacedProp::SmeltJob& j : f->smelt_jobs) t += j.left;
            last = std::max(last, t);
        }
        const double best = 45.0 * ((10 + r.house_panes + 1) / 2);
        EXPECT_LE(last, best + 15.0) << "house " << house->smelt_jobs.size() << ", yard " << yard->smelt_jobs.size();
        bot->queue_free();
        house->queue_free();
        yard->queue_free();
        scene.frames(2);
    }
}

// A stone or log house with its windows alone left, the house furnace's
// queue full of panes and sand in the bag for more: the yard's furnace goes
// down beside the house's, from a furnace or the cobble for one in the bag,
// and takes the next load. With one furnace the bot rested by its full
// queue while the rest came a pane per 45 s, a quarter of an hour of
// windows after the last wall. Without a furnace's cobble to spare, or with
// only a few panes beyond the queue, the house furnace is enough.
TEST_F(YardFurnace, a_stone_or_log_house_sets_the_yard_furnace_down_for_its_last_panes) {
    struct Row {
        const char* what;
        const char* role;
        int furnace, cobble, glass;  // in the bag
        bool second;
    };
    const Row rows[] = {
        {"a stone house, a furnace in the bag", "warrior", 1, 0, 0, true},
        {"a log house, the cobble for one", "farmer", 0, 8, 0, true},
        {"no cobble to spare", "miner", 0, 5, 0, false},
        {"three panes beyond the queue", "warrior", 1, 0, 7, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_flat(r.role);
        // The house is the job: after the errand its next steps are the house's.
        bot->job = "home";
        lay_all_but_panes();
        const std::vector<GridCell> missing = b.missing();
        const int panes = b.need_counts(missing).at(Vox::GLASS);
        ASSERT_EQ(int(missing.size()), panes);
        Player& hero = *scene.player;
        hero.inv.give(Vox::SAND, 10);
        hero.inv.give(Vox::LOG, 12);
        // The tools a bot this far into its house carries: none is made of the cobble.
        for (ItemId tool : {ItemIds::PICK_IRON, ItemIds::SHOVEL_IRON, ItemIds::AXE_IRON}) hero.inv.give(tool, 1);
        if (r.furnace > 0) hero.inv.give(Vox::FURNACE, r.furnace);
        if (r.cobble > 0) hero.inv.give(Vox::COBBLE, r.cobble);
        if (r.glass > 0) hero.inv.give(Vox::GLASS, r.glass);
        hero.inv.craft_state().mark_crafted(Vox::FURNACE);
        PlacedProp* house = furnace_at(house_cell());
        // The yard's table, where a furnace is made of cobble.
        PlacedProp* table = furnace_at(BotPlans::cell(site, BotPlans::YARD_TABLE), Vox::TABLE);
        ASSERT_EQ(b.furnace(), house);
        for (int k = 0; k < PlacedProp::SMELT_QUEUE_MAX; ++k) ASSERT_TRUE(house->start_smelt(Vox::GLASS, 1, 45.0));
        ASSERT_TRUE(b.get_glass(panes)) << bot->state;
        run(60 * 180, [&] {
            const PlacedProp* yard = standing_at(yard_cell());
            return yard && !yard->smelt_jobs.empty();
        });
        PlacedProp* yard = standing_at(yard_cell());
        EXPECT_EQ(yard != nullptr, r.second) << "state " << bot->state;
        if (yard && r.second) {
            EXPECT_EQ(int(yard->smelt_jobs.size()), PlacedProp::SMELT_QUEUE_MAX);
            for (const PlacedProp::SmeltJob& j : yard->smelt_jobs) EXPECT_EQ(j.out, Vox::GLASS);
        }
        bot->queue_free();
        house->queue_free();
        table->queue_free();
        if (yard) yard->queue_free();
        scene.frames(2);
    }
}

// Two brick furnaces standing and the bag holding bricks for minutes of
// laying: the bot leaves the walls for a furnace whose next job would find
// its box full, and for a queue of a job or two that the bag's dirt tops
// up. A box with room for what smelts is left alone. Loaded only when the
// bag ran out, the furnaces stood cold behind full boxes while the bot laid
// its load, and a brick house finished in the hour's last minutes.
TEST_F(YardFurnace, the_brick_furnaces_are_kept_smelting_while_the_bag_still_holds_bricks) {
    struct Row {
        const char* what;
        int jobs, done;    // queued in each furnace, bricks in its box
        double head;       // seconds the head job still takes
        bool visit;
    };
    const Row rows[] = {
        {"boxes full, the queues behind them", 6, 8, 0.5, true},
        {"a job left in each", 1, 0, 60.0, true},
        {"room in the boxes for what smelts", 6, 4, 600.0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_flat();
        Player& hero = *scene.player;
        const int need = plan_bricks();
        hero.inv.give(Vox::BRICK, need - 120);
        ASSERT_EQ(bot->crafter().count(Vox::BRICK), need - 120);
        bot->job = "home";
        hero.inv.give(Vox::DIRT, 40);
        hero.inv.give(Vox::LOG, 12);
        hero.inv.give(ItemIds::COOKED_BEEF, 8);
        hero.inv.craft_state().mark_crafted(Vox::FURNACE);
        PlacedProp* house = furnace_at(house_cell());
        PlacedProp* yard = furnace_at(yard_cell());
        for (PlacedProp* f : {house, yard}) {
            for (int k = 0; k < r.jobs; ++k) ASSERT_TRUE(f->start_smelt(Vox::BRICK, 4, k == 0 ? r.head : 60.0));
            if (r.done > 0) f->bio[Vox::BRICK] = r.done;
        }
        ASSERT_EQ(b.brick_furnaces().size(), 2u);
        ASSERT_GT(bot->fitout().brick_wanted(), 0);
        // Each furnace seen taken from (its box emptied) or topped up while
        // the bag still held bricks: a visit after that is the errand of
        // the bricks lacked.
        std::map<const PlacedProp*, bool> seen;
        run(60 * 90, [&] {
            if (bot->crafter().count(Vox::BRICK) <= 0) return true;
            for (PlacedProp* f : {house, yard}) {
                const bool emptied = r.done > 0 && f->bio_total() < r.done;
                const bool topped = r.jobs <= 1 && int(f->smelt_jobs.size()) > 2;
                if (emptied || topped) seen[f] = true;
            }
            return seen.size() == 2;
        });
        EXPECT_EQ(seen.size(), r.visit ? 2u : 0u) << "state " << bot->state;
        bot->queue_free();
        house->queue_free();
        yard->queue_free();
        scene.frames(2);
    }
}

// Both brick furnaces standing cold, the bag holding bricks for minutes of
// laying, sand and fuel for panes, and no dirt for the next brick job: a
// furnace takes a couple of panes rather than stand idle until the dirt
// comes. Held back until every brick was queued, a brick house's panes came
// after its last bricks, a pane per 45 s. With a brick job's dirt in the
// bag the cold furnace takes bricks, the walls' first need.
TEST_F(YardFurnace, a_cold_brick_furnace_smelts_a_few_panes_while_the_bag_has_no_dirt) {
    struct Row {
        const char* what;
        int dirt;
        int out;  // what the furnaces are loaded with
    };
    const Row rows[] = {
        {"no dirt in the bag", 0, Vox::GLASS},
        {"a load of dirt in the bag", 40, Vox::BRICK},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_flat();
        Player& hero = *scene.player;
        hero.inv.give(Vox::BRICK, plan_bricks() - 120);
        bot->job = "home";
        if (r.dirt > 0) hero.inv.give(Vox::DIRT, r.dirt);
        hero.inv.give(Vox::SAND, 10);
        hero.inv.give(Vox::LOG, 12);
        hero.inv.give(ItemIds::COOKED_BEEF, 8);
        for (ItemId tool : {ItemIds::PICK_IRON, ItemIds::SHOVEL_IRON, ItemIds::AXE_IRON}) hero.inv.give(tool, 1);
        hero.inv.craft_state().mark_crafted(Vox::FURNACE);
        PlacedProp* house = furnace_at(house_cell());
        PlacedProp* yard = furnace_at(yard_cell());
        ASSERT_EQ(b.brick_furnaces().size(), 2u);
        ASSERT_GT(bot->fitout().brick_wanted(), 0);
        // Seconds the furnaces stood with no job while the bag held bricks.
        const double from = bot->now();
        double cold = 0.0;
        run(60 * 120, [&] {
            cold = bot->now() - from;
            return !house->smelt_jobs.empty() || !yard->smelt_jobs.empty() || bot->crafter().count(Vox::BRICK) <= 0;
        });
        EXPECT_LT(cold, 60.0) << "state " << bot->state;
        EXPECT_GT(bot->crafter().count(Vox::BRICK), 0);
        for (const PlacedProp* f : {house, yard}) {
            for (const PlacedProp::SmeltJob& j : f->smelt_jobs) EXPECT_EQ(j.out, r.out);
            if (r.out == Vox::GLASS) {
                EXPECT_LE(int(f->smelt_jobs.size()), 2);
            }
        }
        bot->queue_free();
        house->queue_free();
        yard->queue_free();
        scene.frames(2);
    }
}

// No furnace standing yet, the floor under its place laid, and the bag
// holding a furnace, dirt and fuel: it goes down and takes its first bricks
// while the bag's bricks last. Set down only when a course lacked its
// bricks, the first load smelted while the bot rested by it.
TEST_F(YardFurnace, a_brick_house_sets_its_furnace_down_with_the_dirt_for_bricks_before_they_run_out) {
    BotBuilder& b = builder_on_flat();
    Player& hero = *scene.player;
    hero.inv.give(Vox::BRICK, plan_bricks() - 120);
    ASSERT_EQ(bot->crafter().count(Vox::BRICK), plan_bricks() - 120);
    bot->job = "home";
    hero.inv.give(Vox::FURNACE, 1);
    hero.inv.give(Vox::DIRT, 40);
    hero.inv.give(Vox::LOG, 12);
    hero.inv.give(ItemIds::COOKED_BEEF, 8);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    ASSERT_EQ(b.furnace(), nullptr);
    const GridCell c = house_cell();
    ASSERT_NE(c, BotPlans::NO_CELL);
    w().set_block_ijy(c.face, c.i, c.j, c.y - 1, Vox::PLANKS);
    int bag_least = plan_bricks();
    const bool loaded = run(60 * 120, [&] {
        bag_least = std::min(bag_least, bot->crafter().count(Vox::BRICK));
        const PlacedProp* f = standing_at(c);
        return f && !f->smelt_jobs.empty() && f->smelt_jobs.front().out == Vox::BRICK;
    });
    EXPECT_TRUE(loaded) << "state " << bot->state << ", furnace " << (standing_at(c) != nullptr);
    EXPECT_GT(bag_least, 0);
}

// The house waiting on its last bricks, both furnaces' queues full of them
// and the rest by the furnace used up: the bot leaves for other work, and
// comes back before the furnaces stop with their boxes full (ten hold two
// jobs' bricks), not after the whole pause. Gone five minutes, it found
// furnaces that had stood cold for three.
TEST_F(YardFurnace, a_house_left_to_wait_for_its_bricks_is_come_back_to_before_the_furnaces_stop) {
    BotBuilder& b = builder_on_flat();
    // Every block laid but a few of the bricks, which are all smelting.
    int left = 0;
    for (const auto& [c, block] : BotBuilderTestSeam::plan_blocks(b))
        if (block != Vox::BRICK || ++left > 16) w().set_block_ijy(c.face, c.i, c.j, c.y, block);
    scene.frames(2);
    ASSERT_EQ(plan_bricks(), 16);
    Player& hero = *scene.player;
    hero.inv.give(ItemIds::COOKED_BEEF, 8);
    for (ItemId tool : {ItemIds::PICK_IRON, ItemIds::SHOVEL_IRON, ItemIds::AXE_IRON}) hero.inv.give(tool, 1);
    // The props the house sets while it waits, so that no wood is wanted.
    for (ItemId item : {ItemIds::DOOR, ItemIds::DOOR, ItemIds::DOOR, ItemIds::CHEST, ItemIds::CHEST, ItemIds::BED})
        hero.inv.give(item, 1);
    hero.inv.give(Vox::TABLE, 1);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    PlacedProp* house = furnace_at(house_cell());
    PlacedProp* yard = furnace_at(yard_cell());
    for (PlacedProp* f : {house, yard})
        for (int k = 0; k < PlacedProp::SMELT_QUEUE_MAX; ++k) ASSERT_TRUE(f->start_smelt(Vox::BRICK, 4, 60.0));
    ASSERT_LE(bot->fitout().brick_wanted(), 0);
    bot->job = "home";
    // The rest by the furnace used up.
    BotBuilderTestSeam::furn_wait_from(b) = bot->now() - 200.0;
    double left_at = -1.0;
    run(60 * 120, [&] {
        if (bot->job == "role") left_at = bot->now();
        return left_at >= 0.0;
    });
    ASSERT_GE(left_at, 0.0) << "state " << bot->state;
    EXPECT_EQ(count("вернусь к нему позже"), 1);
    // The empty boxes take two jobs' bricks: the third job, done at three
    // minutes, stops each furnace.
    const double back = BotBuilderTestSeam::pending_until(b) - left_at;
    EXPECT_LE(back, 3 * 60.0 - 30.0);
    EXPECT_GT(back, 0.0);
}

}  // namespace
