// Where a bot with a home plants the saplings its trees drop: on fresh grass
// round the home, where the tree it grows is felled and laid without the
// walk home that a tree out in the wood costs, and where the column still
// gives the loot (the next sapling among it) that a regrown stump does not;
// and how a walk keeps out of the cells a sapling's tree will come up in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/tree_rules.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "world/trees_part.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot_test_seam.h"
#include "scene_night.h"
#include "user_dir.h"

namespace {

// A farmer with its house site on a wide patch of level grass, the house not
// begun, the starting kit skipped and food enough for the whole test.
struct Grove : ::testing::Test, SceneSandbox {
    Grove() : SceneSandbox("bot_grove") {}
    void SetUp() override {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 38, Vox::GRASS);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Садовник", "farmer", user, 7);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilderTestSeam::kit(bot->builder()).skip();
        scene.player->inv.inventory.clear();
        scene.player->inv.give(Items::APPLE, 20);
        BotBuilderTestSeam::set_site(bot->builder(), cell(-5, -4, top + 1));
        bot->job = "home";
    }
    void TearDown() override {
        // The bot writes its record as it leaves: before its folder goes.
        if (bot) bot->queue_free();
        scene.frame();
    }
    double from_home(const GridCell& c) { return glm::distance(BotGround::cell_centre(c), bot->builder().home_center()); }
    // The first grass cell out along +i whose centre lies at least `d` metres from the house centre.
    GridCell out_along_i(double d) {
        for (int k = 0; k < 38; ++k)
            if (from_home(cell(k, 0, top + 1)) >= d) return cell(k, 0, top + 1);
        return BotBuilder::NO_CELL;
    }
    std::vector<GridCell> saplings() const {
        std::vector<GridCell> out;
        if (const TreesPart* trees = scene.world->part<TreesPart>())
            for (const TreesPart::SaplingRecord& r : trees->saplings())
                if (!r.gone) out.push_back({r.cell.face, r.cell.i, r.cell.j, r.cell.y});
        return out;
    }
};

struct GroveCase {
    const char* name;
    double stump_from_home;  // metres from the house centre to the stump of the tree just felled
    bool bot_by_stump;       // the bot stands beside that stump, else beside its house
};

}  // namespace

// The sapling of a tree felled out in the wood went onto that tree's stump:
// the tree it grew stood as far out, and each felling of it was the long walk
// there and home again with the logs. One felled by the house went back onto
// its own stump, whose second tree drops no sapling, so the grove died out.
TEST_F(Grove, a_carried_sapling_goes_onto_fresh_grass_round_the_home_not_onto_the_stump_it_came_from) {
    const GroveCase cases[] = {
        {"stump_out_in_the_wood", 28.0, true},
        {"stump_beside_the_house", 13.0, false},
    };
    for (const GroveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GridCell stump = out_along_i(c.stump_from_home);
        ASSERT_NE(stump, BotBuilder::NO_CELL);
        ASSERT_FALSE(bot->builder().is_protected(stump));
        scene.stand(c.bot_by_stump ? BlockCell{stump.face, stump.i, stump.j + 2, 0} : base, top);
        ASSERT_EQ(bot->ground().block_at(stump), Vox::AIR);
        bot->builder().stumps() = {stump};
        const std::vector<GridCell> before = saplings();
        scene.player->inv.give(ItemIds::SAPLING, 1);
        bot->enter("rest");
        ASSERT_TRUE(run(60 * 40, [&] { return bot->crafter().count(ItemIds::SAPLING) == 0 && bot->state != "plant"; }))
            << "state " << bot->state;
        std::vector<GridCell> added;
        for (const GridCell& s : saplings())
            if (std::find(before.begin(), before.end(), s) == before.end()) added.push_back(s);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0], stump) << "planted on the stump " << from_home(stump) << " m from the house";
        EXPECT_LE(from_home(added[0]), BotBuilder::FAR_HOME) << "felled there, its tree's logs are carried home";
        EXPECT_FALSE(bot->builder().is_protected(added[0]));
    }
}

