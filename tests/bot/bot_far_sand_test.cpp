// Sand beyond the reach of a search from the house: a wide flat meadow of
// grass with one patch of sand well out of the first search's circle, and
// the generated country beyond. The bot, asked for sand again whenever it
// stands idle, walks out after each empty search to new ground round the
// house and searches there, and digs sand; a round of empty searches only
// pauses the errand. Each walk out used to end in a walk home and the next
// search was made beside the house, over the ground the last one had seen,
// seven times; the errand then stayed given up, and the house stood
// without its panes while the bot rested beside it for twenty minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_scan.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "user_dir.h"

namespace {

namespace fs = std::filesystem;

// One warrior on a flat meadow round the spawn, its house site beside it,
// with a shovel and food and nothing else, and a patch of sand off the house.
struct Meadow {
    HeroScene scene{5};
    Bot* bot = nullptr;
    BlockCell base;
    int top = 0;
    fs::path dir = fresh_user_dir("bot_far_sand");
    std::vector<std::string> lines;
    engine::ScopedLogCapture cap{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};

    static constexpr int HALF = 78;

    ~Meadow() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    void make(int di, int dj) {
        ASSERT_TRUE(scene.run_until_idle());
        base = scene.spawn_cell();
        top = base.y - 3;
        fs::create_directories(dir);
        scene.flatten(base, top, HALF, Vox::GRASS);
        // The flattening clears eight layers; the hills round the spawn stand higher.
        for (int a = -HALF; a <= HALF; ++a)
            for (int b = -HALF; b <= HALF; ++b)
                for (int y = top + 9; y <= top + 30; ++y)
                    scene.world->set_block_ijy(base.face, base.i + a, base.j + b, y, Vox::AIR);
        for (int a = -2; a <= 2; ++a)
            for (int b = -2; b <= 2; ++b)
                ASSERT_TRUE(scene.world->set_block_ijy(base.face, base.i + di + a, base.j + dj + b, top, Vox::SAND));
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Песочник", "warrior", dir, 11);
        ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::kit(b).skip();
        BotBuilderTestSeam::set_site(b, cell(-5, 5, top + 1));
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(ItemIds::SHOVEL_IRON, 1);
        hero.inv.give(ItemIds::COOKED_BEEF, 16);
        bot->job = "role";
        bot->enter("idle");
    }
};

}  // namespace

TEST(BotFarSand, a_bot_with_no_sand_near_its_house_walks_farther_until_it_digs_some) {
    struct Case {
        const char* name;
        int searched;  // empty searches the errand has behind it
    };
    const Case cases[] = {
        {"the first search from the house", 0},
        {"a round of searches given up a pause ago", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meadow m;
        m.make(62, 0);
        ASSERT_NE(m.bot, nullptr);
        // No search from the house sees the patch.
        std::vector<GridCell> near;
        const BotScan::BlockReader read = [&m](int f, int i, int j, int y) {
            return m.scene.world->get_block_ijy(f, i, j, y);
        };
        BotScan::sand_rows(read, m.cell(0, 0, m.top + 1), -BotScan::SAND_R, 2 * BotScan::SAND_R + 1, near);
        ASSERT_TRUE(near.empty()) << near.size() << " first " << near[0].i - m.base.i << "," << near[0].j - m.base.j << "," << near[0].y - m.top;
        BotBuilder& b = m.bot->builder();
        BotBuilderTestSeam::no_sand(b) = c.searched;
        // Asked again at every pause, as the house's glass errand asks.
        int asks = 0, refused = 0;
        double idle = 0.0;
        const bool got = run_scene_frames(m.scene, 60 * 60 * 12, [&] {
            const std::string& st = m.bot->state;
            if (st == "idle" || st == "rest") {
                idle += 1.0 / 60.0;
                ++asks;
                if (!BotBuilderTestSeam::get_sand(b, 4)) ++refused;
            }
            return m.bot->crafter().count(Vox::SAND) >= 4;
        });
        const double from_home = glm::distance(m.scene.player->position_d(), b.home_center());
        EXPECT_TRUE(got) << "searches " << m.count("песка рядом нет - иду искать дальше") << ", asks " << asks
                         << ", refused " << refused << ", idle " << idle << " s, " << from_home << " m from home";
        // Dug where no search from the house reaches.
        EXPECT_GT(glm::distance(b.sand_spot(), b.home_center()), double(BotScan::SAND_R));
    }
}

// Sand the bot digs for another errand (the top of a quarry column, a pit)
// goes on its record as a sand spot, as the sand errand's own does: only that
// errand's spot was published, and the bots whose sand came out of the ground
// about them told the one that found none nothing. Sand under another block
// is no spot, for the others' searches look for sand in the open; nor is sand
// of the house's own ground, where the others would come to dig about it.
TEST(BotFarSand, surface_sand_dug_for_any_errand_becomes_the_bots_published_sand_spot) {
    struct Case {
        const char* name;
        int block, above;  // the dug cell's block and the one over it
        int di, dj;        // where, from the spawn: the house's ground is about (-5, 5)
        bool spot;
    };
    const Case cases[] = {
        {"sand in the open", Vox::SAND, Vox::AIR, 25, -20, true},
        {"sand under dirt", Vox::SAND, Vox::DIRT, 25, -20, false},
        {"grass", Vox::GRASS, Vox::AIR, 25, -20, false},
        {"sand in the open on the house's own ground", Vox::SAND, Vox::AIR, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meadow m;
        m.make(62, 0);
        ASSERT_NE(m.bot, nullptr);
        BotBuilder& b = m.bot->builder();
        const GridCell cell = m.cell(c.di, c.dj, m.top);
        m.scene.world->set_block_ijy(cell.face, cell.i, cell.j, cell.y, c.block);
        m.scene.world->set_block_ijy(cell.face, cell.i, cell.j, cell.y + 1, c.above);
        ASSERT_TRUE(m.scene.run_until_idle());
        BotBuilderTestSeam::start_dig(b, {GridCell{cell.face, cell.i, cell.j, cell.y + 1}, cell});
        if (c.spot) EXPECT_LT(glm::distance(b.sand_spot(), BotGround::cell_centre(cell)), 1e-6);
        else EXPECT_EQ(glm::length(b.sand_spot()), 0.0);
    }
}

// A tour of the search stands leaves no ground about the house unseen out to
// its outer ring: every point lies within a search's reach of the house or a
// stand, with a few metres to spare, and the tour then starts over.
TEST(BotFarSand, the_search_stands_of_a_tour_see_all_the_ground_out_to_the_outer_ring) {
    const glm::dvec3 centre = Geom::block_center(4, 2100, 2200, 64);
    const int tour = 3 * BotScan::SAND_RINGS * (BotScan::SAND_RINGS + 1);
    std::vector<glm::dvec3> seen_from{centre};
    for (int k = 1; k <= tour; ++k) seen_from.push_back(BotScan::sand_stand(centre, k));
    EXPECT_LT(glm::distance(BotScan::sand_stand(centre, tour + 1), seen_from[1]), 1e-9);
    const glm::dvec3 up = glm::normalize(centre);
    const glm::dvec3 side = glm::normalize(glm::cross(up, glm::dvec3(0.0, 1.0, 0.0)));
    const glm::dvec3 ahead = glm::cross(up, side);
    const double outer = BotScan::SAND_RING * BotScan::SAND_RINGS;
    double worst = 0.0;
    for (double r = 0.0; r <= outer; r += 2.0)
        for (int a = 0; a < 360; a += 2) {
            const double t = a * M_PI / 180.0;
            const glm::dvec3 p = centre + (side * std::cos(t) + ahead * std::sin(t)) * r;
            double best = 1e9;
            for (const glm::dvec3& s : seen_from) best = std::min(best, glm::distance(p, s));
            worst = std::max(worst, best);
        }
    EXPECT_LT(worst, BotScan::SAND_R - 2.0);
}
