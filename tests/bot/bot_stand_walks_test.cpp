// A role's house laid from a bag that holds the blocks it needs: how often
// the bot walks to a new stand, how many blocks it lays from each one, and
// whether it reaches its stands from down a pit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

namespace fs = std::filesystem;

struct StandWalks : SandboxFixture {
    StandWalks() : SandboxFixture("stands") {}

    // What laying one house's blocks took.
    struct Tally {
        int walks = 0;   // walks that end at a stand to place from
        int placed = 0;  // blocks laid
        int frames = 0;  // frames of play until the last one
    };

    // A site cut into a slope or banked up: the house's own ground at the
    // floor's foot, the land round it `dip` layers lower.
    void lower_land(const std::string& role, const GridCell& site, int dip) {
        const auto own = BotPlans::ground_cells(role);
        for (int a = -8; a <= BotPlans::BIG_W + 7; ++a)
            for (int b = -8; b <= BotPlans::BIG_D + 7; ++b)
                if (std::find(own.begin(), own.end(), std::pair{a, b}) == own.end())
                    for (int k = 0; k < dip; ++k)
                        scene.world->set_block_ijy(site.face, site.i + a, site.j + b, top - k, Vox::AIR);
    }

    // The role's house at a fixed site on flat ground (the land round it
    // `dip` layers lower), its props given up, a bag with every block of the
    // plan and food; stepped until no block is missing or `frames` have passed.
    Tally lay_house(const std::string& role, int frames, int dip = 0) {
        Tally t;
        const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
        scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14);
        lower_land(role, site, dip);
        scene.stand(base, top - dip);
        bot = add_offline_bot(scene, "Каменщик", role, dir, 42);
        EXPECT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, site);
        for (const PlanProp& p : b.plan().props) BotBuilderTestSeam::props_bad(b).insert(p.tag);
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        std::map<int, int> need;
        for (const PlanBlock& e : b.home().blocks) ++need[e.block];
        for (auto [block, n] : need) hero.inv.give(ItemId(block), n + 4);
        hero.inv.give(ItemIds::COOKED_BEEF, 16);
        hero.inv.refresh_hotbar();
        scene.frames(2);
        bot->next();
        bool walking = false;
        const int placed0 = bot->stats["placed"];
        for (int n = 0; n < frames && !b.missing().empty(); ++n) {
            scene.frame();
            const bool w = bot->state == "goto" && bot->walker().after() == "aim";
            t.walks += w && !walking;
            walking = w;
            ++t.frames;
        }
        t.placed = bot->stats["placed"] - placed0;
        return t;
    }
};

}  // namespace

struct StandWalksRole : StandWalks, ::testing::WithParamInterface<const char*> {};

// From each stand the bot lays every cell it reaches there, not only the
// next one in the plan's order, and walks to the stand that reaches the
// most: a house of four hundred blocks and more costs a few dozen walks, not
// one walk for every two or three blocks. Standing still after a block, it
// aims at the next one at once: well over two blocks a second of play.
TEST_P(StandWalksRole, a_house_from_a_full_bag_is_laid_with_many_blocks_from_each_stand) {
    const Tally t = lay_house(GetParam(), 20 * 60 * 60);
    EXPECT_TRUE(bot->builder().missing().empty()) << bot->builder().missing().size() << " missing";
    // Not missing is not the same as laid: a cell given up leaves the list.
    int holes = 0;
    for (const PlanBlock& e : bot->builder().home().blocks) holes += !bot->ground().solid_at(e.cell);
    EXPECT_EQ(holes, 0) << holes << " planned cells left empty";
    EXPECT_GE(t.placed, 390);
    EXPECT_GE(t.placed, 10 * t.walks) << t.walks << " walks to a stand for " << t.placed << " blocks";
    const double seconds = t.frames * engine::SceneTree::PHYSICS_DT;
    EXPECT_GE(t.placed, 2.2 * seconds) << t.placed << " blocks in " << seconds << " s of play";
}
// Log walls with brick corners, log walls all round, brick walls with
// cobble corners, a house with a launch pad.
INSTANTIATE_TEST_SUITE_P(Roles, StandWalksRole, ::testing::Values("friend", "farmer", "warrior", "explorer"));

// The gable houses from a full bag on a site whose land lies a layer below
// the house's own ground all round, as where the site was banked up on a
// slope. From the ground there the eave rows are out of sight; from the
// attic they are in sight only until the roof row inside them is on. Laid
// in whatever order the stair reached first, an eave cell at the gable end
// was shut off and given up, and the house was called done with a hole in
// its roof.
struct StandWalksLowLand : StandWalks, ::testing::WithParamInterface<const char*> {};
TEST_P(StandWalksLowLand, a_gable_house_over_land_a_layer_below_its_ground_is_laid_without_a_hole) {
    lay_house(GetParam(), 20 * 60 * 60, 1);
    int holes = 0;
    for (const PlanBlock& e : bot->builder().home().blocks) holes += !bot->ground().solid_at(e.cell);
    EXPECT_EQ(holes, 0) << holes << " planned cells left empty";
    EXPECT_FALSE(any_line_has(lines, "не ставится"));
}
INSTANTIATE_TEST_SUITE_P(Roles, StandWalksLowLand, ::testing::Values("friend", "farmer"));