// The bot carries the sapling in from the tree it felled and goes on to its
// house: the cell round the home it plants on lies on that way. The first
// cell drawn at a random heading lay as often on the far side of the house,
// a walk round it and back of up to forty metres for every sapling.
TEST_F(Grove, the_sapling_goes_in_on_the_side_of_the_home_the_bot_comes_from) {
    struct Side {
        const char* name;
        int di, dj;  // where the bot stands, in columns from the spawn
    };
    const Side sides[] = {{"east", 30, 0}, {"west", -30, 0}, {"north", 0, 30}, {"south", 0, -30}, {"corner", 22, -22}};
    const glm::dvec3 home = bot->builder().home_center();
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        scene.stand({base.face, base.i + s.di, base.j + s.dj, 0}, top);
        const glm::dvec3 me = scene.player->position_d();
        const GridCell spot = BotTestSeam::plant_spot(*bot);
        ASSERT_NE(spot, BotBuilder::NO_CELL);
        const glm::dvec3 at = BotGround::cell_centre(spot);
        // What the stop there adds to the walk home.
        const double detour = glm::distance(me, at) + glm::distance(at, home) - glm::distance(me, home);
        EXPECT_LT(detour, 4.0) << "the sapling's cell lies " << glm::distance(me, at) << " m from the bot and "
                               << glm::distance(at, home) << " m from the house";
    }
}

// The whole round: the sapling carried in from the wood is planted by the
// house, grows, and is the next tree the bot fells; its logs go straight into
// the walls, with no walk home from out in the wood.
TEST_F(Grove, the_tree_grown_from_a_carried_sapling_is_felled_by_the_house_and_laid_without_a_walk_home) {
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    const GridCell stump = out_along_i(28.0);
    ASSERT_NE(stump, BotBuilder::NO_CELL);
    scene.stand({stump.face, stump.i, stump.j + 2, 0}, top);
    b.stumps() = {stump};
    scene.player->inv.give(ItemIds::SAPLING, 1);
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    bot->enter("rest");
    ASSERT_TRUE(run(60 * 40, [&] { return bot->crafter().count(ItemIds::SAPLING) == 0 && bot->state != "plant"; }))
        << "state " << bot->state;
    ASSERT_EQ(saplings().size(), 1u);
    // Its growing time passes at once.
    w().part<TreesPart>()->update_saplings(TreesPart::GROW_MAX + 1.0);
    scene.frame();
    int walks_home = 0;
    bool was_home_walk = false;
    GridCell felled = BotBuilder::NO_CELL;
    const bool laid = run(60 * 90, [&] {
        if (bot->state == "chop") felled = BotBuilderTestSeam::tree(b);
        const bool home_walk = bot->state == "goto" && bot->walker().after().empty() &&
                               glm::distance(scene.player->position_d(), b.home_center()) > BotBuilder::FAR_HOME;
        walks_home += home_walk && !was_home_walk;
        was_home_walk = home_walk;
        return b.built() > 0;
    });
    ASSERT_TRUE(laid) << "state " << bot->state << ", logs " << bot->crafter().count(Vox::LOG);
    ASSERT_EQ(bot->stats["trees"], 1);
    ASSERT_NE(felled, BotBuilder::NO_CELL);
    EXPECT_LE(from_home(felled), BotBuilder::FAR_HOME) << "the felled tree stood out in the wood";
    EXPECT_EQ(walks_home, 0);
}

// Ground round the home with no room for a sapling (a beach, here) leaves the
// stump: the sapling is planted there instead of being carried for good.
TEST_F(Grove, with_no_grass_round_the_home_the_sapling_goes_onto_the_stump_it_came_from) {
    const GridCell stump = out_along_i(28.0);
    ASSERT_NE(stump, BotBuilder::NO_CELL);
    for (int di = -38; di <= 38; ++di)
        for (int dj = -38; dj <= 38; ++dj) {
            const GridCell c = cell(di, dj, top);
            if ((c.i != stump.i || c.j != stump.j) && from_home(c) <= 32.0) w().set_block_ijy(c.face, c.i, c.j, c.y, Vox::SAND);
        }
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand({stump.face, stump.i, stump.j + 2, 0}, top);
    bot->builder().stumps() = {stump};
    scene.player->inv.give(ItemIds::SAPLING, 1);
    bot->enter("rest");
    ASSERT_TRUE(run(60 * 40, [&] { return bot->crafter().count(ItemIds::SAPLING) == 0 && bot->state != "plant"; }))
        << "the sapling stayed in the bag; state " << bot->state;
    EXPECT_EQ(saplings(), std::vector<GridCell>{stump});
}

// Out beyond the loaded ground round the home its cells read as air, so no
// grass was found there and the sapling of a tree felled in a far wood went
// onto a stump out there, a walk farther from the house with the logs and a
// tree as far out as the wood. It is carried home and planted there.
TEST_F(Grove, a_sapling_picked_up_beyond_the_loaded_ground_round_the_home_is_carried_home_not_put_on_a_stump_there) {
    BotBuilderTestSeam::set_site(bot->builder(), cell(-140, -4, top + 1));
    ASSERT_FALSE(w().chunk_ready_at(bot->builder().home_center())) << "the home's ground is loaded";
    const GridCell stump = cell(6, 0, top + 1);
    ASSERT_EQ(bot->ground().block_at(stump), Vox::AIR);
    scene.stand({stump.face, stump.i, stump.j + 2, 0}, top);
    bot->builder().stumps() = {stump};
    scene.player->inv.give(ItemIds::SAPLING, 1);
    bot->enter("rest");
    bool planting = false;
    run(60 * 20, [&] {
        planting = planting || bot->state == "plant" || bot->walker().after() == "plant";
        return bot->crafter().count(ItemIds::SAPLING) == 0;
    });
    EXPECT_FALSE(planting) << "went to plant the sapling " << glm::distance(scene.player->position_d(), bot->builder().home_center())
                           << " m from the house";
    EXPECT_TRUE(saplings().empty());
    EXPECT_EQ(bot->crafter().count(ItemIds::SAPLING), 1);
}

// A sapling stands on the straight way to the bot's goal, and grows as the
// bot comes abreast of it. Walked through (its marker stops no one), the
// trunk came up in the bot's own cells and the bot read itself as standing
// on the crown; the walk passes beside it, under the crown's edge.
TEST_F(Grove, a_walk_passes_beside_a_sapling_so_the_tree_it_grows_comes_up_beside_the_bot) {
    TreesPart* trees = w().part<TreesPart>();
    ASSERT_NE(trees, nullptr);
    const GridCell sap = cell(6, 0, top + 1);
    ASSERT_TRUE(trees->plant_sapling(sap.face, sap.i, sap.j, sap.y, TreesPart::GROW_MAX));
    scene.stand(base, top);
    run(30, [] { return false; });
    bot->enter("rest");
    const glm::dvec3 goal = BotGround::cell_centre(cell(12, 0, top + 1));
    bot->walker().go_to(goal, "", 1.0);
    ASSERT_EQ(bot->state, "goto");
    bool grown = false;
    std::vector<GridCell> inside;
    ASSERT_TRUE(run(60 * 30, [&] {
        const GridCell st = bot->ground().stand_now();
        if (!grown && st.i == sap.i) {
            trees->update_saplings(TreesPart::GROW_MAX + 1.0);
            grown = true;
        }
        for (int h = 0; h <= 1; ++h) {
            const GridCell body{st.face, st.i, st.j, st.y + h};
            const int b = bot->ground().block_at(body);
            if (Vox::is_log(BlockId(b)) || b == Vox::LEAVES) inside.push_back(body);
        }
        return glm::distance(scene.player->position_d(), goal) < 1.5;
    })) << "state " << bot->state;
    EXPECT_TRUE(grown);
    EXPECT_EQ(bot->ground().block_at(sap), int(Vox::LOG));
    EXPECT_TRUE(inside.empty()) << inside.size() << " frames with a tree's block in the bot's body";
}

