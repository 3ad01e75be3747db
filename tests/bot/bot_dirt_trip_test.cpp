// A brick house on sand: no dirt lies within the near search, so the bricks'
// errand walks out to the nearest dirt farther off (out to the search
// stands when none lies within reach), digs a load there and comes home
// with it; while bricks are due and dirt is to be had, the house's only
// furnace takes no panes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_fitout.h"
#include "bot/bot_house.h"
#include "bot/bot_ground.h"
#include "bot/bot_plans.h"
#include "bot/bot_scan.h"
#include "bot_builder_test_seam.h"
#include "items/items.h"
#include "offline_bot.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "sandbox_fixture.h"
#include "spawn_guard_net.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

struct DirtTrip : SandboxFixture {
    DirtTrip() : SandboxFixture("dirt_trip") {}

    // The builder on a beach: sand for `half` columns every way, the house's
    // furnace standing, a shovel, fuel and a bag of sand; `dirt_at` columns
    // east of the bot an 8 by 8 patch of dirt (none when 0).
    BotBuilder& builder_on_sand(int dirt_at, int half = 44) {
        scene.flatten(base, top, half, Vox::SAND);
        if (dirt_at > 0) patch(dirt_at, -4, Vox::DIRT);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Каменщик", "builder", dir, 7);
        EXPECT_TRUE(run(120, [&] { return bot->started(); }));
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.tool_wear.clear();  // each case's shovel is a fresh one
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
    // An 8 by 8 patch of the ground's top from (di, dj) off the bot; with
    // `checker` every other cell of it is water instead.
    void patch(int di0, int dj0, int id, bool checker = false) {
        for (int di = di0; di < di0 + 8; ++di)
            for (int dj = dj0; dj < dj0 + 8; ++dj)
                w().set_block_ijy(base.face, base.i + di, base.j + dj, top,
                                  checker && (di + dj) % 2 != 0 ? int(Vox::WATER) : id);
    }
    int ground_at(int di, int dj) { return bot->ground().block_at({base.face, base.i + di, base.j + dj, top}); }
    // The house's middle, about which the trip's first search is made.
    GridCell middle() {
        const GridCell site = BotBuilderTestSeam::site(bot->builder());
        const HouseBlueprint bp = BotPlans::blueprint("builder");
        return {site.face, site.i + bp.w / 2, site.j + bp.d / 2, site.y};
    }
    // Bricks asked for as the fitting-out asks, and the dig and pick-up the
    // trip started run to their end.
    bool trip() {
        if (!bot->fitout().get_brick(bot->fitout().brick_wanted())) return false;
        run(60 * 60 * 6, [&] { return !digging(); });
        return true;
    }
    // A round of looks about the search stands that finds no dirt, each
    // made where the bot stands beside the house instead of walked to; the
    // goals of the walks out it started, in order.
    std::vector<glm::dvec3> empty_round() {
        std::vector<glm::dvec3> goals;
        if (!bot->fitout().get_brick(bot->fitout().brick_wanted())) return goals;
        goals.push_back(bot->walker().goal());
        for (int k = 0; k < 8 && bot->walker().after() == "dirt"; ++k) {
            bot->walker().clear_after();
            bot->enter("dirt");
            scene.frame();
            if (bot->walker().after() == "dirt") goals.push_back(bot->walker().goal());
        }
        return goals;
    }
    PlacedProp* furnace_at(const GridCell& c, int item = Vox::FURNACE) {
        auto* f = w().make_child<PlacedProp>();
        f->position = BotHouse::floor_point(c);
        f->setup(item);
        f->set_cell(BlockCell{c.face, c.i, c.j, c.y});
        f->align_to_surface();
        return f;
    }
    // Planks for a shovel, and the yard's table to make it at.
    PlacedProp* yard_table(BotBuilder& b) {
        scene.player->inv.give(Vox::PLANKS, 20);
        for (const PlanProp& p : b.home().props)
            if (p.tag == "table") return furnace_at(p.cell, Vox::TABLE);
        return nullptr;
    }
    // A grassy rise 55 to 70 m out from the house's middle, beyond the first
    // search stand along the line to it, four layers high at its top.
    void grassy_rise(BotBuilder& b) {
        const GridCell mid = middle();
        const BlockCell stand = Geom::block_at(BotScan::sand_stand(b.home_center(), 1));
        ASSERT_EQ(stand.face, base.face);
        const int si = stand.i - mid.i, sj = stand.j - mid.j;
        const double m = std::max(std::abs(si), std::abs(sj));
        const int ci = mid.i + int(std::lround(si * 62.0 / m)), cj = mid.j + int(std::lround(sj * 62.0 / m));
        rise_i = ci;
        rise_j = cj;
        for (int i = ci - 8; i <= ci + 7; ++i)
            for (int j = cj - 8; j <= cj + 7; ++j) {
                const int edge = std::min({i - (ci - 8), ci + 7 - i, j - (cj - 8), cj + 7 - j});
                const int h = std::min(edge / 2, 4);
                for (int y = top - 2; y <= top + h; ++y)
                    w().set_block_ijy(base.face, i, j, y, y == top + h ? int(Vox::GRASS) : int(Vox::DIRT));
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
    // The rise shut in a box of bedrock a few cells clear of it, open
    // dirt under its roof that no walk gets to.
    void rise_boxed() {
        const int lo_i = rise_i - 11, hi_i = rise_i + 10, lo_j = rise_j - 11, hi_j = rise_j + 10;
        for (int i = lo_i; i <= hi_i; ++i)
            for (int j = lo_j; j <= hi_j; ++j) {
                const bool rim = i == lo_i || i == hi_i || j == lo_j || j == hi_j;
                for (int y = top - 8; y <= top + 9; ++y)
                    if (rim || y == top + 9 || y == top - 8) w().set_block_ijy(base.face, i, j, y, Vox::BEDROCK);
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
    int rise_i = 0, rise_j = 0;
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

// Dirt 22 or 36 m out is walked to and a load of it dug and picked up. The
// errand was silent before and the walls waited for bricks the whole hour.
TEST_F(DirtTrip, with_no_dirt_by_a_house_on_sand_the_bricks_errand_digs_a_load_farther_off) {
    struct Row {
        const char* what;
        int dirt_at;  // columns east of the bot
    };
    const Row rows[] = {
        {"dirt 22 m off", 22},
        {"dirt 36 m off", 36},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        builder_on_sand(r.dirt_at);
        const int wanted = bot->fitout().brick_wanted();
        ASSERT_GT(wanted, 64);
        EXPECT_TRUE(bot->fitout().get_brick(wanted)) << "state " << bot->state;
        EXPECT_EQ(count("у дома нет земли для кирпича - иду копать её за"), 1);
        run(60 * 60 * 6, [&] { return !digging(); });
        EXPECT_GE(bot->crafter().count(Vox::DIRT), 48) << "state " << bot->state;
        end_case();
    }
}

// The house stands just outside the landing square and the nearest dirt
// lies inside it, where the world refuses every dig. Each trip was sent
// there and gave its cells up in a moment, sixteen trips in 45 s, and the
// dirt outside the square was never walked to: the walls lacked bricks for
// the last 35 minutes of the hour.
TEST_F(DirtTrip, dirt_the_world_refuses_to_let_dig_is_passed_over_for_dirt_outside_it) {
    builder_on_sand(22);
    patch(-4, 30, Vox::GRASS);
    SpawnGuardNet guard;
    guard.centre = BotGround::cell_centre({base.face, base.i + 25, base.j - 1, top});
    guard.r = 8.0;
    w().blocks().set_net(&guard);
    for (const auto& [di, dj] : {std::pair{22, -4}, {22, 3}, {29, -4}, {29, 3}})
        ASSERT_FALSE(w().may_touch(BotGround::cell_centre({base.face, base.i + di, base.j + dj, top})));
    ASSERT_TRUE(w().may_touch(BotGround::cell_centre({base.face, base.i - 4, base.j + 30, top})));
    const bool started = trip();
    w().blocks().set_net(nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(count("у дома нет земли для кирпича - иду копать её за"), 1);
    EXPECT_GE(bot->crafter().count(Vox::DIRT), 48) << "state " << bot->state;
    EXPECT_EQ(ground_at(22, -4), Vox::DIRT) << "nothing is dug in the refused ground";
    end_case();
}

// No dirt within 40 m of the house, but a patch a few metres out past that,
// by the first of the sand errand's search stands, on the house's level or
// down a slope five layers below it: the trip gave up for ten minutes at a
// time before, and the walls waited for bricks all hour.
TEST_F(DirtTrip, with_no_dirt_within_reach_of_the_house_the_trip_looks_about_a_search_stand) {
    struct Row {
        const char* what;
        int sink;  // layers the ground falls from 36 columns out, one every two columns
    };
    const Row rows[] = {
        {"the stand on the house's level", 0},
        {"the stand down a slope five layers below the house", 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_sand(0, 52);
        const GridCell mid = middle();
        const auto depth = [&](int i, int j) {
            const int d = std::max(std::abs(i - mid.i), std::abs(j - mid.j));
            return std::clamp((d - 34) / 2, 0, r.sink);
        };
        // The slope's sand goes as deep as the flattened ground's, so no
        // cave or sea of the land under it opens beside the patch.
        for (int di = -52; di <= 52 && r.sink > 0; ++di)
            for (int dj = -52; dj <= 52; ++dj) {
                const int i = base.i + di, j = base.j + dj;
                for (int y = top - r.sink - 3; y <= top; ++y)
                    w().set_block_ijy(base.face, i, j, y, y > top - depth(i, j) ? int(Vox::AIR) : int(Vox::SAND));
            }
        const BlockCell stand = Geom::block_at(BotScan::sand_stand(b.home_center(), 1));
        ASSERT_EQ(stand.face, base.face);
        // The patch's centre 46 columns out from the middle toward the stand.
        const int si = stand.i - mid.i, sj = stand.j - mid.j;
        const double m = std::max(std::abs(si), std::abs(sj));
        const int ci = mid.i + int(std::lround(si * 46.0 / m)), cj = mid.j + int(std::lround(sj * 46.0 / m));
        for (int i = ci - 4; i < ci + 4; ++i)
            for (int j = cj - 4; j < cj + 4; ++j) w().set_block_ijy(base.face, i, j, top - depth(i, j), Vox::GRASS);
        ASSERT_EQ(bot->ground().block_at({base.face, ci, cj, top - r.sink}), Vox::GRASS);
        ASSERT_TRUE(scene.run_until_idle());
        ASSERT_TRUE(bot->fitout().get_brick(bot->fitout().brick_wanted())) << "state " << bot->state;
        EXPECT_EQ(bot->walker().after(), "dirt");
        EXPECT_EQ(count("земли для кирпича рядом нет - иду искать её дальше"), 1);
        // The look about the stand sends the dig to the patch, not to dirt
        // of the land beyond the sand.
        const std::vector<GridCell>& q = BotBuilderTestSeam::dig_q(b);
        ASSERT_TRUE(run(60 * 60 * 4, [&] { return !q.empty(); })) << "state " << bot->state;
        EXPECT_EQ(count("нашёл землю для кирпича"), 1);
        EXPECT_TRUE(std::abs(q.front().i - ci) <= 4 && std::abs(q.front().j - cj) <= 4)
            << q.front().i - ci << "," << q.front().j - cj;
        run(60 * 60 * 8, [&] { return bot->crafter().count(Vox::DIRT) >= 48; });
        EXPECT_GE(bot->crafter().count(Vox::DIRT), 48) << "state " << bot->state;
        end_case();
    }
}

// A sandy site like the one a builder of an hour-long run drew: no dirt
// within 40 m of the house, a grassy rise 55 to 70 m out, four layers high
// at its top. Bricks are asked for as the house asks, again whenever an
// errand ends, until the bot sets off for the furnace; the trip's load is
// the dirt it carries then. The loads came home with 2 to 25 dirt: a dig's
// cells ran out at the rise's foot, or the shovel wore out there and the
// next was made at the house's table; and each trip searched the stands
// anew.
TEST_F(DirtTrip, a_far_trip_brings_home_a_full_load_and_the_next_goes_back_to_the_patch) {
    struct Row {
        const char* what;
        int shovel_left;  // digs left in the shovel, 0: a fresh one
    };
    const Row rows[] = {
        {"a fresh shovel", 0},
        {"a shovel worn down to 20 digs", 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_sand(0, 76);
        grassy_rise(b);
        if (r.shovel_left > 0) scene.player->tool_wear[ItemIds::SHOVEL_IRON] = r.shovel_left;
        // Planks for the next shovel, and the yard's table to make it at.
        PlacedProp* table = yard_table(b);
        ASSERT_NE(table, nullptr);
        const auto busy = [&] {
            const std::string& after = bot->walker().after();
            return digging() || bot->state == "craft" || bot->state == "dirt" ||
                   (bot->state == "goto" && (after == "craft" || after == "dirt"));
        };
        const auto to_furnace = [&] { return bot->walker().after() == "smelt" || bot->state == "smelt"; };
        std::vector<int> loads;
        int looks = 0;
        for (int trip = 0; trip < 2; ++trip) {
            lines.clear();
            for (int ask = 0; ask < 30 && !to_furnace(); ++ask) {
                // Fed: the meals' walks are not what is measured here.
                scene.player->life().survival.vitals.hunger = 20.0;
                ASSERT_TRUE(bot->fitout().get_brick(bot->fitout().brick_wanted()))
                    << "trip " << trip << " ask " << ask << " state " << bot->state;
                run(60 * 60 * 6, [&] { return !busy(); });
            }
            ASSERT_TRUE(to_furnace()) << "trip " << trip << " state " << bot->state << "/" << bot->walker().after();
            loads.push_back(bot->crafter().count(Vox::DIRT));
            looks += count("иду искать её дальше");
            // Home again, with the load smelting.
            scene.player->inv.take_from_bag(Vox::DIRT, bot->crafter().count(Vox::DIRT));
            bot->walker().clear_after();
            bot->enter("idle");
            scene.stand(base, top);
        }
        for (size_t k = 0; k < loads.size(); ++k) EXPECT_GE(loads[k], 48) << "trip " << k;
        EXPECT_EQ(looks, 1) << "the second trip walks straight back to the patch";
        table->queue_free();
        end_case();
    }
}

// The same rise, its patch dug at by a trip before: the next trip's dig
// there ends short of the load (its cells used up, the shovel worn out),
// and what comes next is the bot's own decision with the house as its job,
// not another ask for bricks. That decision walked it home 60 m with 38
// dirt of a load of 64; it digs on about the patch first.
TEST_F(DirtTrip, a_dig_ended_short_at_the_far_patch_is_followed_by_more_digs_not_the_walk_home) {
    lines.clear();
    BotBuilder& b = builder_on_sand(0, 76);
    grassy_rise(b);
    PlacedProp* table = yard_table(b);
    ASSERT_NE(table, nullptr);
    const auto to_furnace = [&] { return bot->walker().after() == "smelt" || bot->state == "smelt"; };
    const auto far = [&] { return glm::distance(scene.player->position_d(), b.home_center()); };
    const auto busy = [&] {
        const std::string& after = bot->walker().after();
        return digging() || bot->state == "craft" || bot->state == "dirt" ||
               (bot->state == "goto" && (after == "craft" || after == "dirt"));
    };
    const auto at_patch = [&] { return bot->state == "dig" && far() > BotBuilder::FAR_HOME; };
    // Bricks asked for as the house asks, again whenever an errand ends;
    // `until` ends the asks.
    const auto asks = [&](const std::function<bool()>& until) {
        for (int ask = 0; ask < 30 && !until(); ++ask) {
            scene.player->life().survival.vitals.hunger = 20.0;
            if (!bot->fitout().get_brick(bot->fitout().brick_wanted())) return;
            run(60 * 60 * 6, [&] { return !busy() || until(); });
        }
    };
    // The first trip: the patch is found and dug at.
    asks(to_furnace);
    ASSERT_TRUE(to_furnace()) << "state " << bot->state;
    scene.player->inv.take_from_bag(Vox::DIRT, bot->crafter().count(Vox::DIRT));
    bot->walker().clear_after();
    bot->enter("idle");
    scene.stand(base, top);
    // The second trip: out to the patch, and once its dig is under way the
    // house is the job, as it is when the house's step asks for the bricks.
    asks(at_patch);
    ASSERT_TRUE(at_patch()) << "state " << bot->state;
    bot->job = "home";
    const bool home = run(60 * 60 * 10, [&] {
        scene.player->life().survival.vitals.hunger = 20.0;
        return far() <= BotBuilder::FAR_HOME;
    });
    EXPECT_TRUE(home) << "state " << bot->state << ", " << far() << " m from home";
    EXPECT_GE(bot->crafter().count(Vox::DIRT), 48) << "the load carried home";
    table->queue_free();
    end_case();
}

// The rise dug at by a trip, then shut off from every walk (in the run it
// was a pit and water about the patch): each trip after walked straight
// back to the patch, got nowhere near its cells and came home with
// nothing; after three a rest, and the same again, for half an hour. A
// trip that digs nothing gives its patch and cells up: it walks back there
// once at most, and the trips after search the stands afresh.
TEST_F(DirtTrip, a_patch_a_trip_back_could_not_reach_is_not_walked_back_to_again) {
    lines.clear();
    BotBuilder& b = builder_on_sand(0, 76);
    grassy_rise(b);
    PlacedProp* table = yard_table(b);
    ASSERT_NE(table, nullptr);
    const auto to_furnace = [&] { return bot->walker().after() == "smelt" || bot->state == "smelt"; };
    const auto busy = [&] {
        const std::string& after = bot->walker().after();
        return digging() || bot->state == "craft" || bot->state == "dirt" ||
               (bot->state == "goto" && (after == "craft" || after == "dirt" || after == "dig"));
    };
    const auto home = [&] {
        scene.player->inv.take_from_bag(Vox::DIRT, bot->crafter().count(Vox::DIRT));
        bot->walker().clear_after();
        bot->enter("idle");
        scene.stand(base, top);
    };
    // The first trip finds the patch and digs a load there.
    for (int ask = 0; ask < 30 && !to_furnace(); ++ask) {
        scene.player->life().survival.vitals.hunger = 20.0;
        ASSERT_TRUE(bot->fitout().get_brick(bot->fitout().brick_wanted())) << "ask " << ask;
        run(60 * 60 * 6, [&] { return !busy(); });
    }
    ASSERT_TRUE(to_furnace()) << "state " << bot->state;
    home();
    rise_boxed();
    lines.clear();
    // Asked for bricks from home again and again, each errand's end brought
    // home; a rested trip is asked again once its rest is over.
    int trips = 0;
    for (int ask = 0; ask < 12 && trips < 9; ++ask) {
        scene.player->life().survival.vitals.hunger = 20.0;
        if (!bot->fitout().get_brick(bot->fitout().brick_wanted())) {
            run(60 * 60 * 3, [] { return false; });
            continue;
        }
        ++trips;
        run(60 * 60 * 6, [&] { return !busy(); });
        home();
    }
    EXPECT_GE(trips, 4);
    EXPECT_LE(count("туда, где копал"), 1) << trips << " trips";
    table->queue_free();
    end_case();
}

// With no dirt about the house nor about any stand of a round, the trip
// says so once and rests: asked again soon after, it walks nowhere.
TEST_F(DirtTrip, a_round_of_stands_without_dirt_ends_in_one_report_and_a_rest) {
    BotBuilder& b = builder_on_sand(0);
    const std::vector<glm::dvec3> goals = empty_round();
    ASSERT_EQ(goals.size(), 6u);
    for (size_t k = 0; k < goals.size(); ++k)
        EXPECT_LT(glm::distance(goals[k], BotScan::sand_stand(b.home_center(), int(k) + 1)), 1e-6) << k;
    EXPECT_EQ(count("ОТЧЁТ: земли для кирпича нет ни у дома, ни у 6 мест дальше от него"), 1);
    EXPECT_FALSE(bot->fitout().get_brick(bot->fitout().brick_wanted()));
    EXPECT_EQ(count("иду искать её дальше"), 6);
    end_case();
}

// A walk out to a search stand broken off on its way (the night, a meal):
// asked again, the trip walked on to the next stand, and the one it had
// been walking to was never looked about. It walks back to the same stand,
// and after a couple of such breaks gives that one up for the next.
TEST_F(DirtTrip, a_walk_out_broken_off_goes_back_to_the_stand_it_was_walking_to) {
    BotBuilder& b = builder_on_sand(0);
    const auto stand = [&](int k) { return BotScan::sand_stand(b.home_center(), k); };
    struct Row {
        const char* what;
        int stand;  // the stand the walk out after the break goes to
    };
    const Row rows[] = {
        {"the first walk out", 1},
        {"after a break", 1},
        {"after a second break", 1},
        {"after a third break the stand is given up", 2},
        {"after a break on the way to the next", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(bot->fitout().get_brick(bot->fitout().brick_wanted())) << "state " << bot->state;
        ASSERT_EQ(bot->walker().after(), "dirt");
        EXPECT_LT(glm::distance(bot->walker().goal(), stand(r.stand)), 1e-6);
        // Broken off: the night or a meal takes the bot before it gets there.
        bot->walker().clear_after();
        bot->enter("idle");
    }
    // Arrived at last, the look about that stand finding none sends it on.
    ASSERT_TRUE(bot->fitout().get_brick(bot->fitout().brick_wanted()));
    bot->walker().clear_after();
    bot->enter("dirt");
    scene.frame();
    EXPECT_EQ(bot->walker().after(), "dirt");
    EXPECT_LT(glm::distance(bot->walker().goal(), stand(3)), 1e-6);
    end_case();
}

// Dirt whose every cell lies by water: each trip gives its first cell up
// and comes back with nothing. Trip after trip was sent out, each a new
// search of the whole square about the house; after a few the trip rests.
TEST_F(DirtTrip, trips_that_dig_nothing_rest_the_trip_after_a_few) {
    builder_on_sand(0);
    patch(22, -4, Vox::DIRT, true);
    ASSERT_TRUE(scene.run_until_idle());
    int trips = 0;
    while (trips < 8 && trip()) ++trips;
    EXPECT_GE(trips, 1);
    EXPECT_LE(trips, 3);
    EXPECT_EQ(count("ОТЧЁТ: землю для кирпича не выходит накопать"), 1);
    EXPECT_EQ(bot->crafter().count(Vox::DIRT), 0);
    end_case();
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
        {"no dirt about the house nor the search stands", 0, false, Vox::GLASS},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_sand(0);
        PlacedProp* yard = r.yard ? furnace_at(BotPlans::cell(BotBuilderTestSeam::site(b), BotPlans::YARD_FURNACE))
                                  : nullptr;
        if (r.dirt_in_bag > 0) scene.player->inv.give(Vox::DIRT, r.dirt_in_bag);
        if (r.dirt_in_bag == 0) {
            ASSERT_EQ(empty_round().size(), 6u);
            lines.clear();
        }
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
