// The friend's log house has corners of stone bricks, cut from cobble.
// The bricks rank after the wood, so the corners were left for the very
// end of the walls, each wall cell beside a gap out of reach from most
// stands; cut from spare cobble ahead of the wood instead, they rose as
// four free-standing columns. They should rise with the walls beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "items/items.h"
#include "offline_bot.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "sandbox_fixture.h"

namespace {

// A corner column and the two wall columns beside it along the ring.
struct Corner {
    int a, b;
    std::array<std::pair<int, int>, 2> walls;
};
constexpr Corner CORNERS[] = {{0, 0, {{{1, 0}, {0, 1}}}},
                              {10, 0, {{{9, 0}, {10, 1}}}},
                              {10, 8, {{{9, 8}, {10, 7}}}},
                              {0, 8, {{{1, 8}, {0, 7}}}}};
constexpr int TOP_LAYER = 5;

struct CornerCase {
    const char* name;
    int logs;
    bool all_walls;  // logs for every wall cell of the ring
    friend void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }
};

struct CornerCourse : SandboxFixture, ::testing::WithParamInterface<CornerCase> {
    CornerCourse() : SandboxFixture("corners") {}
};

}  // namespace

// The foundation and the floor laid, twenty cobble to spare (the corners'
// bricks), no pane, and logs for every wall or for a course or so: the
// walls go up. The corners are laid with their courses, never more than
// one layer above both walls beside them (cut ahead of the wood, with the
// logs gone, they rose alone to the top), and never left behind them: with
// logs for everything the last corner goes in no later than the last wall
// log (by rank the bricks came after the last wood, and by then the spare
// cobble had gone into a furnace, so the walls waited for a quarry trip);
// with the logs run out, no corner is lower than the walls beside it.
TEST_P(CornerCourse, stone_corners_rise_with_the_log_walls_beside_them) {
    const CornerCase& k = GetParam();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14);
    scene.stand(base, top);
    bot = add_offline_bot(scene, "Каменщик", "friend", dir, 42);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, site);
    for (const PlanProp& p : b.plan().props)
        if (p.tag != "table") BotBuilderTestSeam::props_bad(b).insert(p.tag);
    for (const PlanBlock& e : b.home().blocks)
        if (e.cell.y == site.y) scene.world->set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, e.block);
    ASSERT_TRUE(scene.run_until_idle());
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::LOG, k.logs);
    hero.inv.give(Vox::COBBLE, 24);
    hero.inv.give(Vox::TABLE, 1);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    hero.inv.refresh_hotbar();
    scene.frames(2);
    bot->next();

    const auto solid = [&](int a, int b_, int h) { return bot->ground().solid_at(BotPlans::cell(site, a, b_, h)); };
    // The highest layer of a column laid from the floor up without a gap.
    const auto height = [&](int a, int b_) {
        int h = 0;
        while (h < TOP_LAYER && solid(a, b_, h + 1)) ++h;
        return h;
    };
    const auto corner_top = [&](const Corner& c) {
        int h = 0;
        for (int y = 1; y <= TOP_LAYER; ++y)
            if (solid(c.a, c.b, y)) h = y;
        return h;
    };
    const auto walls_by = [&](const Corner& c) {
        return std::max(height(c.walls[0].first, c.walls[0].second), height(c.walls[1].first, c.walls[1].second));
    };
    std::vector<GridCell> walls, corners;
    for (const PlanBlock& e : b.home().blocks) {
        if (e.phase != 1 || e.cell.y == site.y || e.cell.y > site.y + TOP_LAYER || e.block == Vox::GLASS) continue;
        const int a = e.cell.i - site.i, b_ = e.cell.j - site.j;
        if (a != 0 && a != 10 && b_ != 0 && b_ != 8) continue;
        ((a == 0 || a == 10) && (b_ == 0 || b_ == 8) ? corners : walls).push_back(e.cell);
    }
    ASSERT_EQ(corners.size(), 20u);
    const auto laid = [&](const std::vector<GridCell>& cells) {
        return int(std::count_if(cells.begin(), cells.end(),
                                 [&](const GridCell& c) { return bot->ground().solid_at(c); }));
    };
    int lead = 0, frame = 0, walls_at = -1, corners_at = -1;
    std::string worst;
    run_scene_frames(scene, 60 * 60 * 20, [&] {
        ++frame;
        for (const Corner& c : CORNERS) {
            const int t = corner_top(c), by = walls_by(c);
            if (t - by > lead) {
                lead = t - by;
                worst = "corner " + std::to_string(c.a) + "," + std::to_string(c.b) + " at layer " +
                        std::to_string(t) + ", walls at " + std::to_string(by);
            }
        }
        if (walls_at < 0 && laid(walls) == int(walls.size())) walls_at = frame;
        if (corners_at < 0 && laid(corners) == int(corners.size())) corners_at = frame;
        // Out of logs, the bot is off to the trees.
        if (!k.all_walls) return bot->state == "seek_tree" || bot->walker().after() == "chop";
        return walls_at >= 0 && corners_at >= 0;
    });
    EXPECT_LE(lead, 1) << worst;
    if (k.all_walls) {
        ASSERT_GE(walls_at, 0) << laid(walls) << " of " << walls.size() << " wall cells";
        ASSERT_GE(corners_at, 0) << laid(corners) << " of 20 corners";
        EXPECT_LE(corners_at, walls_at) << "the corners came " << (corners_at - walls_at) / 60 << " s after the walls";
    } else {
        EXPECT_TRUE(bot->state == "seek_tree" || bot->walker().after() == "chop") << bot->state;
        for (const Corner& c : CORNERS)
            EXPECT_GE(corner_top(c), walls_by(c)) << "corner " << c.a << "," << c.b;
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, CornerCourse,
                         ::testing::Values(CornerCase{"for_every_wall", 230, true},
                                           CornerCase{"for_a_course_or_so", 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });
