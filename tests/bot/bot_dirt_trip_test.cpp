// A brick house on sand: no dirt lies within the near search, so the bricks'
// errand walks out to the nearest dirt farther off, digs a load there and
// comes home with it; while bricks are due and dirt is to be had, the
// house's only furnace takes no panes.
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
#include "sandbox_fixture.h"
#include "world/world.h"

namespace {

struct DirtTrip : SandboxFixture {
    DirtTrip() : SandboxFixture("dirt_trip") {}

    // The builder on a beach: sand for 44 columns every way, the house's
    // furnace standing, a shovel, fuel and a bag of sand; `dirt_at` columns
    // east of the bot an 8 by 8 patch of dirt (none when 0).
    BotBuilder& builder_on_sand(int dirt_at) {
        scene.flatten(base, top, 44, Vox::SAND);
        if (dirt_at > 0)
            for (int di = dirt_at; di < dirt_at + 8; ++di)
                for (int dj = -4; dj < 4; ++dj) w().set_block_ijy(base.face, base.i + di, base.j + dj, top, Vox::DIRT);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Каменщик", "builder", dir, 7);
        EXPECT_TRUE(run(120, [&] { return bot->started(); }));
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        const GridCell site{base.face, base.i - 5, base.j - 4, top};
        BotBuilderTestSeam::set_site(b, site);
        for (int a = -3; a <= -1; ++a)
            for (int j = 0; j <= 4; ++j) w().set_block_ijy(site.face, site.i + a, site.j + j, top, Vox::AIR);
        bot->job = "house";
        hero.inv.give(ItemIds::SHOVEL_IRON, 1);
        hero.inv.give(Vox::LOG, 12);
        hero.inv.give(Vox::SAND, 16);
        hero.inv.craft_state().mark_crafted(Vox::FURNACE);
        for (const PlanProp& p : b.home().props)
            if (p.tag == "furnace") furnace = furnace_at(p.cell);
        EXPECT_NE(furnace, nullptr);
        EXPECT_EQ(b.furnace(), furnace);
        return b;
    }
    PlacedProp* furnace_at(const GridCell& c) {
        auto* f = w().make_child<PlacedProp>();
        f->position = BotHouse::floor_point(c);
        f->setup(Vox::FURNACE);
        f->set_cell(BlockCell{c.face, c.i, c.j, c.y});
        f->align_to_surface();
        return f;
    }
    // The dig and the pick-up after it, with the walks between.
    bool digging() const {
        const std::string& after = bot->walker().after();
        return bot->state == "dig" || bot->state == "collect" ||
               (bot->state == "goto" && (after == "dig" || after == "collect"));
    }
    void end_case() {
        bot->queue_free();
        if (furnace) furnace->queue_free();
        furnace = nullptr;
        scene.frames(2);
    }
    PlacedProp* furnace = nullptr;
};

// Dirt 22 or 36 m out is walked to and a load of it dug and picked up; with
// none within 40 m the errand says so once and starts nothing. The errand
// was silent before and the walls waited for bricks the whole hour.
TEST_F(DirtTrip, with_no_dirt_by_a_house_on_sand_the_bricks_errand_digs_a_load_farther_off) {
    struct Row {
        const char* what;
        int dirt_at;  // columns east of the bot, 0 for none
        bool trip;
    };
    const Row rows[] = {
        {"dirt 22 m off", 22, true},
        {"dirt 36 m off", 36, true},
        {"no dirt within 40 m", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        builder_on_sand(r.dirt_at);
        const int wanted = bot->fitout().brick_wanted();
        ASSERT_GT(wanted, 64);
        EXPECT_EQ(bot->fitout().get_brick(wanted), r.trip) << "state " << bot->state;
        EXPECT_EQ(count("у дома нет земли для кирпича - иду копать её за"), r.trip ? 1 : 0);
        EXPECT_EQ(count("ОТЧЁТ: земли для кирпича нет ни у дома, ни в 40 м от него"), r.trip ? 0 : 1);
        if (r.trip) {
            run(60 * 60 * 6, [&] { return !digging(); });
            EXPECT_GE(bot->crafter().count(Vox::DIRT), 48) << "state " << bot->state;
        } else {
            // Asked again soon after, the search is not made again.
            EXPECT_FALSE(bot->fitout().get_brick(wanted));
            EXPECT_EQ(count("ОТЧЁТ: земли для кирпича нет"), 1);
        }
        end_case();
    }
}

// The bag holding sand for panes: with dirt to be had the house's furnace
// is loaded with bricks, also with the yard's standing beside it, and the
// glass errand leaves it to them; with no dirt anywhere near the panes may
// have it. Loaded glass first, the house furnace of one run smelted panes
// for six minutes while a trip's dirt waited in the bag for room.
TEST_F(DirtTrip, the_house_furnace_takes_no_panes_while_bricks_are_due_and_dirt_can_be_had) {
    struct Row {
        const char* what;
        int dirt_in_bag;
        bool yard;  // the yard's furnace stands too
        int out;    // what the house's furnace is loaded with
    };
    const Row rows[] = {
        {"dirt in the bag", 40, false, Vox::BRICK},
        {"dirt in the bag, the yard's furnace standing", 40, true, Vox::BRICK},
        {"no dirt within reach", 0, false, Vox::GLASS},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_sand(0);
        PlacedProp* yard = r.yard ? furnace_at(BotPlans::cell(BotBuilderTestSeam::site(b), BotPlans::YARD_FURNACE))
                                  : nullptr;
        if (r.dirt_in_bag > 0) scene.player->inv.give(Vox::DIRT, r.dirt_in_bag);
        const int bricks = bot->fitout().brick_wanted();
        ASSERT_GT(bricks, 32);
        const bool bricks_started = bot->fitout().get_brick(bricks);
        EXPECT_EQ(bricks_started, r.dirt_in_bag > 0);
        if (!bricks_started) {
            EXPECT_TRUE(b.get_glass(BotBuilderTestSeam::glass_wanted(b)));
        }
        ASSERT_TRUE(run(60 * 60, [&] { return count("заложил в печь") > 0; })) << "state " << bot->state;
        ASSERT_FALSE(furnace->smelt_jobs.empty());
        for (const PlacedProp::SmeltJob& j : furnace->smelt_jobs) EXPECT_EQ(j.out, r.out);
        if (r.out == Vox::BRICK) {
            EXPECT_EQ(bot->crafter().count(Vox::SAND), 16);
            // The panes wait for the bricks: the glass errand does not walk there.
            EXPECT_FALSE(b.get_glass(BotBuilderTestSeam::glass_wanted(b)));
        }
        if (yard) yard->queue_free();
        end_case();
    }
}

}  // namespace