// Down a closed shaft seven layers deep, twenty metres from its site, with
// cobble for the foundation and a pick: no path leads from the shaft's
// floor to any stand of the house, yet the bot climbs out and lays the
// foundation instead of failing every cell from down there.
TEST_F(StandWalks, a_bot_down_a_shaft_far_from_its_house_climbs_out_and_lays_its_foundation) {
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14);
    const int si = site.i + 2, sj = site.j + 22;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int y = top - 6; y <= top; ++y) scene.world->set_block_ijy(base.face, si + di, sj + dj, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(BlockCell{base.face, si, sj, 0}, top - 7);
    bot = add_offline_bot(scene, "Каменщик", "warrior", dir, 42);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, site);
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::COBBLE, 40);
    hero.inv.give(ItemIds::PICK_STONE, 1);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    hero.inv.refresh_hotbar();
    scene.frames(2);
    bot->next();
    EXPECT_TRUE(run_scene_frames(scene, 60 * 90, [&] { return b.built() >= 20; })) << "built " << b.built();
    EXPECT_FALSE(any_line_has(lines, "не ставится"));
    EXPECT_TRUE(BotBuilderTestSeam::skip(b).empty()) << BotBuilderTestSeam::skip(b).size() << " cells failed";
}

// The friend's log house with everything but its gable roof standing, the
// roof's wood in the bag, and the bot coming to it from somewhere else. From
// outside, the thirty stands nearest the bot are all on the ground; from
// the floor they are all under the ceiling; none of them reaches a roof
// cell. The stands that do (the top stair in the hatch, the ceiling beside
// it) lie farther down the list. Judged only by the nearest, every roof
// cell failed, scaffolds went up against the house, and a third of the
// roof was given up. The ridge's west end lies over the hatch: the top of
// its gable is seen only in a jump from the ceiling just past the hatch,
// five cells along, and the ridge cell beside it only once that one stands.
// Searched for within four cells, both were given up in every house, and
// the house was called done with a hole in its ridge.
struct RoofRow {
    const char* name;
    PlanOffset from;                // where the bot stands: offsets from the site, the layer its feet are in
    std::vector<PlanOffset> empty;  // the cells left to lay besides the roof
    int may_stay = 0;               // of those, cells no stand, jump or scaffold reaches
    const char* role = "friend";
    bool roof = true;               // the whole roof, from layer 6 up, left to lay
    int dip = 0;                    // layers the ground round the house's own lies lower
};
// A flat roof's ceiling (bar the hatch) and the walls' top corners, their
// two top layers: what a flat-roof house has left to lay last.
std::vector<PlanOffset> ceiling_and_corners() {
    std::vector<PlanOffset> out;
    for (int h : {4, 5})
        for (const auto& [a, b] : {std::pair{0, 0}, {10, 0}, {0, 8}, {10, 8}}) out.push_back({a, b, h});
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 7; ++b)
            if (b != 4 || a > 4) out.push_back({a, b, 5});
    return out;
}
struct StandWalksRoof : StandWalks, ::testing::WithParamInterface<RoofRow> {};