// Someone else plants a sapling by a bot that stands still at its work (a
// rest here, as by a furnace, a dig, a night's sleep). Grown through its
// feet, the trunk threw the body up onto the crown, six metres and more over
// the ground, to fall off again; grown round its head as it stood on a step
// beside, the crown shoved it off the step. The bot steps out of the coming
// tree before it grows, to the stand its walk reaches soonest: in a
// corridor the stands nearest in a straight line lie behind its walls, and
// the walk round to one of them took longer than the tree.
TEST_F(Grove, a_bot_standing_where_a_sapling_will_grow_steps_out_of_the_coming_tree) {
    enum class Doing { REST, DIG, SLEEP };
    struct Case {
        const char* name;
        bool on_ledge;  // the bot stands on a ledge beside the sapling, its head in the coming crown
        bool barred_beside = false;  // a guard's ground over the four stands beside the bot's
        bool corridor = false;       // walls round the bot but ahead, its floor a step up past the bot's column
        Doing doing = Doing::REST;
    };
    const Case cases[] = {{"under_its_feet", false},
                          {"its_head_in_the_crown", true},
                          {"the_stands_beside_barred", false, true},
                          {"the_stands_nearest_in_a_line_behind_walls", false, false, true},
                          {"digging", false, false, false, Doing::DIG},
                          // Last: the night stays.
                          {"asleep", false, false, false, Doing::SLEEP}};
    TreesPart* trees = w().part<TreesPart>();
    ASSERT_NE(trees, nullptr);
    const TreeRules::Reader read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level grass again, the last case's tree gone with the air over it.
        scene.flatten(base, top, 12, Vox::GRASS);
        GridCell sap = cell(0, 0, top + 1);
        int feet = top + 1;
        if (c.on_ledge) {
            // The ledge is the half of the ground at di <= 0, its top just
            // under the layer the crown's lowest leaves over the bot take.
            sap = cell(1, 0, top + 1);
            int low = 1000;
            for (const auto& [t, block] : TreeRules::tree_cells(read, sap.face, sap.i, sap.j, sap.y, w().world_seed))
                if (block == Vox::LEAVES && t.i == base.i && t.j == base.j) low = std::min(low, t.y);
            ASSERT_LT(low, 1000);
            feet = low - 1;
            for (int di = -12; di <= 0; ++di)
                for (int dj = -12; dj <= 12; ++dj)
                    for (int y = top + 1; y < feet; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::GRASS);
        }
        const auto set = [&](int di, int dj, int y) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::DIRT); };
        if (c.corridor) {
            // Open along +i only, where its floor's first two columns, a
            // step up, still put the head in the crown; the back and the
            // sides three high.
            for (int di = 1; di <= 2; ++di) set(di, 0, top + 1);
            for (int di = -1; di <= 8; ++di)
                for (int y = top + 1; y <= top + 4; ++y) set(di, -1, y), set(di, 1, y);
            for (int y = top + 1; y <= top + 3; ++y) set(-1, 0, y);
        }
        // Walls of dirt on both sides of the bot to dig with its shovel, more
        // than the tree's wait takes.
        std::vector<GridCell> dig;
        if (c.doing == Doing::DIG) {
            scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
            for (int di : {2, -2})
                for (int dj = -2; dj <= 2; ++dj)
                    for (int y = top + 1; y <= top + 3; ++y) {
                        set(di, dj, y);
                        dig.push_back(cell(di, dj, y));
                    }
        }
        // Still while it is put there: the last case's work would walk it off.
        bot->enter("rest");
        BotTestSeam::state_t(*bot) = -60.0;
        scene.stand(base, feet - 1);
        ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, feet));
        const double health = scene.player->health();
        // Kept as it is for the case (the cache never refreshed), none otherwise.
        BotTestSeam::guard_zones_cache(*bot).clear();
        BotTestSeam::guard_zones_t(*bot) = c.barred_beside ? 1e18 : -1e18;
        if (c.barred_beside) BotTestSeam::guard_zones_cache(*bot).push_back({BotGround::cell_centre(cell(0, 0, feet)), 1.2});
        ASSERT_TRUE(trees->plant_sapling(sap.face, sap.i, sap.j, sap.y, TreesPart::GROW_MAX));
        if (c.doing == Doing::DIG) {
            BotBuilderTestSeam::dig_q(bot->builder()) = dig;
            bot->enter("dig");
        } else if (c.doing == Doing::SLEEP) {
            ASSERT_TRUE(set_scene_midnight(scene));
            bot->enter("sleep");
            scene.player->life().sleep.start_net_sleep(scene.player->position_d());
        } else {
            bot->enter("rest");
            BotTestSeam::state_t(*bot) = -60.0;
        }
        // The way out as it is planned: the bot's first walk.
        double way = -1.0;
        run(60 * 3, [&] {
            if (way < 0.0 && bot->state == "goto" && !BotTestSeam::walk_path(*bot).empty()) {
                const std::vector<glm::dvec3>& path = BotTestSeam::walk_path(*bot);
                way = glm::distance(scene.player->position_d(), path.front());
                for (size_t k = 1; k < path.size(); ++k) way += glm::distance(path[k - 1], path[k]);
            }
            return false;
        });
        EXPECT_FALSE(bot->walker().in_coming_tree(bot->ground().stand_now())) << "state " << bot->state;
        EXPECT_FALSE(BotTestSeam::is_sleeping(*bot));
        EXPECT_GE(way, 0.0) << "no walk out";
        EXPECT_LT(way, 6.0) << "a walk round, not a step aside";
        trees->update_saplings(TreesPart::GROW_MAX + 1.0);
        ASSERT_EQ(bot->ground().block_at(sap), int(Vox::LOG));
        const double grown_at = scene.radius();
        double rise = 0.0, drop = 0.0;
        int inside = 0, frames = 0;
        run(60 * 3, [&] {
            rise = std::max(rise, scene.radius() - grown_at);
            // The body standing still when the tree came up, a fall in the
            // first half second is the crown's shove.
            if (++frames <= 30) drop = std::max(drop, grown_at - scene.radius());
            const GridCell st = bot->ground().stand_now();
            for (int h = 0; h <= 1; ++h) {
                const int b = bot->ground().block_at({st.face, st.i, st.j, st.y + h});
                inside += Vox::is_log(BlockId(b)) || b == Vox::LEAVES;
            }
            return false;
        });
        EXPECT_EQ(inside, 0) << "frames with a tree's block in the bot's body";
        EXPECT_LT(rise, 1.5) << "the body was thrown up onto the crown";
        EXPECT_LT(drop, 0.5) << "the crown shoved the body off its stand";
        EXPECT_GE(scene.player->health(), health);
    }
}