TEST_P(StandWalksRoof, the_roof_is_laid_from_the_stands_that_reach_it_whichever_way_the_bot_comes) {
    const RoofRow& row = GetParam();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14);
    scene.stand(base, top);
    bot = add_offline_bot(scene, "Каменщик", row.role, dir, 42);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, site);
    for (const PlanProp& p : b.plan().props) BotBuilderTestSeam::props_bad(b).insert(p.tag);
    std::vector<GridCell> left;
    lower_land(row.role, site, row.dip);
    for (const PlanBlock& e : b.home().blocks) {
        const PlanOffset o{e.cell.i - site.i, e.cell.j - site.j, e.cell.y - site.y};
        if ((row.roof && o.h >= 6) || std::find(row.empty.begin(), row.empty.end(), o) != row.empty.end())
            left.push_back(e.cell);
        else scene.world->set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, e.block);
    }
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(BlockCell{site.face, site.i + row.from.a, site.j + row.from.b, 0}, site.y + row.from.h - 1);
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    // Wood for a gable roof; a flat roof's blocks are the walls' own, so
    // whatever the cells left need besides.
    std::map<int, int> bag{{Vox::PLANKS, 120}, {Vox::LOG, 40}, {Vox::STONE_BRICK, 8}}, need;
    for (const PlanBlock& e : b.home().blocks)
        if (std::find(left.begin(), left.end(), e.cell) != left.end()) ++need[e.block];
    for (auto [block, n] : need) bag[block] = std::max(bag[block], n + 4);
    for (auto [block, n] : bag) hero.inv.give(ItemId(block), n);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    hero.inv.refresh_hotbar();
    scene.frames(2);
    bot->next();
    run_scene_frames(scene, 60 * 60 * 4, [&] { return b.missing().empty(); });
    int empty = 0;
    for (const GridCell& c : left) empty += !bot->ground().solid_at(c);
    EXPECT_LE(empty, row.may_stay) << empty << " of " << left.size() << " cells left empty";
    if (row.may_stay == 0) {
        EXPECT_FALSE(any_line_has(lines, "не ставится"));
    }
    // A scaffold for one of those cells means the stands that reach it were missed.
    int scaffolds = 0;
    for (const std::string& l : lines) {
        const size_t at = l.find("иначе не достать до ");
        int a = 0, bb = 0, h = 0;
        if (at != std::string::npos &&
            std::sscanf(l.c_str() + at + std::strlen("иначе не достать до "), "%d,%d,%d", &a, &bb, &h) == 3)
            scaffolds += std::find(left.begin(), left.end(), GridCell{site.face, site.i + a, site.j + bb, site.y + h}) !=
                         left.end();
    }
    EXPECT_EQ(scaffolds, 0);
}
INSTANTIATE_TEST_SUITE_P(
    From, StandWalksRoof,
    ::testing::Values(RoofRow{"from_the_top_stair", {4, 4, 5}, {}},
                      RoofRow{"from_the_floor", {2, 2, 1}, {}},
                      RoofRow{"from_the_store_room", {8, 6, 1}, {}},
                      RoofRow{"from_outside_the_door", {3, -4, 0}, {}},
                      RoofRow{"from_behind_the_west_wall", {-3, 4, 0}, {}},
                      RoofRow{"from_behind_the_east_wall", {13, 4, 0}, {}},
                      // The ridge laid but for its west end, as a house given
                      // up there in an earlier run is found again: the ridge
                      // cell beside the gable is seen only from the foot of
                      // the stair, under it in its own column; the gable's top,
                      // with the ridge on, from no stand off the roof.
                      RoofRow{"the_ridge_laid_but_its_west_end", {4, 4, 5}, {{0, 4, 8}, {1, 4, 8}}, 1, "friend", false},
                      // The land a layer below the house's ground. The eave
                      // rows are seen from the attic over the row inside them
                      // or from the ground just outside; with the ground a
                      // layer lower only from the attic. Laid after that row
                      // (the next cell in reach from the stair), the eave's
                      // ends at the gables were shut off and given up: one to
                      // three holes in every such roof.
                      RoofRow{"from_the_top_stair_over_low_ground", {4, 4, 5}, {}, 0, "friend", true, 1},
                      RoofRow{"from_the_door_over_low_ground", {3, -4, 0}, {}, 0, "friend", true, 1},
                      RoofRow{"farmer_from_the_top_stair_over_low_ground", {4, 4, 5}, {}, 0, "farmer", true, 1},
                      RoofRow{"farmer_from_the_door_over_low_ground", {3, -4, 0}, {}, 0, "farmer", true, 1},
                      // The friend's brick corners come last, with the
                      // ceiling on and the roof not yet: a wall's top corner
                      // two layers over the land is seen only from the
                      // ceiling's corner, where the roof row beside the eave
                      // goes later. Kept clear as a planned cell, the four
                      // corners failed, and with them the eave and roof cells
                      // over them: a fifth of the roof left open.
                      RoofRow{"the_corners_last_over_low_ground",
                              {4, 4, 5},
                              {{0, 0, 5}, {10, 0, 5}, {0, 8, 5}, {10, 8, 5}},
                              0,
                              "friend",
                              true,
                              2},
                      RoofRow{"the_corners_last_from_the_door_over_low_ground",
                              {3, -4, 0},
                              {{0, 0, 5}, {10, 0, 5}, {0, 8, 5}, {10, 8, 5}},
                              0,
                              "friend",
                              true,
                              2},
                      // A flat roof's ceiling and top corners left, the land
                      // round the house two layers below its ground, as where
                      // the site was banked up, and the bot coming from the
                      // door. The walls' top corners below the ceiling are
                      // laid from the land, down the bank, and no walk leads
                      // back up: with no tool to cut a step into the bank no
                      // stand in the house was reached again, and the ceiling
                      // and the corners over it were given up, 63 of 67 cells.
                      // Up again, the corners on the ceiling's layer are seen
                      // only from the ceiling: tried first, they were failed
                      // and a scaffold went up for them.
                      RoofRow{"warrior_ceiling_from_the_door_over_a_bank", {3, -4, 0}, ceiling_and_corners(), 0,
                              "warrior", false, 2},
                      RoofRow{"miner_ceiling_from_the_door_over_a_bank", {3, -4, 0}, ceiling_and_corners(), 0,
                              "miner", false, 2},
                      RoofRow{"explorer_ceiling_from_the_door_over_a_bank", {3, -4, 0}, ceiling_and_corners(), 0,
                              "explorer", false, 2},
                      RoofRow{"warrior_ceiling_from_the_door_over_a_high_bank", {3, -4, 0}, ceiling_and_corners(),
                              0, "warrior", false, 3}),
    [](const auto& info) { return std::string(info.param.name); });
