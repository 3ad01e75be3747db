// The house work in a headless game scene: a bot surveys flat ground for a
// site, builds its foundation and floor with the hero's own place action,
// and finds its house again after a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot/bot_shared.h"
#include "bot/site_wood.h"
#include "bot/survey_ring.h"
#include "bot/tree_search.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/contents.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/tree_rules.h"
#include "player/block_placer.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"
#include "bot_test_seam.h"

namespace {

namespace fs = std::filesystem;

struct BuildSandbox : SandboxFixture {
    explicit BuildSandbox(int render_distance = 3) : SandboxFixture("build", render_distance) {}
    Bot* add_bot(const std::string& role, int64_t seed = 42) {
        return add_offline_bot(scene, "Каменщик", role, dir, seed);
    }
    // A trunk five logs tall with a leaf on top, its foot at the given column
    // over the ground layer `top`; its foot's centre back.
    glm::dvec3 plant_trunk(int face, int i, int j, int top) {
        for (int y = top + 1; y <= top + 5; ++y) w().set_block_ijy(face, i, j, y, Vox::LOG);
        w().set_block_ijy(face, i, j, top + 6, Vox::LEAVES);
        return Geom::block_center(face, i, j, top + 1);
    }
    // The cell beside the bed, across the line from its stand, that is still
    // air: where the bed's other half goes.
    std::optional<GridCell> bed_half(const PlanProp& bed) {
        const int di = bed.stand.i - bed.cell.i;
        std::optional<GridCell> half;
        for (int s : {1, -1}) {
            const GridCell c{bed.cell.face, bed.cell.i + (di == 0 ? s : 0), bed.cell.j + (di == 0 ? 0 : s), bed.cell.y};
            if (w().get_block_ijy(c.face, c.i, c.j, c.y) == Vox::AIR) half = c;
        }
        return half;
    }
    // The level clearing round the site most tests build on, with the bot of
    // `role` started at its edge.
    bool start_on_flat(const std::string& role) {
        scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 13);
        scene.stand(base, top);
        bot = add_bot(role);
        return run(120, [&] { return bot->started(); });
    }
    // The started bot's house on the flat site, every plan block below
    // `layers` above the floor set down in cobble, with 20 cobble more in
    // the bag; `high` gets the plan cells left to build. False when the
    // ground did not settle.
    bool raise_warrior_house_below(int layers, std::vector<GridCell>& high) {
        BotBuilder& b = bot->builder();
        const GridCell site = flat_site();
        BotBuilderTestSeam::set_site(b, site);
        scene.player->inv.give(Vox::COBBLE, 20);
        for (const auto& [c, id] : BotBuilderTestSeam::plan_blocks(b)) {
            if (c.y >= site.y + layers) high.push_back(c);
            else w().set_block_ijy(c.face, c.i, c.j, c.y, Vox::COBBLE);
        }
        return scene.run_until_idle();
    }
    bool logged(const std::string& text) const { return count(text) > 0; }
    // A bot of `role` new to this world (no home file, no neighbours) on the
    // ground top of a generated column, with food for its stay; false when
    // the ground or the bot did not come up.
    bool fresh_bot_on(const BlockCell& col, const std::string& role, int64_t seed = 42) {
        // Over the column first, so that its chunks are there to stand on.
        scene.player->set_position_d(HeroScene::standing_on(col, Geom::LAYERS - 10));
        if (!scene.run_until_idle()) return false;
        scene.stand(col, ground_top(col));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        lines.clear();
        bot = add_bot(role, seed);
        if (!run(120, [&] { return bot->started(); })) return false;
        scene.player->inv.give(Items::APPLE, 20);
        return true;
    }
    // The whole plan laid but the first solid cell of its first course;
    // that cell, left as air.
    std::optional<GridCell> lay_all_but_one(const HousePlan& plan, const GridCell& site) {
        std::optional<GridCell> left;
        for (const PlanBlock& pb : plan.blocks) {
            if (!left && pb.cell.y == site.y + 1 && Vox::is_solid(BlockId(pb.block))) {
                left = pb.cell;
                w().set_block_ijy(pb.cell.face, pb.cell.i, pb.cell.j, pb.cell.y, Vox::AIR);
                continue;
            }
            w().set_block_ijy(pb.cell.face, pb.cell.i, pb.cell.j, pb.cell.y, BlockId(pb.block));
        }
        return left;
    }
    PlacedProp* prop_in(const GridCell& at, int item) {
        auto* prop = w().make_child<PlacedProp>();
        prop->position = BotHouse::floor_point(at);
        prop->setup(item);
        prop->set_cell(BlockCell{at.face, at.i, at.j, at.y});
        prop->align_to_surface();
        return prop;
    }
    // The layer of a generated column's ground top, under any tree on it.
    int ground_top(const BlockCell& col) {
        for (int y = Geom::LAYERS - 10;; --y) {
            const BlockId id = BlockId(w().get_block_ijy(col.face, col.i, col.j, y));
            if (y <= 2 || (Vox::is_solid(id) && !Vox::is_log(id) && !Vox::is_leaves(id))) return y;
        }
    }
};

}  // namespace

TEST_F(BuildSandbox, on_flat_ground_the_survey_accepts_a_site_within_a_full_pass_of_78_frames) {
    scene.flatten(base, top, 26, Vox::DIRT);
    // Grass on top, as the garden wants.
    for (int di = -26; di <= 26; ++di)
        for (int dj = -26; dj <= 26; ++dj) w().set_block_ijy(base.face, base.i + di, base.j + dj, top, Vox::GRASS);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    bot->enter("survey");
    int frames = 0;
    ASSERT_TRUE(run(78, [&] {
        ++frames;
        return b.has_site();
    })) << "state " << bot->state;
    EXPECT_LE(frames, 78);
    EXPECT_TRUE(logged("выбрал место для дома (строитель)"));
    // The site is a real site: its floor layer is the layer the hero stands on.
    EXPECT_EQ(b.site().y, top + 1);
    EXPECT_EQ(b.cells().size(), 511u);
    // The house step started the work at once.
    EXPECT_NE(bot->state, "survey");
    // The home file holds the choice.
    // It is written off the frame: wait for the writer.
    bot->files().flush();
    std::string why;
    const auto rec = BotHomeFile::read(BotHomeFile::path(dir, "Каменщик"), why);
    ASSERT_TRUE(rec) << why;
    EXPECT_EQ(rec->site, b.site());
    EXPECT_EQ(rec->key, "offline/0");
}

TEST_F(BuildSandbox, no_site_is_taken_within_twelve_metres_of_a_ruins_radiation) {
    scene.flatten(base, top, 26, Vox::GRASS);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    struct Case {
        int ruin_columns;  // the ruin's centre along +i from the bot
        bool site;
    };
    // The zone reaches 79 m; the survey looks 16 columns about the bot.
    const Case cases[] = {{60, false}, {130, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ruin_columns);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::site(b) = BotBuilder::NO_CELL;
        BotTestSeam::hot_cache(*bot) = {{Geom::block_center(base.face, base.i + c.ruin_columns, base.j, top + 1), 79.0}};
        BotTestSeam::hot_t(*bot) = 1e18;
        bot->enter("survey");
        ASSERT_TRUE(run(120, [&] { return bot->state != "survey"; })) << bot->state;
        EXPECT_EQ(b.has_site(), c.site);
        if (b.has_site()) {
            const glm::dvec3 centre = Geom::block_center(b.site().face, b.site().i + 5, b.site().j + 4, b.site().y);
            EXPECT_GE(glm::distance(centre, BotTestSeam::hot_cache(*bot)[0].centre), 79.0 + 12.0);
        }
    }
}

// A home far from wood pays the walk to the trees twice for every tree the
// build fells. A pass whose sites all lie far from a wood that an earlier
// pass saw walks to that wood and builds by it; with the wood within a
// look of its sites it walks nowhere, and of its sites takes one by the
// wood, the one beside the bot when that one is.
//
// One scene per row: rows that shared one scene shared the ground streamed
// in round the last row's hero, and a row's trees laid where that ground
// had gone were never there for its bot to see.
// A log house wants more than a clump: with one at hand it still walks to
// a wood that holds all the trees it wants.
struct WoodWalkRow {
    const char* name;
    int trunk_i;     // the trunks' column along i from the centre, at four j offsets
    bool neighbour;  // another bot chooses its home by the wood while this one walks there
    bool walks, back;  // walks to the wood; comes back to the bare pass's site
    // The wood is 30 trunks from trunk_i on along -i (the pillar's look
    // sees some 25 of them) and a clump stands by the bare pass; the house
    // is of logs.
    bool rich = false;
};

void PrintTo(const WoodWalkRow& r, std::ostream* os) { *os << r.name; }

struct WoodWalk : BuildSandbox, ::testing::WithParamInterface<WoodWalkRow> {};

TEST_P(WoodWalk, a_survey_whose_sites_lie_far_from_a_wood_seen_before_builds_by_that_wood) {
    const WoodWalkRow& c = GetParam();
    scene.flatten(base, top, 46, Vox::GRASS);
    std::vector<glm::dvec3> trunks;
    const auto tree = [&](int di, int dj) {
        const int i = base.i + di, j = base.j + dj;
        return plant_trunk(base.face, i, j, top);
    };
    if (c.rich) {
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 5; ++b) trunks.push_back(tree(c.trunk_i - 2 * a, 2 * b - 4));
        for (int dj : {-5, -1, 3, 6}) tree(20, dj);
    } else {
        for (int dj : {-5, -1, 3, 6}) trunks.push_back(tree(c.trunk_i, dj));
    }
    // The first pass stands on a pillar off to the side of the trees: no
    // column about it has ground to stand on within its layers, and it
    // sees the trees.
    const BlockCell pillar{base.face, base.i - 20, base.j + 24, 0};
    for (int y = top + 1; y <= top + 6; ++y) w().set_block_ijy(base.face, pillar.i, pillar.j, y, Vox::DIRT);
    scene.stand(pillar, top + 6);
    bot = add_bot(c.rich ? "farmer" : "miner", 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    bot->enter("survey");
    ASSERT_TRUE(run(200, [&] { return bot->state != "survey"; }));
    ASSERT_FALSE(b.has_site());
    for (int y = top + 1; y <= top + 6; ++y) w().set_block_ijy(base.face, pillar.i, pillar.j, y, Vox::AIR);
    // The next pass, 60 m on, on bare ground.
    const BlockCell bare{base.face, base.i + 34, base.j, 0};
    scene.stand(bare, top);
    const glm::dvec3 start = scene.player->position_d();
    bot->enter("survey");
    ASSERT_TRUE(run(3000, [&] { return b.has_site() || logged("иду строиться к лесу"); })) << "state " << bot->state;
    if (c.neighbour) {
        fs::create_directories(dir / "bots");
        bot->board().publish({{"name", "Сосед"}, {"role", "farmer"}, {"server", bot->server_key()},
                              {"planet", bot->planet_index()},
                              {"home", BotShared::v3(Geom::block_center(base.face, base.i - 44, base.j, top + 1))}});
    }
    ASSERT_TRUE(run(3000, [&] { return b.has_site(); })) << "state " << bot->state;
    int near = 0;
    for (const glm::dvec3& t : trunks) near += glm::distance(t, b.home_center()) <= SiteWood::NEAR;
    EXPECT_EQ(logged("иду строиться к лесу"), c.walks);
    EXPECT_EQ(logged("беру место, что нашёл раньше"), c.walks && c.back);
    if (c.back) EXPECT_LE(glm::distance(b.home_center(), start), SurveyRing::RADIUS + 2.0);
    else
        EXPECT_GE(near, c.rich ? SiteWood::RICH : 3)
            << "the home stands " << glm::distance(b.home_center(), start) << " m from the start";
    // Its home record is written off the frame: written before the folder goes.
    bot->files().flush();
}

INSTANTIATE_TEST_SUITE_P(BuildSandbox, WoodWalk,
                         ::testing::Values(WoodWalkRow{"wood_74_m_from_the_bare_pass", -40, false, true, false},
                                           WoodWalkRow{"wood_30_m_from_the_bare_pass", 4, false, false, true},
                                           WoodWalkRow{"wood_50_m_from_the_bare_pass", -16, false, false, false},
                                           WoodWalkRow{"woods_ground_taken_meanwhile_by_a_neighbour", -40, true,
                                                       true, true},
                                           WoodWalkRow{"a_clump_at_hand_and_a_wood_of_all_its_trees_70_m_off", -36,
                                                       false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A log house takes a tree for every five blocks of its walls. Its pass
// that sees no tree at all holds its site back and walks on; the pass
// after it builds by a wood it finds, and one that finds no site and no
// tree either walks on again while it may, and only then takes the held
// one. One with no site that sees a wood beyond its own ground walks to
// that wood and builds there. A stone house takes its site at once.
struct BlindWalkRow {
    const char* name;
    const char* role;
    // What the second pass stands by; WOOD_BEYOND: a neighbour's home
    // spaces out all its sites, and it sees a wood 50 m off that it does not.
    enum { NONE, WOOD, NEIGHBOUR, WOOD_BEYOND } ahead;
    bool walks;
};

void PrintTo(const BlindWalkRow& r, std::ostream* os) { *os << r.name; }

struct BlindWalk : BuildSandbox, ::testing::WithParamInterface<BlindWalkRow> {};

TEST_P(BlindWalk, a_log_house_whose_pass_sees_no_tree_walks_on_before_it_builds) {
    const BlindWalkRow& c = GetParam();
    // The bare ground reaches past the first pass's look all round, over
    // all the ground loaded about it: that pass sees no tree anywhere.
    scene.flatten(base, top, TreeSearch::FAR_R, Vox::GRASS);
    std::vector<glm::dvec3> trunks;
    // The trees ahead stand just beyond the first pass's look, 10 m from
    // the second pass; they grow there once the first pass is over.
    const auto grow_ahead = [&] {
        if (c.ahead == BlindWalkRow::WOOD)
            for (int dj : {-5, -1, 3, 6}) {
                const int i = base.i + TreeSearch::R_MAX + 4, j = base.j + dj;
                trunks.push_back(plant_trunk(base.face, i, j, top));
            }
        if (c.ahead == BlindWalkRow::WOOD_BEYOND)
            for (int di : {44, 47, 50, 53}) {
                const int i = base.i + di, j = base.j + 50;
                trunks.push_back(plant_trunk(base.face, i, j, top));
            }
    };
    const BlockCell first = base;
    scene.stand(first, top);
    const glm::dvec3 start = scene.player->position_d();
    bot = add_bot(c.role, 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    bot->enter("survey");
    ASSERT_TRUE(run(200, [&] { return bot->state != "survey"; }));
    EXPECT_EQ(logged("леса рядом не видно"), c.walks);
    ASSERT_EQ(b.has_site(), !c.walks);
    if (c.walks) {
        // The walk on ends where the next pass stands.
        const BlockCell second{base.face, base.i + TreeSearch::R_MAX - 6, base.j, 0};
        if (c.ahead == BlindWalkRow::NEIGHBOUR) {
            // Another bot's home 20 m on spaces out every site of the next
            // pass, and none of the first.
            fs::create_directories(dir / "bots");
            bot->board().publish({{"name", "Сосед"}, {"role", "miner"}, {"server", bot->server_key()},
                                  {"planet", bot->planet_index()},
                                  {"home", BotShared::v3(Geom::block_center(base.face, second.i + 20, base.j, top + 1))}});
        }
        if (c.ahead == BlindWalkRow::WOOD_BEYOND) {
            fs::create_directories(dir / "bots");
            bot->board().publish({{"name", "Сосед"}, {"role", "miner"}, {"server", bot->server_key()},
                                  {"planet", bot->planet_index()},
                                  {"home", BotShared::v3(Geom::block_center(base.face, second.i, base.j - 20, top + 1))}});
        }
        grow_ahead();
        scene.stand(second, top);
        bot->enter("survey");
        if (c.ahead == BlindWalkRow::NEIGHBOUR) {
            ASSERT_TRUE(run(200, [&] { return bot->state != "survey"; }));
            ASSERT_FALSE(b.has_site());
            EXPECT_TRUE(logged("места нет, и леса рядом не видно"));
            // Its walks on used up, the pass there that has none takes the held site.
            scene.stand(second, top);
            bot->enter("survey");
        }
        ASSERT_TRUE(run(3000, [&] { return b.has_site(); })) << "state " << bot->state;
    }
    EXPECT_EQ(logged("беру место, что нашёл раньше"), c.ahead == BlindWalkRow::NEIGHBOUR);
    EXPECT_EQ(logged("иду строиться к лесу"), c.ahead == BlindWalkRow::WOOD_BEYOND);
    int near = 0;
    for (const glm::dvec3& t : trunks) near += glm::distance(t, b.home_center()) <= SiteWood::NEAR;
    if (c.ahead == BlindWalkRow::WOOD || c.ahead == BlindWalkRow::WOOD_BEYOND) EXPECT_GE(near, 3);
    else EXPECT_LE(glm::distance(b.home_center(), start), SurveyRing::RADIUS + 2.0);
    bot->files().flush();
}

INSTANTIATE_TEST_SUITE_P(BuildSandbox, BlindWalk,
                         ::testing::Values(BlindWalkRow{"log_house_builds_by_the_wood_the_next_pass_sees", "farmer",
                                                        BlindWalkRow::WOOD, true},
                                           BlindWalkRow{
                                               "log_house_walks_on_again_from_a_bare_pass_with_no_site_then_takes_the_held_one",
                                               "friend", BlindWalkRow::NEIGHBOUR, true},
                                           BlindWalkRow{"log_house_whose_next_pass_has_no_site_walks_to_the_wood_it_sees",
                                                        "friend", BlindWalkRow::WOOD_BEYOND, true},
                                           BlindWalkRow{"stone_house_takes_its_site_at_once", "miner",
                                                        BlindWalkRow::NONE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A log house whose pass sees no tree at all, with a wood out beyond that
// look on ground already loaded, walks to that wood and builds by it rather
// than walking on blind and settling on bare ground. The ground streams in
// far enough round the hero for the wood to be there to see.
struct FarWoodSandbox : BuildSandbox {
    FarWoodSandbox() : BuildSandbox(8) {}
};

TEST_F(FarWoodSandbox, a_log_house_that_sees_no_tree_walks_to_a_wood_on_the_loaded_ground_beyond) {
    scene.flatten(base, top, TreeSearch::FAR_R, Vox::GRASS);
    // Thirty trunks 96 to 106 m off along +i, nothing anywhere else.
    std::vector<glm::dvec3> trunks;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 5; ++b) {
            const int i = base.i + 96 + 2 * a, j = base.j + 3 * b - 6;
            trunks.push_back(plant_trunk(base.face, i, j, top));
        }
    scene.stand(base, top);
    bot = add_bot("friend", 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    bot->enter("survey");
    ASSERT_TRUE(run(6000, [&] { return b.has_site(); })) << "state " << bot->state;
    int near = 0;
    for (const glm::dvec3& t : trunks) near += glm::distance(t, b.home_center()) <= SiteWood::NEAR;
    int logs = 0;
    for (const PlanBlock& pb : BotPlans::world_plan("friend", GridCell{0, 0, 0, 0}).blocks)
        logs += Vox::is_log(BlockId(pb.block));
    EXPECT_GE(near, SiteWood::trees_wanted(logs))
        << "the home stands " << glm::distance(b.home_center(), trunks[0]) << " m from the wood's edge";
    EXPECT_FALSE(logged("беру место, что нашёл раньше"));
    bot->files().flush();
}

// A log house fells a tree for every few blocks of its walls: three trunks
// by its site last it a quarter of an hour, and every tree after that was
// fetched from 120 m and more. Of a pass's sites it takes the one with the
// trees its plan wants near, not the first with a clump in reach: here the
// nearest sites lie by a clump, and those by the wood across a brook
// beside the bot come later in the ring.
TEST_F(BuildSandbox, a_log_house_takes_the_site_by_the_wood_that_holds_its_trees_over_one_by_a_clump) {
    const int wood_i = 32;  // the wood's near edge
    scene.flatten(base, top, wood_i + 12, Vox::GRASS);
    const auto tree = [&](int di, int dj) {
        const int i = base.i + di, j = base.j + dj;
        return plant_trunk(base.face, i, j, top);
    };
    std::vector<glm::dvec3> wood;
    for (int dj : {-5, -1, 3, 6}) tree(-20, dj);
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) wood.push_back(tree(wood_i + 2 * a, 2 * b - 4));
    // The brook: no site whose ground it crosses, so the sites towards the
    // wood begin a few columns farther off than those by the clump.
    for (int di : {1, 2})
        for (int dj = -wood_i; dj <= wood_i; ++dj)
            w().set_block_ijy(base.face, base.i + di, base.j + dj, top, Vox::WATER);
    int logs = 0;
    for (const PlanBlock& pb : BotPlans::world_plan("farmer", GridCell{0, 0, 0, 0}).blocks)
        logs += Vox::is_log(BlockId(pb.block));
    ASSERT_EQ(SiteWood::trees_wanted(logs), SiteWood::RICH) << logs << " logs";
    scene.stand(base, top);
    bot = add_bot("farmer", 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    bot->enter("survey");
    ASSERT_TRUE(run(600, [&] { return bot->state != "survey"; })) << "state " << bot->state;
    ASSERT_TRUE(b.has_site());
    int near = 0;
    for (const glm::dvec3& t : wood) near += glm::distance(t, b.home_center()) <= SiteWood::NEAR;
    EXPECT_GE(near, SiteWood::RICH) << "the home stands " << glm::distance(b.home_center(), wood[0])
                                    << " m from the wood";
    EXPECT_FALSE(logged("иду строиться к лесу"));
    bot->files().flush();
}

// In among a wood's trees every footprint holds a trunk. The pass by a
// wood the bot walked to, holding a woodless site back, fells the trees in
// its site's way as part of the cut and builds there rather than walking
// back; a pass with no such walk behind it keeps to clear ground. Grown
// trees with their full crowns, six columns apart, put sixty leaves and
// more of each crown into a footprint.
namespace {

// Leaves, and logs that are no block of the plan's log walls, still standing
// in a site's cut.
int wood_in_cut(World& world, const SiteEarth& earth, const HousePlan& plan) {
    std::set<GridCell> walls;
    for (const PlanBlock& p : plan.blocks) walls.insert(p.cell);
    int n = 0;
    for (const GridCell& d : earth.dig) {
        const BlockId id = BlockId(world.get_block_ijy(d.face, d.i, d.j, d.y));
        n += Vox::is_leaves(id) || (Vox::is_log(id) && !walls.contains(d));
    }
    return n;
}

}  // namespace

struct DenseWoodRow {
    const char* name;
    bool walked;  // the pass stands by a wood the bot walked to
    int spacing;  // columns between trunks
    bool crowned; // trees as a sapling grows them, else a bare trunk and a leaf
};

void PrintTo(const DenseWoodRow& r, std::ostream* os) { *os << r.name; }

struct DenseWood : BuildSandbox, ::testing::WithParamInterface<DenseWoodRow> {};

TEST_P(DenseWood, the_pass_by_a_wood_walked_to_fells_the_trees_in_its_sites_way) {
    const DenseWoodRow& c = GetParam();
    const int r = SurveyRing::RADIUS + 14;
    scene.flatten(base, top, r, Vox::GRASS);
    // A trunk every few columns, none on the bot's own column.
    const int k = c.spacing, from = k / 2 - k * (r / k);
    const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
    for (int di = from; di < r; di += k)
        for (int dj = from; dj < r; dj += k) {
            const int i = base.i + di, j = base.j + dj;
            if (c.crowned) {
                for (const auto& [cell, id] : TreeRules::tree_cells(read, base.face, i, j, top + 1, 1337))
                    w().set_block_ijy(cell.face, cell.i, cell.j, cell.y, id);
                continue;
            }
            plant_trunk(base.face, i, j, top);
        }
    scene.stand(base, top);
    const glm::dvec3 start = scene.player->position_d();
    bot = add_bot("friend", 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    const GridCell held{base.face, base.i + 70, base.j, top + 1};
    if (c.walked) BotBuilderTestSeam::wood_back(b) = std::pair{held, SiteEarth{}};
    bot->enter("survey");
    ASSERT_TRUE(run(600, [&] { return bot->state != "survey"; })) << "state " << bot->state;
    EXPECT_FALSE(logged("у леса места нет"));
    ASSERT_EQ(b.has_site(), c.walked);
    if (!c.walked) {
        bot->files().flush();
        return;
    }
    EXPECT_NE(b.site(), held);
    EXPECT_LE(glm::distance(b.home_center(), start), SurveyRing::RADIUS + 2.0);
    const SiteEarth earth = BotBuilderTestSeam::earth(b);
    int logs = 0;
    for (const GridCell& d : earth.dig) logs += Vox::is_log(BlockId(w().get_block_ijy(d.face, d.i, d.j, d.y)));
    EXPECT_GT(logs, 0) << "the trunks in the footprint are part of the cut";
    ASSERT_FALSE(earth.dig.empty());
    EXPECT_TRUE(Vox::is_log(BlockId(w().get_block_ijy(earth.dig[0].face, earth.dig[0].i, earth.dig[0].j,
                                                        earth.dig[0].y))))
        << "a trunk's foot leads the dig";
    for (const GridCell& f : earth.fill) EXPECT_EQ(w().get_block_ijy(f.face, f.i, f.j, f.y), Vox::AIR);
    // The work fells them: no leaf is left in the cut, nor a log but the
    // log walls going up in it meanwhile.
    const auto wood_left = [&] { return wood_in_cut(w(), earth, b.plan()); };
    EXPECT_TRUE(run(20000, [&] { return wood_left() == 0; })) << wood_left() << " left, state " << bot->state;
    bot->files().flush();
}

INSTANTIATE_TEST_SUITE_P(
    BuildSandbox, DenseWood,
    ::testing::Values(DenseWoodRow{"by_the_wood_walked_to", true, 4, false},
                      DenseWoodRow{"a_pass_with_no_walk_behind_it", false, 4, false},
                      DenseWoodRow{"crowned_trees_by_the_wood_walked_to", true, 6, true},
                      DenseWoodRow{"crowned_trees_with_no_walk_behind_it", false, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The pass by a wood walked to may find its own ground all humps and
// boulders while another side of the same wood has room; taking the held
// site then put the house 34 to 70 m back from every tree it felled. The
// pass goes round the wood once to a side the look ahead finds room on, and
// takes the held site only when no side has any. Held for want of any
// tree, with none seen since, the held site is taken and said to be so.
struct WoodRoundRow {
    const char* name;
    bool wood;      // a clump of four trunks twelve columns off
    bool blind;     // the site was held where no tree was seen
    int rough;      // the ground is strewn with boulders out to this many columns
    bool round;     // the pass goes round the wood
    const char* said;  // the line the taking of the held site ends with, or nothing
};

void PrintTo(const WoodRoundRow& r, std::ostream* os) { *os << r.name; }

struct WoodRound : BuildSandbox, ::testing::WithParamInterface<WoodRoundRow> {};

TEST_P(WoodRound, the_pass_by_a_wood_with_no_room_on_its_ground_goes_round_the_wood_before_it_goes_back) {
    const WoodRoundRow& c = GetParam();
    scene.flatten(base, top, 46, Vox::GRASS);
    // Boulders five high every four columns: every footprint holds one,
    // and three columns of lane between them are left to walk.
    for (int di = -c.rough; di <= c.rough; di += 4)
        for (int dj = -c.rough; dj <= c.rough; dj += 4) {
            if (di * di + dj * dj > c.rough * c.rough || (di == 0 && dj == 0)) continue;
            for (int y = top + 1; y <= top + 5; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
        }
    std::vector<glm::dvec3> trunks;
    if (c.wood)
        for (const auto& [di, dj] : {std::pair{14, 0}, {14, 3}, {17, 1}, {16, -2}}) {
            const int i = base.i + di, j = base.j + dj;
            trunks.push_back(plant_trunk(base.face, i, j, top));
        }
    scene.stand(base, top);
    bot = add_bot("friend", 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    // The site held back when the bot walked here, 70 m off.
    const GridCell held{base.face, base.i + 70, base.j, top + 1};
    BotBuilderTestSeam::wood_back(b) = std::pair{held, SiteEarth{}};
    BotBuilderTestSeam::wood_back_blind(b) = c.blind;
    // Walks on from a pass with no tree are used up: this pass has the last word.
    if (!c.wood) BotBuilderTestSeam::exhaust_wood_walks(b);
    bot->enter("survey");
    ASSERT_TRUE(run(4000, [&] { return b.has_site(); })) << "state " << bot->state;
    EXPECT_EQ(logged("обхожу лес"), c.round);
    EXPECT_EQ(logged("у леса места нет"), std::string_view(c.said).starts_with("у леса"));
    if (*c.said) {
        EXPECT_TRUE(logged(c.said));
    }
    if (!c.round) {
        EXPECT_EQ(b.site(), held);
    } else {
        EXPECT_NE(b.site(), held);
        int near = 0;
        for (const glm::dvec3& t : trunks) near += glm::distance(t, b.home_center()) <= SiteWood::NEAR;
        EXPECT_EQ(near, int(trunks.size())) << "the home stands " << glm::distance(b.home_center(), trunks[0])
                                             << " m from the wood";
    }
    bot->files().flush();
}

INSTANTIATE_TEST_SUITE_P(
    BuildSandbox, WoodRound,
    ::testing::Values(WoodRoundRow{"room_on_another_side_of_the_wood", true, false, 26, true, ""},
                      WoodRoundRow{"room_on_another_side_of_a_wood_found_after_a_site_with_no_tree", true, true,
                                   26, true, ""},
                      WoodRoundRow{"no_room_on_any_side_of_the_wood", true, false, 46, false,
                                   "у леса места нет - беру место, что нашёл раньше"},
                      WoodRoundRow{"no_wood_seen_since_the_site_was_held", false, true, 46, false,
                                   "леса рядом не видно - беру место, что нашёл раньше"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same on generated ground: a farmer's pass by a wood on a wooded
// slope, where the crew's farmer stood after its walk to the wood, has no
// site on its own ground; round the wood there is one with all the trees
// the house wants.
TEST_F(BuildSandbox, on_a_generated_wooded_slope_the_pass_by_the_wood_goes_round_it_and_builds_there) {
    const BlockCell land = scene.spawn_cell();
    const BlockCell col{land.face, land.i - 48, land.j + 51, 0};
    ASSERT_TRUE(fresh_bot_on(col, "farmer"));
    BotBuilder& b = bot->builder();
    const GridCell held{col.face, col.i + 50, col.j, ground_top(col) + 1};
    BotBuilderTestSeam::wood_back(b) = std::pair{held, SiteEarth{}};
    bot->enter("survey");
    ASSERT_TRUE(run(6000, [&] { return b.has_site(); })) << "state " << bot->state;
    EXPECT_TRUE(logged("обхожу лес"));
    EXPECT_NE(b.site(), held);
    int near = 0;
    for (const GridCell& t : BotBuilderTestSeam::trees(b).seen())
        near += glm::distance(BotGround::cell_centre(t), b.home_center()) <= SiteWood::NEAR;
    // A farmer's log walls want the most a site is asked for.
    EXPECT_GE(near, SiteWood::RICH);
    bot->files().flush();
}

// The same on generated ground, in woods whose every footprint holds a
// trunk and whose crowns run into each other: the leaves a felled trunk
// leaves nearer a tree still standing do not go by themselves, and a site
// whose cut kept them had them given up high in the walls' way. At each
// place the pass by the wood takes a site there, fells its trees, and no
// leaf nor stray log is left in its cut.
TEST_F(BuildSandbox, in_a_generated_wood_the_pass_by_the_wood_fells_its_sites_trees_and_clears_the_cut) {
    const std::pair<int, int> places[] = {{-80, -80}, {-120, 40}, {0, -40}};  // columns from the landing point
    const BlockCell land = scene.spawn_cell();
    for (const auto& [ci, cj] : places) {
        SCOPED_TRACE(std::to_string(ci) + ", " + std::to_string(cj));
        const BlockCell col{land.face, land.i + ci, land.j + cj, 0};
        ASSERT_TRUE(fresh_bot_on(col, "friend", 7));
        BotBuilder& b = bot->builder();
        const GridCell held{col.face, col.i + 70, col.j, ground_top(col) + 1};
        BotBuilderTestSeam::wood_back(b) = std::pair{held, SiteEarth{}};
        bot->enter("survey");
        ASSERT_TRUE(run(600, [&] { return bot->state != "survey"; })) << "state " << bot->state;
        ASSERT_TRUE(b.has_site());
        EXPECT_NE(b.site(), held);
        EXPECT_EQ(count("место в лесу: валю деревьев под дом"), 1);
        const SiteEarth earth = BotBuilderTestSeam::earth(b);
        const auto wood_left = [&] { return wood_in_cut(w(), earth, b.plan()); };
        EXPECT_TRUE(run(15000, [&] { return wood_left() == 0; })) << wood_left() << " left, state " << bot->state;
        bot->queue_free();
        scene.frame();
    }
}

// A wood an earlier look saw lies too far off to walk to for its own sake,
// but it shows the way: the walk on from a pass that sees no tree heads
// towards it, not away from the passes already tried, which lay by it.
TEST_F(BuildSandbox, a_log_house_walks_on_towards_a_wood_seen_too_far_off) {
    const int bare_i = TreeSearch::R_MAX - 9;
    scene.flatten(base, top, bare_i + TreeSearch::R_MAX + 1, Vox::GRASS);
    const int wood_i = -50;
    for (int dj : {-5, -1, 3, 6}) {
        const int i = base.i + wood_i, j = base.j + dj;
        plant_trunk(base.face, i, j, top);
    }
    // The first pass stands on a pillar by the wood: no site, the trees seen.
    const BlockCell pillar{base.face, base.i + wood_i + 20, base.j + 24, 0};
    for (int y = top + 1; y <= top + 6; ++y) w().set_block_ijy(base.face, pillar.i, pillar.j, y, Vox::DIRT);
    scene.stand(pillar, top + 6);
    bot = add_bot("farmer", 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    bot->enter("survey");
    ASSERT_TRUE(run(200, [&] { return bot->state != "survey"; }));
    ASSERT_FALSE(b.has_site());
    for (int y = top + 1; y <= top + 6; ++y) w().set_block_ijy(base.face, pillar.i, pillar.j, y, Vox::AIR);
    // The next pass stands 95 m from the wood, beyond the walk to one.
    const BlockCell bare{base.face, base.i + bare_i, base.j, 0};
    scene.stand(bare, top);
    const glm::dvec3 here = scene.player->position_d();
    const glm::dvec3 wood = Geom::block_center(base.face, base.i + wood_i, base.j, top + 1);
    bot->enter("survey");
    ASSERT_TRUE(run(200, [&] { return bot->state != "survey"; }));
    ASSERT_FALSE(b.has_site());
    ASSERT_TRUE(logged("леса рядом не видно"));
    EXPECT_FALSE(logged("иду строиться к лесу"));
    ASSERT_TRUE(run(10, [&] { return glm::distance(bot->walker().goal(), here) > 1.0; }));
    const glm::dvec3 up = glm::normalize(here);
    const auto flat = [&](glm::dvec3 v) { return glm::normalize(v - up * glm::dot(v, up)); };
    EXPECT_GT(glm::dot(flat(bot->walker().goal() - here), flat(wood - here)), 0.95);
}

// A pass refused because another bot's home stands too near is followed by a
// walk away from that home, past the columns just examined, not by a stroll
// that may lead back into the same refusal.
TEST_F(BuildSandbox, a_survey_crowded_by_another_home_walks_away_from_it_onto_new_ground) {
    scene.flatten(base, top, 26, Vox::GRASS);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    const glm::dvec3 me = bot->player()->position_d();
    const glm::dvec3 home = Geom::block_center(base.face, base.i + 20, base.j, top + 1);
    fs::create_directories(dir / "bots");
    bot->board().publish({{"name", "Сосед"}, {"role", "miner"}, {"server", bot->server_key()},
                          {"planet", bot->planet_index()}, {"home", BotShared::v3(home)}});
    bot->enter("survey");
    ASSERT_TRUE(run(120, [&] { return bot->state != "survey"; })) << bot->state;
    BotBuilder& b = bot->builder();
    EXPECT_FALSE(b.has_site()) << "every column lies within the spacing of the neighbour's home";
    EXPECT_TRUE(logged("рядом негде строить"));
    ASSERT_EQ(bot->state, "walk");
    const glm::dvec3 goal = bot->walker().goal();
    EXPECT_GE(glm::distance(goal, me), 2.0 * SurveyRing::RADIUS - 1.0) << "the next pass would overlap this one";
    EXPECT_GT(glm::distance(goal, home), glm::distance(me, home) + SurveyRing::RADIUS);
}

// Two bots leaving the town together survey the same ground: a home another
// bot published while this pass ran counts before a site is taken, though
// the board was read when the pass began.
TEST_F(BuildSandbox, a_home_another_bot_chose_during_the_pass_keeps_this_site_at_its_distance) {
    scene.flatten(base, top, 26, Vox::GRASS);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    const glm::dvec3 home = Geom::block_center(base.face, base.i + 4, base.j, top + 1);
    // A leaf over the bot keeps the nearest rings from being its first frame's site.
    w().set_block_ijy(base.face, base.i, base.j, top + 6, Vox::LEAVES);
    bot->enter("survey");
    scene.frame();
    ASSERT_EQ(bot->state, "survey");
    // Another bot process writes its record into the shared folder.
    BotShared other(bot->board().folder(), [] { return 1.8e9; }, [] { return 0.0; });
    other.publish({{"name", "Сосед"}, {"role", "friend"}, {"server", bot->server_key()},
                   {"planet", bot->planet_index()}, {"home", BotShared::v3(home)}});
    ASSERT_TRUE(run(120, [&] { return bot->state != "survey"; })) << bot->state;
    BotBuilder& b = bot->builder();
    if (b.has_site()) EXPECT_GE(glm::distance(b.home_center(), home), BotBuilder::SPREAD);
    else EXPECT_TRUE(logged("рядом негде строить"));
}

// A pass the ruin's margin refused is followed by a walk out of that margin,
// whichever way the bot faced, and a walk on that would end in a ruin's
// margin turns aside: either would put the next pass on refused ground.
TEST_F(BuildSandbox, a_survey_walks_on_to_ground_clear_of_a_ruins_margin) {
    scene.flatten(base, top, 26, Vox::GRASS);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    const glm::dvec3 me = bot->player()->position_d();
    auto at = [&](int di, int dj) { return Geom::block_center(base.face, base.i + di, base.j + dj, top + 1); };
    struct Case {
        const char* what;
        int ruin_columns;  // the ruin's centre along +i from the bot
        int facing_j;      // the bot looks towards (60, facing_j) columns
        bool home_behind;  // a neighbour's home 20 columns along -i crowds the pass
    };
    // The last row publishes a home that stays on the board.
    const Case cases[] = {
        {"in the margin, facing the ruin", 60, 0, false},
        {"in the margin, facing across", 60, 60, false},
        {"pushed by a home towards a ruin beyond the pass", 110, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::dvec3 ruin = at(c.ruin_columns, 0);
        BotTestSeam::hot_cache(*bot) = {{ruin, 79.0}};
        BotTestSeam::hot_t(*bot) = 1e18;
        if (c.home_behind) {
            fs::create_directories(dir / "bots");
            bot->board().publish({{"name", "Сосед"}, {"role", "miner"}, {"server", bot->server_key()},
                                  {"planet", bot->planet_index()}, {"home", BotShared::v3(at(-20, 0))}});
        }
        scene.player->turn_to(glm::normalize(at(60, c.facing_j) - me));
        bot->enter("survey");
        ASSERT_TRUE(run(120, [&] { return bot->state != "survey"; })) << bot->state;
        ASSERT_FALSE(bot->builder().has_site());
        ASSERT_EQ(bot->state, "walk");
        const glm::dvec3 goal = bot->walker().goal();
        EXPECT_GE(glm::distance(goal, ruin), 79.0 + 12.0) << "the next pass lies in the margin";
        EXPECT_GE(glm::distance(goal, me), 2.0 * SurveyRing::RADIUS - 1.0) << "the next pass would overlap this one";
        bot->enter("idle");
    }
}

// A home ahead turns a failed survey back the way the bot came, onto the
// ground of a pass already refused: the walk on turns aside to ground no
// pass has examined.
TEST_F(BuildSandbox, a_survey_pushed_back_by_a_home_walks_on_beside_the_ground_it_already_refused) {
    // Sand everywhere: no garden can be dug, so every pass is refused.
    const BlockCell back{base.face, base.i - 36, base.j, base.y};
    scene.flatten(base, top, 26, Vox::SAND);
    scene.flatten(back, top, 26, Vox::SAND);
    scene.stand(back, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    const glm::dvec3 earlier = bot->player()->position_d();
    fs::create_directories(dir / "bots");
    bot->board().publish({{"name", "Сосед"}, {"role", "miner"}, {"server", bot->server_key()},
                          {"planet", bot->planet_index()},
                          {"home", BotShared::v3(Geom::block_center(base.face, base.i + 20, base.j, top + 1))}});
    for (const BlockCell& at : {back, base}) {
        scene.stand(at, top);
        bot->enter("survey");
        ASSERT_TRUE(run(120, [&] { return bot->state != "survey"; })) << bot->state;
        ASSERT_FALSE(bot->builder().has_site());
        ASSERT_EQ(bot->state, "walk");
    }
    const glm::dvec3 me = bot->player()->position_d();
    const glm::dvec3 goal = bot->walker().goal();
    EXPECT_GE(glm::distance(goal, me), 2.0 * SurveyRing::RADIUS - 1.0);
    EXPECT_GE(glm::distance(goal, earlier), 2.0 * SurveyRing::RADIUS - 1.0) << "the next pass overlaps the first one";
}

// The generated ground a little way out from the landing point is wooded,
// hilly and wet: most passes there find no site, and a walk on that is only
// new ground can meet the same woods pass after pass. From places where a
// pass fails, the walk on leads to ground where the next pass takes a site.
TEST_F(BuildSandbox, on_wooded_generated_ground_the_pass_after_a_failed_one_takes_a_site) {
    struct Case {
        const char* role;
        int di, dj;  // the start, in columns from the landing point
    };
    const Case cases[] = {
        {"explorer", -17, 59},
        {"explorer", 0, -62},
        {"miner", 23, -58},
        {"farmer", -31, 53},
    };
    const BlockCell land = scene.spawn_cell();
    const std::string refused = "рядом негде строить";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " at " + std::to_string(c.di) + ", " + std::to_string(c.dj));
        const BlockCell col{land.face, land.i + c.di, land.j + c.dj, 0};
        // Each case is a bot new to this world.
        ASSERT_TRUE(fresh_bot_on(col, c.role));
        run(60 * 60 * 4, [&] { return bot->builder().has_site() || count(refused) >= 6; });
        EXPECT_GE(count(refused), 1) << "the first pass took a site: not a place where passes fail";
        EXPECT_TRUE(bot->builder().has_site());
        EXPECT_EQ(count(refused), 1) << "a pass after the failed one found no site either";
        bot->queue_free();
        scene.frame();
    }
}

// The look ahead judges a way on from where its walk would end: on the
// ground of the goal's column, not on a treetop nearer the goal's height
// (a goal beyond a dip lies layers above the ground there), where no walk
// ends and whose pass would find no ground to stand a house on.
TEST_F(BuildSandbox, the_look_ahead_judges_a_way_on_from_the_ground_at_its_goal_not_from_a_treetop) {
    scene.flatten(base, top, 8, Vox::DIRT);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    const BotBuilder& b = bot->builder();
    const int i = base.i + 5, j = base.j + 2;
    const GridCell ground{base.face, i, j, top + 1};
    struct Case {
        const char* what;
        int crown;  // the block four layers over the ground, with air above it
    };
    const Case cases[] = {
        {"bare ground under the goal", Vox::AIR},
        {"leaves of a crown under the goal", Vox::LEAVES},
        {"the top log of a trunk under the goal", Vox::LOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().set_block_ijy(base.face, i, j, top + 4, c.crown);
        // The goal hangs in the air above the crown, as one beyond a dip does.
        const glm::dvec3 goal = Geom::block_center(base.face, i, j, top + 5);
        EXPECT_EQ(BotBuilderTestSeam::walk_end(b, goal), ground);
    }
}

TEST_F(BuildSandbox, with_a_full_bag_and_a_fixed_site_the_bot_lays_the_foundation_ring_and_floor_and_says_so) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("builder"));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::COBBLE, 64);
    hero.inv.give(Vox::PLANKS, 99);
    hero.inv.give(Vox::BRICK, 64);
    hero.inv.give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    ASSERT_EQ(b.cells().size(), 511u);
    // Ring and floor: the first 99 cells of the plan.
    const std::vector<GridCell> ground(b.cells().begin(), b.cells().begin() + 99);
    auto laid = [&] {
        int n = 0;
        for (const GridCell& c : ground) n += bot->ground().solid_at(c);
        return n;
    };
    bot->next();
    const bool done = run(60 * 420, [&] { return laid() == 99; });
    EXPECT_TRUE(done) << "laid " << laid() << " of 99, state " << bot->state << ", fails " << bot->stats["fails"];
    scene.frames(5);
    // Each block as planned: cobble on the ring, planks on the floor.
    for (size_t k = 0; k < ground.size(); ++k) {
        if (bot->ground().solid_at(ground[k])) {
            EXPECT_EQ(bot->ground().block_at(ground[k]), k < 36 ? Vox::COBBLE : Vox::PLANKS) << k;
        }
    }
    // "строю …" every tenth block.
    for (int n = 10; n <= 90; n += 10)
        EXPECT_TRUE(logged("[bot Каменщик] строю строитель: " + std::to_string(n) + " из 511")) << n;
    EXPECT_FALSE(logged("строю строитель: 11 из"));
    EXPECT_GE(bot->stats["placed"], 99);
    EXPECT_EQ(count("не ставится"), 0);
}

// A build goes from cell to cell without the ladder, as long as the bag
// holds blocks for the plan. A farmer on a cell it could not reach walked
// to stand after stand for five minutes, its fullness falling from 18 to 12
// with apples 25 m off; now the food rung is asked between two cells.
TEST_F(BuildSandbox, a_bot_short_of_food_leaves_its_build_for_the_apples_near_it_and_builds_on) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("builder"));
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::COBBLE, 64);
    hero.inv.give(Vox::PLANKS, 99);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const std::vector<GridCell> ground(b.cells().begin(), b.cells().begin() + 99);
    auto laid = [&] {
        int n = 0;
        for (const GridCell& c : ground) n += bot->ground().solid_at(c);
        return n;
    };
    Vitals& vitals = hero.life().survival.vitals;
    bot->next();
    ASSERT_TRUE(run(60 * 120, [&] { return laid() >= 6; })) << "state " << bot->state;
    // Below 16 with nothing in the bag (still above the mark for a meal), and
    // five apples, the eight points a search is for, on the ground before
    // the site.
    vitals.hunger = 15.5;
    std::vector<engine::NodeRef> apples;
    for (int k = 0; k < 5; ++k) {
        auto* a = w().make_child<Apple>();
        a->set_place(Geom::direction(base.face, base.i + 2 + k + 0.5, base.j - 3 + 0.5) * Geom::layer_radius(top + 1));
        a->align_to_surface();
        apples.emplace_back(a);
    }
    const auto taken = [&] {
        int n = 0;
        for (const engine::NodeRef& a : apples) n += !a || static_cast<Apple*>(a.get())->picked();
        return n;
    };
    const int laid_then = laid();
    ASSERT_TRUE(run(60 * 60, [&] { return taken() == 5; }))
        << "took " << taken() << " apples, laid " << laid() - laid_then << " more blocks, state " << bot->state;
    EXPECT_LT(laid(), 99) << "the floor was finished before the apples were fetched";
    const int laid_fed = laid();
    EXPECT_TRUE(run(60 * 120, [&] { return laid() >= laid_fed + 5; })) << "state " << bot->state;
}

TEST_F(BuildSandbox, a_restarted_bot_finds_its_home_and_a_finished_one_goes_to_its_role) {
    scene.flatten(base, top, 6);
    scene.stand(base, top);
    const GridCell site{base.face, base.i - 5, base.j - 4, top + 1};
    struct Case {
        bool done;
        const char* role_in_file;
        const char* key;
        bool found;
        const char* job;
    };
    const Case cases[] = {
        {false, "miner", "offline/0", true, "home"},
        {true, "miner", "offline/0", true, "role"},
        {false, "farmer", "offline/0", false, "home"},
        {false, "miner", "127.0.0.1/0", false, "home"},
    };
    int seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role_in_file) + " " + c.key);
        BotHomeRecord rec;
        rec.key = c.key;
        rec.role = c.role_in_file;
        rec.site = site;
        rec.done = c.done;
        rec.scaffold = {{site.face, site.i + 1, site.j - 2, site.y + 1}};
        ASSERT_TRUE(BotHomeFile::write(BotHomeFile::path(dir, "Каменщик"), rec));
        lines.clear();
        Bot* again = add_bot("miner", seed++);
        ASSERT_TRUE(run(120, [&] { return again->started(); }));
        EXPECT_EQ(BotBuilderTestSeam::load_home(again->builder()), c.found);
        EXPECT_EQ(logged("помню свой дом, иду к нему"), c.found);
        EXPECT_EQ(again->job, c.job);
        if (c.found) {
            EXPECT_EQ(again->builder().site(), site);
            EXPECT_EQ(BotBuilderTestSeam::scaffold(again->builder()).size(), 1u);
            EXPECT_EQ(again->builder().cells().size(), 400u);
        } else {
            EXPECT_FALSE(again->builder().has_site());
        }
        again->queue_free();
        scene.frames(2);
    }
}

TEST_F(BuildSandbox, a_house_counted_from_afar_keeps_what_was_last_seen_of_it) {
    // The client releases the chunks behind its hero; their cells read as
    // air, and a house counted from there must not come to nothing.
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("warrior"));
    scene.player->inv.inventory.clear();
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    for (size_t k = 0; k < 40; ++k) {
        const GridCell& c = b.cells()[k];
        w().set_block_ijy(c.face, c.i, c.j, c.y, Vox::PLANKS);
    }
    ASSERT_TRUE(scene.run_until_idle());
    const int built = b.built();
    const size_t missing = b.missing().size();
    ASSERT_GE(built, 40);
    // Ten chunks away, high up: the home chunks leave the client at once.
    const int far_i = base.i + 160 < Geom::COLS ? base.i + 160 : base.i - 160;
    scene.player->set_position_d(HeroScene::standing_on(BlockCell{base.face, far_i, base.j, 0}, top + 30));
    scene.frames(3);
    ASSERT_FALSE(w().chunk_ready_at(BotGround::cell_centre(site)));
    ASSERT_FALSE(bot->ground().solid_at(b.cells()[0]));
    EXPECT_EQ(b.built(), built);
    EXPECT_EQ(b.missing().size(), missing);
    // Back home the cells are read again as they stand.
    scene.stand(base, top);
    w().set_block_ijy(b.cells()[0].face, b.cells()[0].i, b.cells()[0].j, b.cells()[0].y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    EXPECT_EQ(b.built(), built - 1);
}

TEST_F(BuildSandbox, with_everything_in_the_bag_a_warrior_raises_its_whole_house_and_its_props) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("warrior"));
    give_warrior_house_bag(Vox::GLASS, 8);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    bot->next();
    const bool done = run(60 * 60 * 20, [&] { return bot->job == "role"; });
    EXPECT_TRUE(done) << "state " << bot->state;
    EXPECT_EQ(b.built(), 400) << "missing " << b.missing().size();
    EXPECT_TRUE(logged("дом готов!"));
    for (const char* tag : {"table", "door", "furnace", "chest", "door_bed", "door_store", "bed", "store"})
        EXPECT_NE(b.prop_node(tag), nullptr) << tag;
    EXPECT_TRUE(BotBuilderTestSeam::scaffold(b).empty());
}

// On a site in a wood the yard table is tried before the cut fells the
// trees round its spot: with no stand reaching it then, the table was given
// up for good, and the bot carried it the whole hour with no station to make
// its shovel at. A spot walled at first is tried again once it is freed.
TEST_F(BuildSandbox, a_yard_table_walled_at_first_by_a_tree_is_set_down_once_its_spot_is_freed) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("warrior"));
    give_warrior_house_bag(Vox::GLASS, 8);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const PlanProp* table = b.prop_by_tag("table");
    ASSERT_NE(table, nullptr);
    const GridCell t = table->cell;
    // A trunk over the spot and leaves all round it: no eye sees the ground
    // the table would stand on.
    std::vector<std::tuple<int, int, int, BlockId>> wall;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int dy : {0, 1})
                if (di || dj || dy) wall.push_back({di, dj, dy, di == 0 && dj == 0 ? Vox::LOG : Vox::LEAVES});
    for (const auto& [di, dj, dy, id] : wall) w().set_block_ijy(t.face, t.i + di, t.j + dj, t.y + dy, id);
    bot->next();
    ASSERT_TRUE(run(60 * 60 * 3, [&] { return logged("неоткуда") || bot->job == "role"; })) << "state " << bot->state;
    EXPECT_EQ(b.prop_node("table"), nullptr);
    // The cut fells the tree.
    for (const auto& [di, dj, dy, id] : wall) w().set_block_ijy(t.face, t.i + di, t.j + dj, t.y + dy, Vox::AIR);
    const bool set = run(60 * 60 * 6, [&] { return b.prop_node("table") != nullptr || bot->job == "role"; });
    ASSERT_TRUE(set) << "state " << bot->state;
    EXPECT_NE(b.prop_node("table"), nullptr);
}

// A bed set in makes the player's home point, and the night's bed is the
// home point's: with the bed left to the build's end, each night of the build
// was a walk to the town's bed, often more than 100 m off, and back. The bed
// goes in once the floor under it and the walls beside it stand, and before
// those never, or its other half could lie across a wall cell still to come
// and keep it from being laid.
struct EarlyBedCase {
    const char* name;
    int laid_up_to;  // plan cells at or below this layer above the site are laid beforehand; -1: none
};

void PrintTo(const EarlyBedCase& c, std::ostream* os) { *os << c.name; }

struct EarlyBed : BuildSandbox, ::testing::WithParamInterface<EarlyBedCase> {};

TEST_P(EarlyBed, the_bed_goes_in_once_its_corner_stands_long_before_the_walls_are_done) {
    const EarlyBedCase& k = GetParam();
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("warrior"));
    give_warrior_house_bag(Vox::GLASS, 8);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const PlanProp* bed = b.prop_by_tag("bed");
    ASSERT_NE(bed, nullptr);
    std::vector<GridCell> corner;  // planned blocks under the bed's cell and round it, and at its four sides
    for (const PlanBlock& pb : b.plan().blocks) {
        const GridCell& c = pb.cell;
        if (c.y - site.y <= k.laid_up_to) w().set_block_ijy(c.face, c.i, c.j, c.y, BlockId(pb.block));
        const int di = std::abs(c.i - bed->cell.i), dj = std::abs(c.j - bed->cell.j);
        if (c.face != bed->cell.face || di > 1 || dj > 1) continue;
        if (c.y == bed->cell.y - 1 || (c.y == bed->cell.y && di + dj == 1)) corner.push_back(c);
    }
    ASSERT_FALSE(corner.empty());
    const size_t cells = b.cells().size();
    bot->next();
    const bool over = run(60 * 60 * 12, [&] { return b.prop_node("bed") != nullptr || bot->job == "role"; });
    ASSERT_TRUE(over) << "state " << bot->state;
    ASSERT_NE(b.prop_node("bed"), nullptr);
    // Long before the walls are done: more than half the house still to lay.
    EXPECT_GT(b.missing().size(), cells / 2) << "of " << cells;
    for (const GridCell& c : corner) EXPECT_TRUE(bot->ground().solid_at(c)) << c.i << "," << c.j << "," << c.y;
    // The bag's bed went into the house, and nothing was given up on the way.
    EXPECT_EQ(bot->crafter().count(ItemIds::BED), 0);
    EXPECT_FALSE(logged("не смог поставить"));
}

INSTANTIATE_TEST_SUITE_P(BuildSandbox, EarlyBed,
                         ::testing::Values(EarlyBedCase{"bare_site", -1}, EarlyBedCase{"floor_and_first_course", 1}),
                         [](const ::testing::TestParamInfo<EarlyBedCase>& i) { return std::string(i.param.name); });

// The bed's other half goes in a cell beside it, across the line from its
// stand. A block standing there had the game refuse press after press until
// the bed was given up, and every night was a walk to the town's bed: the
// bot's own scaffold (raised there to reach the outer wall above) is taken
// down first; a block not its own is waited out without a refused press.
struct BedHalfCase {
    const char* name;
    bool own_scaffold;
};

void PrintTo(const BedHalfCase& c, std::ostream* os) { *os << c.name; }

struct BedHalf : BuildSandbox, ::testing::WithParamInterface<BedHalfCase> {};

TEST_P(BedHalf, a_block_where_the_beds_other_half_goes_is_cleared_or_waited_out_never_pressed_against) {
    const BedHalfCase& k = GetParam();
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("miner"));
    give_warrior_house_bag(Vox::GLASS, 8);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const PlanProp* bed = b.prop_by_tag("bed");
    ASSERT_NE(bed, nullptr);
    // The floor and the first course stand; the side cell away from the
    // outer wall holds a block.
    for (const PlanBlock& pb : b.plan().blocks)
        if (pb.cell.y - site.y <= 1) w().set_block_ijy(pb.cell.face, pb.cell.i, pb.cell.j, pb.cell.y, BlockId(pb.block));
    const std::optional<GridCell> half = bed_half(*bed);
    ASSERT_TRUE(half.has_value());
    w().set_block_ijy(half->face, half->i, half->j, half->y, Vox::COBBLE);
    if (k.own_scaffold) BotBuilderTestSeam::scaffold(b).push_back(*half);
    bot->next();
    if (!k.own_scaffold) {
        const int before = b.built();
        ASSERT_TRUE(run(60 * 60 * 6, [&] { return b.built() >= before + 40 || bot->job == "role"; }))
            << "state " << bot->state;
        EXPECT_EQ(b.prop_node("bed"), nullptr);
        EXPECT_EQ(count("Кровати нужно две свободные клетки рядом"), 0);
        w().set_block_ijy(half->face, half->i, half->j, half->y, Vox::AIR);
    }
    const bool over = run(60 * 60 * 12, [&] { return b.prop_node("bed") != nullptr || bot->job == "role"; });
    ASSERT_TRUE(over) << "state " << bot->state;
    EXPECT_NE(b.prop_node("bed"), nullptr);
    EXPECT_EQ(count("Кровати нужно две свободные клетки рядом"), 0);
    EXPECT_FALSE(logged("не смог поставить"));
}

INSTANTIATE_TEST_SUITE_P(BuildSandbox, BedHalf,
                         ::testing::Values(BedHalfCase{"own_scaffold_is_taken_down", true},
                                           BedHalfCase{"foreign_block_is_waited_out", false}),
                         [](const ::testing::TestParamInfo<BedHalfCase>& i) { return std::string(i.param.name); });

// With the house standing, a loose block where the bed's other half goes was
// waited out no longer: the bed was given up and every night was a walk to
// the town's bed. A block the bot may take is dug out and the bed goes in;
// only one it cannot take (bedrock here) gives the bed up, and never with a
// refused press.
struct BedEndCase {
    const char* name;
    int block;
    bool bed_placed;
};

void PrintTo(const BedEndCase& c, std::ostream* os) { *os << c.name; }

struct BedHalfAtEnd : BuildSandbox, ::testing::WithParamInterface<BedEndCase> {};

TEST_P(BedHalfAtEnd, a_block_where_the_beds_other_half_goes_is_dug_out_when_it_may_be_taken) {
    const BedEndCase& k = GetParam();
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("miner"));
    give_warrior_house_bag(Vox::GLASS, 8);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const PlanProp* bed = b.prop_by_tag("bed");
    ASSERT_NE(bed, nullptr);
    for (const PlanBlock& pb : b.plan().blocks)
        w().set_block_ijy(pb.cell.face, pb.cell.i, pb.cell.j, pb.cell.y, BlockId(pb.block));
    const std::optional<GridCell> half = bed_half(*bed);
    ASSERT_TRUE(half.has_value());
    w().set_block_ijy(half->face, half->i, half->j, half->y, BlockId(k.block));
    bot->next();
    const bool over = run(60 * 60 * 10, [&] {
        return b.prop_node("bed") != nullptr || logged("не смог поставить «Кровать»");
    });
    ASSERT_TRUE(over) << "state " << bot->state << ", job " << bot->job;
    EXPECT_EQ(b.prop_node("bed") != nullptr, k.bed_placed);
    EXPECT_EQ(logged("не смог поставить «Кровать» (рядом нет второй свободной клетки)"), !k.bed_placed);
    EXPECT_EQ(count("Кровати нужно две свободные клетки рядом"), 0);
}

INSTANTIATE_TEST_SUITE_P(BuildSandbox, BedHalfAtEnd,
                         ::testing::Values(BedEndCase{"loose_cobble_is_dug_out", Vox::COBBLE, true},
                                           BedEndCase{"loose_dirt_is_dug_out", Vox::DIRT, true},
                                           BedEndCase{"bedrock_gives_the_bed_up", Vox::BEDROCK, false}),
                         [](const ::testing::TestParamInfo<BedEndCase>& i) { return std::string(i.param.name); });

// Every block of the house laid while the bed still waits for a tool to
// clear its other half's cell: the house was reported done without its bed,
// and every night was a walk to the town's bed. It stays undone until the
// stone for the tool is had; then the cell is cleared, the bed goes in, and
// only after it is the house done. With no stone to be had at all, the house
// waited for ever, saying so every five minutes: after a few returns the bed
// is given up and the rest of the house counts done.
TEST_F(BuildSandbox, a_house_whose_bed_waits_for_a_tool_is_done_once_the_bed_is_set_or_given_up) {
    const struct {
        const char* what;
        bool stone_comes;  // two cobble come to hand after the first wait
    } rows[] = {{"the stone for the tool comes to hand", true}, {"no stone is ever had", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const GridCell site = flat_site();
        if (!bot) {
            ASSERT_TRUE(start_on_flat("miner"));
        }
        lines.clear();
        give_warrior_house_bag(Vox::GLASS, 8);
        Player& hero = *scene.player;
        hero.inv.inventory.erase(Vox::COBBLE);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::set_site(b, site);
        // The shore was walked to lately and had no stone, and none lies about:
        // nothing to make the tool from.
        BotBuilderTestSeam::shore_next(b) = 1.0e9;
        const auto no_stones = [&] {
            for (engine::Node* n : w().children())
                if (dynamic_cast<BeachStone*>(n)) n->queue_free();
        };
        const PlanProp* bed = b.prop_by_tag("bed");
        ASSERT_NE(bed, nullptr);
        for (const PlanBlock& pb : b.plan().blocks)
            w().set_block_ijy(pb.cell.face, pb.cell.i, pb.cell.j, pb.cell.y, BlockId(pb.block));
        const std::optional<GridCell> half = bed_half(*bed);
        ASSERT_TRUE(half.has_value());
        w().set_block_ijy(half->face, half->i, half->j, half->y, Vox::STONE);
        ASSERT_TRUE(scene.run_until_idle());
        ASSERT_LT(bot->crafter().tool_for(Vox::STONE), 0) << "the test needs a bag with no tool for stone";
        no_stones();
        bot->next();
        const bool waited = run(60 * 60 * 10, [&] {
            no_stones();
            return logged("кровати мешает блок") || logged("дом готов!");
        });
        ASSERT_TRUE(waited) << "state " << bot->state << ", job " << bot->job;
        EXPECT_FALSE(logged("дом готов!")) << "done without its bed at the first look";
        EXPECT_EQ(b.prop_node("bed"), nullptr);
        if (row.stone_comes) hero.inv.give(Vox::COBBLE, 2);  // the tool is made on the way back
        const bool done = run(60 * 60 * 20, [&] {
            no_stones();
            return logged("дом готов!");
        });
        ASSERT_TRUE(done) << "state " << bot->state << ", job " << bot->job;
        EXPECT_EQ(b.prop_node("bed") != nullptr, row.stone_comes);
        EXPECT_EQ(logged("не смог поставить «Кровать»"), !row.stone_comes);
        if (!row.stone_comes) {
            EXPECT_EQ(count("кровати мешает блок"), BotBuilderTestSeam::BED_WAITS_MAX - 1);
        }
        if (engine::Node* placed = b.prop_node("bed")) placed->queue_free();
        scene.frames(2);
        bot->queue_free();
        bot = nullptr;
        scene.frames(2);
    }
}

// The hands refuse a block in a cell a prop stands in or reaches into (a
// door's upper half, the ground about a bed) without sending anything. The
// bot pressed there, waited for the server and blamed it, press after press:
// it now asks the hands' rule before it aims, and puts such a cell aside
// with the reason the hands give; a press the world refuses at once is no
// wait for the server either.
TEST_F(BuildSandbox, a_plan_cell_a_prop_takes_is_put_aside_for_what_it_is_and_never_pressed) {
    const struct {
        const char* what;
        int item;  // the prop, or -1 for a cell the world itself keeps locked
        int dy;    // the prop's cell from the plan cell
        const char* why;
    } rows[] = {{"a furnace standing in the cell", Vox::FURNACE, 0, "клетку занимает постройка"},
                {"a door's upper half", ItemIds::DOOR, -1, "клетку занимает постройка"},
                {"a cell the world keeps locked", -1, 0, "руки не поставили блок, на сервер он не ушёл"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const GridCell site = flat_site();
        if (!bot) {
            ASSERT_TRUE(start_on_flat("warrior"));
        }
        give_warrior_house_bag(Vox::GLASS, 8);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::set_site(b, site);
        // Every block of the house stands but one of the first course.
        const std::optional<GridCell> left = lay_all_but_one(b.plan(), site);
        ASSERT_TRUE(left.has_value());
        const GridCell at{left->face, left->i, left->j, left->y + row.dy};
        PlacedProp* prop = nullptr;
        if (row.item >= 0) {
            prop = prop_in(at, row.item);
        } else {
            w().tut_on = true;
            w().blocks().tutorial_locked = [at](int face, int i, int j, int y, bool placing) {
                return placing && GridCell{face, i, j, y} == at;
            };
        }
        ASSERT_TRUE(scene.run_until_idle());
        lines.clear();
        bot->next();
        const bool over = run(60 * 60 * 6, [&] { return logged("не ставится") || logged("дом готов!"); });
        EXPECT_TRUE(over) << "state " << bot->state << ", job " << bot->job;
        EXPECT_TRUE(logged(std::string("не ставится (") + row.why + ")"));
        EXPECT_FALSE(logged("сервер не подтвердил блок"));
        EXPECT_EQ(count(BlockPlacer::TEXT_CELL_TAKEN), 0) << "pressed at a cell the hands refuse";
        EXPECT_EQ(w().get_block_ijy(left->face, left->i, left->j, left->y), Vox::AIR);
        if (prop) prop->queue_free();
        w().tut_on = false;
        w().blocks().tutorial_locked = nullptr;
        scene.frames(2);
        bot->queue_free();
        bot = nullptr;
        scene.frames(2);
    }
}

// A wall's cell the hands refuse for a prop standing in it is given up after
// its tries, and the house counted done with the hole beside the prop. A
// prop that shuts the cell as a block would (a furnace) is wall enough; one
// that leaves it open (a bed) holds the house from done, and once it is
// taken away the cell is laid and the house done.
TEST_F(BuildSandbox, a_wall_cell_given_up_for_a_prop_counts_done_only_when_the_prop_shuts_it) {
    const struct {
        const char* what;
        int item;
        bool shuts;
        bool stays;  // the open prop is never taken away
    } rows[] = {{"a furnace standing in the cell", Vox::FURNACE, true, true},
                {"a bed standing in the cell", ItemIds::BED, false, false},
                {"a bed that stays in the cell", ItemIds::BED, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const GridCell site = flat_site();
        if (!bot) {
            ASSERT_TRUE(start_on_flat("warrior"));
        }
        give_warrior_house_bag(Vox::GLASS, 8);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::set_site(b, site);
        const std::optional<GridCell> left = lay_all_but_one(b.plan(), site);
        ASSERT_TRUE(left.has_value());
        PlacedProp* prop = prop_in(*left, row.item);
        ASSERT_TRUE(scene.run_until_idle());
        lines.clear();
        bot->next();
        const bool over = run(60 * 60 * 8, [&] { return logged("стоит постройка") || logged("дом готов!"); });
        ASSERT_TRUE(over) << "state " << bot->state << ", job " << bot->job;
        EXPECT_TRUE(logged("не ставится (клетку занимает постройка)"));
        EXPECT_EQ(logged("дом готов!"), row.shuts) << "done with an open hole beside the prop";
        if (!row.shuts && row.stays) {
            // It holds the house a few returns, then the rest counts done:
            // held for ever, the finished house never counted in the hour.
            int returns = 1;
            for (; returns < 6 && !logged("дом готов!"); ++returns) {
                BotBuilderTestSeam::pending_until(b) = bot->now();
                bot->next();
                run(60 * 60 * 8, [&] { return logged("дом готов!") || bot->job == "role"; });
                run(60, [] { return false; });
            }
            EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", job " << bot->job;
            EXPECT_TRUE(logged("так и стоит «"));
            EXPECT_LE(returns, 4);
        } else if (!row.shuts) {
            // The bed taken away: the cell is laid after all, and then the house is done.
            prop->queue_free();
            prop = nullptr;
            scene.frames(2);
            BotBuilderTestSeam::pending_until(b) = bot->now();  // its time to come back is up
            bot->next();
            const bool done = run(60 * 60 * 8, [&] { return logged("дом готов!"); });
            EXPECT_TRUE(done) << "state " << bot->state << ", job " << bot->job;
            EXPECT_TRUE(Vox::is_solid(BlockId(w().get_block_ijy(left->face, left->i, left->j, left->y))));
        }
        if (prop) prop->queue_free();
        scene.frames(2);
        bot->queue_free();
        bot = nullptr;
        scene.frames(2);
    }
}

// Laid in plan order, the bed's corner waits for the whole floor and half the
// first course: the bed went in after a hundred blocks or more, ten minutes
// and more into the build, and the first nights were walks to the town's bed.
// The corner's cells go first, and the bed follows them at once.
struct BedCornerCase {
    const char* name;
    const char* role;
    bool bed_in_bag;  // else it is made from the bag's wood
    int stone_bricks;  // in the bag; the walls' others are cut from its cobble
};

void PrintTo(const BedCornerCase& c, std::ostream* os) { *os << c.name; }

struct BedCornerFirst : BuildSandbox, ::testing::WithParamInterface<BedCornerCase> {};

TEST_P(BedCornerFirst, the_bed_corner_is_laid_first_and_the_bed_follows_within_a_few_blocks) {
    const BedCornerCase& k = GetParam();
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat(k.role));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    if (k.stone_bricks > 0) hero.inv.give(Vox::STONE_BRICK, k.stone_bricks);
    hero.inv.give(Vox::LOG, 60);
    hero.inv.give(Vox::PLANKS, 60);
    hero.inv.give(Vox::COBBLE, 50);
    hero.inv.give(Vox::DIRT, 10);
    hero.inv.give(Vox::TABLE, 1);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    if (k.bed_in_bag) hero.inv.give(ItemIds::BED, 1);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const PlanProp* bed = b.prop_by_tag("bed");
    ASSERT_NE(bed, nullptr);
    int corner = 0;  // planned blocks under the bed's cell and round it, and at its four sides
    for (const PlanBlock& pb : b.plan().blocks) {
        const GridCell& c = pb.cell;
        const int di = std::abs(c.i - bed->cell.i), dj = std::abs(c.j - bed->cell.j);
        if (c.face != bed->cell.face || di > 1 || dj > 1) continue;
        corner += c.y == bed->cell.y - 1 || (c.y == bed->cell.y && di + dj == 1);
    }
    ASSERT_GT(corner, 0);
    bot->next();
    const bool over = run(60 * 60 * 6, [&] { return b.prop_node("bed") != nullptr || bot->job == "role"; });
    ASSERT_TRUE(over) << "state " << bot->state;
    ASSERT_NE(b.prop_node("bed"), nullptr);
    // The corner and hardly anything else: a cell that could not be laid
    // from where the bot stood may have been bridged by one or two others.
    EXPECT_LE(b.built(), corner + 4) << "corner " << corner;
    EXPECT_FALSE(logged("не смог поставить"));
}

INSTANTIATE_TEST_SUITE_P(BuildSandbox, BedCornerFirst,
                         ::testing::Values(BedCornerCase{"stone_walls_bed_in_bag", "warrior", true, 120},
                                           BedCornerCase{"stone_walls_cut_from_the_bags_cobble", "explorer", true, 0},
                                           BedCornerCase{"log_walls_bed_made_of_wood", "farmer", false, 0},
                                           BedCornerCase{"log_walls_with_stone_brick_corners", "friend", false, 0}),
                         [](const ::testing::TestParamInfo<BedCornerCase>& i) { return std::string(i.param.name); });

// A wood house's bag runs out of wood and has no cobble: wood comes first
// among the errands, and its first cobble came half an hour in, so the bed,
// whose corner stands on cobble, waited as long. What the corner lacks is
// fetched first.
TEST_F(BuildSandbox, a_wood_house_out_of_wood_and_stone_fetches_the_bed_corners_stone_first) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("farmer"));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::PLANKS, 12);
    hero.inv.give(Vox::DIRT, 10);
    hero.inv.give(Vox::TABLE, 1);
    hero.inv.give(ItemIds::SHARP_STONE, 1);
    hero.inv.give(ItemIds::SHOVEL_IRON, 1);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    bot->next();
    const bool out = run(60 * 60 * 4, [&] { return bot->state == "quarry" || bot->state == "seek_tree"; });
    ASSERT_TRUE(out) << "state " << bot->state;
    EXPECT_EQ(bot->state, "quarry") << "built " << b.built();
    // The stone brought home goes into the corner, and the bed follows.
    const bool bed = run(60 * 60 * 15, [&] { return b.prop_node("bed") != nullptr; });
    EXPECT_TRUE(bed) << "state " << bot->state << ", built " << b.built();
}

TEST_F(BuildSandbox, a_builder_lays_its_gable_roof_from_the_attic_and_leaves_no_scaffold_standing) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("builder"));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::BRICK, 190);
    hero.inv.give(Vox::PLANKS, 240);
    hero.inv.give(Vox::COBBLE, 50);
    hero.inv.give(Vox::GLASS, 20);
    hero.inv.give(Vox::LOG, 30);
    hero.inv.give(Vox::DIRT, 12);
    hero.inv.give(ItemIds::SHOVEL_IRON, 1);
    // Nor is its food: fed from the bag, it does not go foraging for mushrooms
    // and chickens half-way through the roof.
    hero.inv.give(ItemIds::COOKED_POTATO, 40);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    // The props are not this test's business.
    for (const PlanProp& p : b.plan().props) BotBuilderTestSeam::props_bad(b).insert(p.tag);
    bot->next();
    std::vector<GridCell> raised;
    const bool done = run(60 * 60 * 30, [&] {
        for (const GridCell& c : BotBuilderTestSeam::scaffold(b))
            if (std::find(raised.begin(), raised.end(), c) == raised.end()) raised.push_back(c);
        return bot->job == "role";
    });
    EXPECT_TRUE(done) << "state " << bot->state << ", built " << b.built();
    std::string left;
    for (const PlanBlock& e : b.home().blocks)
        if (!bot->ground().solid_at(e.cell))
            left += " " + std::to_string(e.cell.i - site.i) + "," + std::to_string(e.cell.j - site.j) + "," +
                    std::to_string(e.cell.y - site.y);
    // Over the stair hatch the attic has no floor, so the west end of the
    // ridge is out of every reach a stand, a jump or a scaffold gives: the
    // bot reports those cells once and drops them; everything else stands.
    EXPECT_GE(b.built(), 509) << "left:" << left;
    if (b.built() < 511) {
        EXPECT_EQ(left, " 0,4,8 1,4,8");
        EXPECT_TRUE(logged("ОТЧЁТ: не смог поставить 2 блоков"));
    }
    EXPECT_TRUE(logged("дом готов!"));
    // The top stair and the ceiling reach the gables and the roof: no
    // scaffold goes up for a cell of them.
    for (const std::string& l : lines) {
        const size_t at = l.find("иначе не достать до ");
        int a = 0, bb = 0, h = 0;
        if (at != std::string::npos &&
            std::sscanf(l.c_str() + at + std::strlen("иначе не достать до "), "%d,%d,%d", &a, &bb, &h) == 3) {
            EXPECT_LT(h, 6) << l;
        }
    }
    for (const GridCell& c : raised) EXPECT_FALSE(bot->ground().solid_at(c)) << "scaffold left at " << c.y - site.y;
}

TEST_F(BuildSandbox, the_house_zone_keeps_dirt_digging_and_the_quarry_off_the_bots_own_ground) {
    scene.flatten(base, top, 20, Vox::DIRT);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j - 4, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    // The zone is the box of the ground columns, one more on every side.
    const BotZones::Zone z = BotZones::zone_of("builder", site);
    EXPECT_EQ(z.i0, site.i - 6);
    EXPECT_EQ(z.i1, site.i + 11);
    EXPECT_EQ(z.j0, site.j - 5);
    EXPECT_EQ(z.j1, site.j + 11);
    struct Case {
        int a, b;
        bool inside;
    };
    for (const Case& c : {Case{-6, -5, true}, Case{11, 11, true}, Case{-7, 0, false}, Case{5, 12, false}})
        EXPECT_EQ(b.is_protected({site.face, site.i + c.a, site.j + c.b, 0}), c.inside) << c.a << "," << c.b;
    // Dirt for the house comes from outside it, however near the bot stands.
    const auto cells = BotBuilderTestSeam::surface_cells(b, [](int id) { return id == Vox::DIRT || id == Vox::GRASS; }, 12, 12);
    EXPECT_FALSE(cells.empty());
    for (const GridCell& c : cells) EXPECT_FALSE(b.is_protected(c)) << c.i - site.i << "," << c.j - site.j;
    // The quarry starts outside the zone and never runs into it.
    ASSERT_TRUE(b.quarry_new(false));
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    for (int k = 0; k <= q.max + 1; ++k)
        EXPECT_FALSE(b.is_protected({q.start.face, q.start.i + q.di * k, q.start.j + q.dj * k, 0})) << k;
}

// A scaffold's base inside a wreck guard's ground: the walk there is
// refused ("туда пока не иду"), the bot rests and asks for the same
// scaffold again, over and over; a crew bot lost ten minutes so. The base
// is chosen outside the guard's ground.
TEST_F(BuildSandbox, a_scaffold_base_is_never_chosen_inside_a_guards_ground) {
    ASSERT_TRUE(start_on_flat("warrior"));
    BotBuilder& b = bot->builder();
    // The house up to its third layer, and a wall cell above, out of reach
    // from the floor, that a scaffold serves.
    std::vector<GridCell> high;
    ASSERT_TRUE(raise_warrior_house_below(3, high));
    std::sort(high.begin(), high.end(), [](const GridCell& a, const GridCell& c) {
        return std::tie(a.y, a.i, a.j) < std::tie(c.y, c.i, c.j);
    });
    GridCell target = BotPath::NO_CELL;
    for (const GridCell& c : high)
        if (BotBuilderTestSeam::try_pillar(b, c)) {
            target = c;
            break;
        }
    ASSERT_NE(target, BotPath::NO_CELL) << high.size() << " high cells";
    const GridCell free_base = BotBuilderTestSeam::pillar_base(b);
    // The guard's ground over the base chosen without it.
    const BotPath::Zone zone{BotGround::cell_centre(free_base), 1.5};
    BotTestSeam::guard_zones_cache(*bot) = {zone};
    BotTestSeam::guard_zones_t(*bot) = 1e18;
    ASSERT_FALSE(bot->walk_barred(zone.centre, "pillar").empty());
    bot->enter("build");
    // Other columns round the wall serve it as well.
    ASSERT_TRUE(BotBuilderTestSeam::try_pillar(b, target));
    const GridCell base = BotBuilderTestSeam::pillar_base(b);
    EXPECT_GE(glm::distance(BotGround::cell_centre(base), zone.centre), zone.radius);
    EXPECT_NE(bot->state, "rest");
}

// The scaffold's limit counts the pillar about to go up: a top corner that
// takes two blocks, asked for with one block of room left, must not leave
// one more standing than the limit; with two left it goes up as before.
TEST_F(BuildSandbox, a_scaffold_never_stands_higher_than_its_limit_with_the_pillar_about_to_go_up) {
    ASSERT_TRUE(start_on_flat("warrior"));
    BotBuilder& b = bot->builder();
    const GridCell site = flat_site();
    std::vector<GridCell> high;
    ASSERT_TRUE(raise_warrior_house_below(5, high));
    std::sort(high.begin(), high.end(), [](const GridCell& a, const GridCell& c) {
        return a.y != c.y ? a.y > c.y : std::tie(a.i, a.j) < std::tie(c.i, c.j);
    });
    // A cell whose cheapest pillar is two blocks.
    GridCell target = BotPath::NO_CELL;
    for (const GridCell& c : high) {
        bot->enter("build");
        const bool raised = BotBuilderTestSeam::try_pillar(b, c) && BotBuilderTestSeam::pillar_blocks(b) == 2;
        BotBuilderTestSeam::drop_pillar(b);
        if (raised) {
            target = c;
            break;
        }
    }
    ASSERT_NE(target, BotPath::NO_CELL) << high.size() << " high cells";
    struct Row {
        int standing;
        int blocks;  // the pillar's blocks then; -1: one block or none
    };
    constexpr int MAX = BotBuilder::SCAFFOLD_MAX;
    for (const Row& r : {Row{MAX - 2, 2}, Row{MAX - 1, -1}, Row{MAX, 0}}) {
        std::vector<GridCell>& scaffold = BotBuilderTestSeam::scaffold(b);
        scaffold.clear();
        for (int n = 0; n < r.standing; ++n) scaffold.push_back({site.face, site.i - 30, site.j - 30, site.y + n});
        bot->enter("build");
        BotBuilderTestSeam::try_pillar(b, target);
        const int blocks = BotBuilderTestSeam::pillar_blocks(b);
        BotBuilderTestSeam::drop_pillar(b);
        EXPECT_LE(r.standing + blocks, MAX) << r.standing << " standing";
        if (r.blocks >= 0) {
            EXPECT_EQ(blocks, r.blocks) << r.standing << " standing";
        }
    }
}

TEST_F(BuildSandbox, a_scaffold_teardown_with_an_overfilled_bag_or_by_water_ends_once_and_the_house_is_done) {
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 13);
    scene.stand(base, top);
    const std::vector<GridCell> pillar = {{site.face, site.i - 2, site.j + 3, site.y},
                                          {site.face, site.i - 2, site.j + 3, site.y + 1}};
    struct Case {
        const char* what;
        int block;
        ItemId carried;
        int carried_n;
        int stone_cells;
        bool water_under;
        int dug;  // pillar blocks that come down, the top first
        const char* report;
    };
    // More stone than the bag holds, as trades and loot can leave it. With
    // its tool, or the cobble for one that frees a cell, the bot digs the
    // pillar and leaves the blocks that do not fit lying beside it; with no
    // tool and no room for one, or with water at a block, it reports that
    // once and leaves what it cannot dig standing.
    constexpr int OVER = Items::BAG_CELLS + 3;
    const Case cases[] = {
        {"dirt, shovel", Vox::DIRT, ItemIds::SHOVEL_IRON, 1, OVER, false, 2, ""},
        {"dirt, no tool", Vox::DIRT, -1, 0, OVER, false, 0, "ОТЧЁТ: нечем копать «Земля»"},
        {"cobble, no tool, no room for a beach stone", Vox::COBBLE, -1, 0, OVER, false, 0,
         "ОТЧЁТ: нечем копать «Булыжник»"},
        {"cobble, two cobble in the last cell", Vox::COBBLE, Vox::COBBLE, 2, Items::BAG_CELLS - 1, false, 2, ""},
        {"dirt, shovel, water under the pillar", Vox::DIRT, ItemIds::SHOVEL_IRON, 1, OVER, true, 1,
         "рядом вода - здесь не копаю"},
    };
    int seed = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const GridCell& g : pillar) w().set_block_ijy(g.face, g.i, g.j, g.y, c.block);
        const GridCell under{pillar[0].face, pillar[0].i, pillar[0].j, pillar[0].y - 1};
        w().set_block_ijy(under.face, under.i, under.j, under.y, c.water_under ? Vox::WATER : Vox::STONE);
        bot = add_bot("builder", seed++);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::set_site(b, site);
        // The house stands already; only its scaffold is left to take down.
        for (const PlanBlock& e : b.home().blocks)
            w().set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, e.block);
        for (const PlanProp& p : b.plan().props) BotBuilderTestSeam::props_bad(b).insert(p.tag);
        BotBuilderTestSeam::scaffold(b) = pillar;
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        if (c.carried >= 0) Contents::add(hero.inv.inventory, c.carried, c.carried_n);
        Contents::add(hero.inv.inventory, Vox::STONE, Items::stack_of(Vox::STONE) * c.stone_cells);
        hero.inv.refresh_hotbar();
        lines.clear();
        bot->next();
        EXPECT_TRUE(run(60 * 120, [&] { return bot->job == "role"; })) << "state " << bot->state;
        const int left = int(pillar.size()) - c.dug;
        for (int k = 0; k < int(pillar.size()); ++k) EXPECT_EQ(bot->ground().solid_at(pillar[size_t(k)]), k < left) << k;
        EXPECT_EQ(int(BotBuilderTestSeam::scaffold(b).size()), left);
        EXPECT_TRUE(logged("дом готов!"));
        if (*c.report) {
            EXPECT_EQ(count(c.report), 1);
        } else {
            EXPECT_FALSE(logged("ОТЧЁТ"));
        }
        int lying = 0;
        for (engine::Node* n : w().children())
            if (auto* d = dynamic_cast<DropItem*>(n); d && d->item == c.block && !d->picked()) lying += d->count;
        EXPECT_EQ(lying, c.dug);
        // The teardown starts once, not again for every drop or cell it gave up.
        EXPECT_EQ(count("разбираю подмости"), 1);
        std::map<std::string, int> said;
        for (const std::string& l : lines) ++said[l];
        for (const auto& [line, n] : said) EXPECT_LT(n, 5) << line;
        bot->queue_free();
        scene.frames(2);
        for (engine::Node* n : w().children())
            if (dynamic_cast<DropItem*>(n)) n->queue_free();
        scene.frames(2);
    }
}

TEST_F(BuildSandbox, from_its_own_scaffold_in_a_closed_room_the_explorer_sets_the_ceiling_row_or_gives_it_up) {
    // The whole house stands but for the ceiling row along the back wall; the
    // bot is left on a one-block scaffold in the back room, where it lost its
    // last minutes walking between the scaffold and the floor beside it.
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    scene.flatten(BlockCell{base.face, base.i + 2, base.j + 8, 0}, top, 15);
    scene.stand(base, top);
    bot = add_bot("explorer");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::STONE_BRICK, 30);
    hero.inv.give(Vox::COBBLE, 3);
    hero.inv.give(Vox::DIRT, 60);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    for (const PlanProp& p : b.plan().props) BotBuilderTestSeam::props_bad(b).insert(p.tag);
    std::vector<GridCell> row;
    for (const PlanBlock& e : b.home().blocks) {
        const int a = e.cell.i - site.i, bb = e.cell.j - site.j, h = e.cell.y - site.y;
        if (h == 5 && bb == 7 && a >= 4 && a <= 9) row.push_back(e.cell);
        else w().set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, e.block);
    }
    ASSERT_EQ(row.size(), 6u);
    const GridCell pillar{site.face, site.i + 7, site.j + 6, site.y + 1};
    w().set_block_ijy(pillar.face, pillar.i, pillar.j, pillar.y, Vox::COBBLE);
    BotBuilderTestSeam::scaffold(b) = {pillar};
    scene.stand(BlockCell{pillar.face, pillar.i, pillar.j, 0}, pillar.y);
    bot->next();
    std::map<std::string, int> seen;
    const auto placed = [&] {
        int n = 0;
        for (const GridCell& c : row) n += bot->ground().solid_at(c);
        return n;
    };
    // Before, every stand and scaffold base behind the bot's own walls cost
    // a walk that ended elsewhere: four minutes went by on the spot.
    const bool done = run(60 * 60 * 2, [&] {
        ++seen[bot->state + ">" + bot->walker().after()];
        return placed() == int(row.size()) || logged("не смог поставить");
    });
    std::string states;
    for (const auto& [s, n] : seen) states += " " + s + " " + std::to_string(n / 60) + "s";
    EXPECT_TRUE(done) << "placed " << placed() << " of " << row.size() << ";" << states;
    EXPECT_LT(seen["goto>aim"] + seen["goto>pillar"] + seen["pillar>"], 60 * 30) << states;
    EXPECT_FALSE(logged("подмости не встали"));
    // What could not be set is given up and the rest of the work goes on: the
    // scaffold that walls the bot in comes down.
    if (placed() < int(row.size())) {
        EXPECT_TRUE(run(60 * 60, [&] { return !bot->ground().solid_at(pillar); })) << bot->state;
    }
}

TEST_F(BuildSandbox, no_scaffold_stands_in_front_of_a_doorway_of_the_plan) {
    scene.flatten(base, top, 8, Vox::DIRT);
    scene.stand(base, top);
    bot = add_bot("explorer");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    struct Case {
        int a, b;
        bool kept;
    };
    // The partition's doorways at 6,2 and 6,6 and the room cells around them.
    const Case cases[] = {{7, 6, true}, {5, 6, true}, {7, 2, true}, {5, 2, true},
                          {8, 6, false}, {7, 5, false}, {7, 7, false}, {5, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BotBuilderTestSeam::keep_free(b, {site.face, site.i + c.a, site.j + c.b, site.y + 1}), c.kept)
            << c.a << "," << c.b;
}

// A scaffold raised beside the bed to reach the outer wall above stood in
// the cell its other half needs: the bed waited for the walls' end.
TEST_F(BuildSandbox, no_scaffold_stands_where_the_beds_other_half_goes) {
    scene.flatten(base, top, 8, Vox::DIRT);
    scene.stand(base, top);
    bot = add_bot("miner");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    const PlanProp* bed = b.prop_by_tag("bed");
    ASSERT_NE(bed, nullptr);
    struct Case {
        int da, db;  // from the bed's cell
        bool kept;
    };
    // The bed is set from its stand toward +a: its other half lies at ±b.
    ASSERT_EQ(bed->stand.i - bed->cell.i, -1);
    const Case cases[] = {{0, 1, true}, {-1, 2, false}, {0, 2, false}, {0, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BotBuilderTestSeam::keep_free(b, {site.face, bed->cell.i + c.da, bed->cell.j + c.db, site.y + 1}),
                  c.kept)
            << c.da << "," << c.db;
}

TEST_F(BuildSandbox, a_stand_beside_the_bot_that_no_path_reaches_is_ruled_out_before_the_walk) {
    // Ledges two blocks high: their tops are stands no step climbs onto.
    const GridCell ledge{base.face, base.i + 3, base.j, top + 3}, far_ledge{base.face, base.i + 3, base.j - 4, top + 3};
    const GridCell ground{base.face, base.i + 3, base.j + 2, top + 1};
    // Open ground walled in, so that a search sees all of it or runs out.
    const auto flat = [&](int half) {
        scene.flatten(base, top, half, Vox::DIRT);
        const int rim = half + 1;
        for (int d = -rim; d <= rim; ++d)
            for (const auto& [di, dj] : {std::pair{d, -rim}, std::pair{d, rim}, std::pair{-rim, d}, std::pair{rim, d}})
                for (int y = top + 1; y <= top + 8; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
        for (const GridCell& l : {ledge, far_ledge})
            for (int y : {top + 1, top + 2}) w().set_block_ijy(l.face, l.i, l.j, y, Vox::STONE);
        ASSERT_TRUE(scene.run_until_idle());
    };
    // Wider than one ordinary path search covers, so that a search for a
    // stand it cannot reach runs out of cells instead of ending.
    flat(31);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    // The house floor lies on the open ground.
    BotBuilderTestSeam::set_site(b, {base.face, base.i - 5, base.j + 5, top + 1});
    using Way = BotBuilderTestSeam::SpotWay;
    struct Case {
        const char* what;
        int half;    // the open ground's half width
        int from_i;  // the bot's column along i from the centre
        GridCell stand;
        Way way;
        bool cut_off;  // the last search ran out of cells
        int pit = 0;   // the bot stands at the bottom of a shaft this deep
        int top_of = 0;  // or on top of a pillar this tall
        int top_wide = 1;  // and this many columns along j wide
    };
    // An ordinary search that runs out proves nothing: from afar it was
    // taken as a way, and the bot walked to a ledge no step climbs onto. The
    // wide search sees the ground to its end and rules the ledge out. Where
    // even that runs out, a stand within a short walk is ruled out (any way
    // there is a detour many times the walk), and one farther off is kept,
    // not ruled out: nothing is known of it. Nor does a search that finds no
    // way out of a pit far from the stand rule it out: the walk climbs out
    // first. Nor, likewise, does one from the top of a pillar raised out of
    // a pit: no step leads off it, and the walk hops down first. Two columns
    // wide, a step leads from one to the other and off neither: from up
    // there every stand of the house's floor was given up. A shaft no step
    // climbs out of tells nothing of a stand beside it either: the walk
    // cuts a step out first.
    const Case cases[] = {
        {"the ledge, three columns off", 31, 0, ledge, Way::NO_WAY, false},
        {"open ground, three columns off", 31, 0, ground, Way::WAY, false},
        {"a ledge, twenty columns off", 31, -17, far_ledge, Way::NO_WAY, false},
        {"open ground, from a shaft twenty columns off", 31, -17, ground, Way::UNKNOWN, false, 3},
        {"open ground, from the top of a four-layer pillar nine columns off", 31, -6, ground, Way::UNKNOWN, false, 0, 4},
        {"the ledge, from open ground beside that pillar", 31, -5, ledge, Way::NO_WAY, false},
        {"open ground, from the top of a two-column pillar eleven columns off", 31, -8, ground, Way::UNKNOWN, false, 0,
         4, 2},
        {"open ground, from a shaft two layers deep three columns off", 31, 1, ground, Way::UNKNOWN, false, 2},
        {"the ledge, in ground wider than the wide search", 72, 0, ledge, Way::NO_WAY, true},
        {"a ledge from afar, in ground wider than the wide search", 72, -17, far_ledge, Way::UNKNOWN, true},
    };
    int half = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.half != half) {
            half = c.half;
            flat(half);
            BotBuilderTestSeam::clear_bad_spots(b);
        }
        for (int y = top - c.pit + 1; y <= top; ++y) w().set_block_ijy(base.face, base.i + c.from_i, base.j, y, Vox::AIR);
        for (int dj = 0; dj < c.top_wide; ++dj)
            for (int y = top + 1; y <= top + c.top_of; ++y)
                w().set_block_ijy(base.face, base.i + c.from_i, base.j + dj, y, Vox::STONE);
        if (c.pit > 0 || c.top_of > 0) {
            ASSERT_TRUE(scene.run_until_idle());
        }
        scene.player->set_position_d(
            HeroScene::standing_on(BlockCell{base.face, base.i + c.from_i, base.j, 0}, top - c.pit + c.top_of));
        scene.player->velocity = glm::dvec3(0.0);
        EXPECT_EQ(BotBuilderTestSeam::walkable_spot(b, c.stand), c.way);
        EXPECT_EQ(bot->path_finder().last_cut_off(), c.cut_off) << bot->path_finder().last_expanded() << " cells";
        EXPECT_EQ(BotBuilderTestSeam::bad_spots(b).contains(c.stand), c.way == Way::NO_WAY);
    }
}

TEST_F(BuildSandbox, a_bot_that_ends_its_walk_off_the_centre_of_its_stand_steps_onto_it_and_places_from_there) {
    scene.flatten(base, top, 12, Vox::DIRT);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    // The ring's first cell, on the ground, seen from stands in front of the
    // house that reach it from their centres.
    const GridCell t = b.cells()[0];
    ASSERT_EQ(t, site);
    const auto read = BotBuilderTestSeam::reader(b);
    const std::set<GridCell> planned(b.cells().begin(), b.cells().end());
    struct Left {
        GridCell spot;
        glm::dvec3 at;
    };
    // Where a walk may leave the body: within the stand's cell, off its
    // centre, `off` metres away from the cell (toward it when negative).
    const auto left_at = [&](const GridCell& s, double off) {
        const glm::dvec3 centre = HeroScene::standing_on(BlockCell{s.face, s.i, s.j, 0}, top);
        const glm::dvec3 u = glm::normalize(centre);
        glm::dvec3 away = BotGround::cell_centre(s) - BotGround::cell_centre(t);
        away = glm::normalize(away - u * glm::dot(away, u));
        return centre + away * off;
    };
    const auto aims = [&](const glm::dvec3& body) {
        return BotHouse::aim_place(read, body + glm::normalize(body) * Player::CAMERA_HEIGHT, t, BotBuilderTestSeam::reach(b)).has_value();
    };
    // Far from the cell, a body off the centre away from it is out of reach.
    std::optional<Left> far_off;
    for (int k = 1; k <= 8 && !far_off; ++k)
        for (int m = -4; m <= 4 && !far_off; ++m) {
            const GridCell s{t.face, t.i + m, t.j - k, t.y};
            if (planned.contains(s) || !aims(left_at(s, 0.0))) continue;
            for (double off : {0.3, 0.38})
                if (!far_off && !aims(left_at(s, off))) far_off = Left{s, left_at(s, off)};
        }
    ASSERT_TRUE(far_off) << "no stand loses its aim within its own cell";
    // Beside the cell, a body off the centre toward it stands in its way.
    const GridCell beside{t.face, t.i, t.j - 1, t.y};
    const Left toward{beside, left_at(beside, -0.3)};
    ASSERT_TRUE(aims(toward.at));
    ASSERT_TRUE(BlockPlacer::overlaps_player(t, toward.at, glm::normalize(toward.at)));
    struct Case {
        const char* what;
        Left left;
    };
    const Case cases[] = {{"far off, the view ray misses", *far_off}, {"beside, the body is in the way", toward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().set_block_ijy(t.face, t.i, t.j, t.y, Vox::AIR);
        ASSERT_TRUE(scene.run_until_idle());
        scene.player->set_position_d(c.left.at);
        scene.player->velocity = glm::dvec3(0.0);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(Vox::COBBLE, 10);
        scene.frames(3);
        ASSERT_EQ(bot->ground().stand_now(), c.left.spot);
        BotBuilderTestSeam::aim_from(b, t, c.left.spot);
        bot->enter("aim");
        std::set<std::string> states;
        const bool done = run(60 * 4, [&] {
            states.insert(bot->state);
            return bot->ground().solid_at(t);
        });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_FALSE(BotBuilderTestSeam::bad_spots(b).contains(c.left.spot)) << "the stand was given up";
        EXPECT_FALSE(states.contains("goto")) << "the bot walked to another stand";
    }
}

// A walk to a stand that keeps ending elsewhere (round a wall, under a
// ledge the steps do not climb) counts against its cell: after three such
// walks the cell is put aside and the next block laid is another one, not
// a fourth walk to and fro for the same cell.
TEST_F(BuildSandbox, a_cell_whose_stand_walks_end_short_is_put_aside_and_the_others_are_laid) {
    scene.flatten(base, top, 12, Vox::DIRT);
    scene.stand(base, top);
    bot = add_bot("builder");
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j + 5, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    const GridCell t = b.cells()[0];
    const GridCell spot{t.face, t.i, t.j - 2, t.y};
    const GridCell short_of{t.face, t.i, t.j - 8, t.y};
    scene.player->inv.inventory.clear();
    scene.player->inv.give(Vox::COBBLE, 10);
    scene.player->inv.refresh_hotbar();
    for (int walk = 0; walk < BotBuilder::FAILS_SKIP; ++walk) {
        scene.player->set_position_d(HeroScene::standing_on(BlockCell{short_of.face, short_of.i, short_of.j, 0}, top));
        scene.player->velocity = glm::dvec3(0.0);
        scene.frames(3);
        ASSERT_EQ(bot->ground().stand_now(), short_of);
        BotBuilderTestSeam::aim_from(b, t, spot);
        bot->enter("aim");
        ASSERT_TRUE(run(60 * 2, [&] { return bot->state != "aim"; })) << "walk " << walk;
    }
    EXPECT_EQ(BotBuilderTestSeam::skip(b)[t], BotBuilder::FAILS_SKIP);
    const int built0 = b.built();
    EXPECT_TRUE(run(60 * 60, [&] { return b.built() > built0; })) << "state " << bot->state;
    EXPECT_FALSE(bot->ground().solid_at(t)) << "the cell put aside was walked to once more";
}

// Out of a pit beside the site the bot raised a pillar against a rock of the
// same height and stood on a top two columns wide, every side of it five
// layers over the ground. Judged from up there, no stand of the house's
// floor could be walked to, and every floor cell was failed and dropped
// from the plan, one after another, before the bot ever hopped down.
TEST_F(BuildSandbox, from_a_top_two_columns_wide_beside_the_site_the_bot_hops_down_and_lays_the_floor) {
    const GridCell site = flat_site();
    ASSERT_TRUE(start_on_flat("warrior"));
    give_warrior_house_bag(Vox::GLASS, 8);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, site);
    const size_t planned = b.cells().size();
    // The build under way: the yard's table down and the first blocks laid.
    bot->next();
    ASSERT_TRUE(run(60 * 60 * 2, [&] { return b.built() >= 5; })) << "state " << bot->state;
    const GridCell foot{site.face, site.i + 5, site.j - 2, site.y};
    for (int di : {0, 1})
        for (int y = foot.y; y < foot.y + 5; ++y) w().set_block_ijy(foot.face, foot.i + di, foot.j, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    scene.player->set_position_d(HeroScene::standing_on(BlockCell{foot.face, foot.i, foot.j, 0}, foot.y + 4));
    scene.player->velocity = glm::dvec3(0.0);
    bot->enter("build");
    const int before = b.built();
    const bool laid = run(60 * 60 * 3, [&] { return b.built() >= before + 20 || logged("не ставится"); });
    EXPECT_TRUE(laid) << "state " << bot->state << ", built " << b.built() - before;
    EXPECT_EQ(count("неоткуда дотянуться"), 0);
    EXPECT_EQ(b.cells().size(), planned);
    EXPECT_GE(b.built(), before + 20);
}

struct ShutInCell : BuildSandbox {
    // The warrior's house standing whole, props aside, and a floor cell of
    // its room with floor all round it picked.
    GridCell floor_cell;
    bool raise_all_but_a_floor_cell() {
        if (!start_on_flat("warrior")) return false;
        std::vector<GridCell> high;
        if (!raise_warrior_house_below(100, high) || !high.empty()) return false;
        BotBuilder& b = bot->builder();
        give_warrior_house_bag(Vox::GLASS, 8);
        for (const PlanProp& p : b.plan().props) BotBuilderTestSeam::props_bad(b).insert(p.tag);
        const GridCell site = flat_site();
        const auto& blocks = BotBuilderTestSeam::plan_blocks(b);
        for (int a = 2; a < BotPlans::BIG_W - 2; ++a)
            for (int d = 2; d < BotPlans::BIG_D - 2; ++d) {
                const GridCell c{site.face, site.i + a, site.j + d, site.y};
                bool walled = blocks.contains(c) && !blocks.contains({c.face, c.i, c.j, c.y + 1});
                for (const auto& [di, dj] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    walled = walled && blocks.contains({c.face, c.i + di, c.j + dj, c.y});
                if (walled) {
                    floor_cell = c;
                    return true;
                }
            }
        return false;
    }
    // The cell emptied in a block of stone, its edges and corners too (a
    // view ray grazing an edge between two blocks slips into the cell beyond
    // them), with `over` in the two layers over it.
    bool shut_in(const GridCell& c, BlockId over) {
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                for (int dy = -1; dy <= 2; ++dy)
                    if (di || dj || dy)
                        w().set_block_ijy(c.face, c.i + di, c.j + dj, c.y + dy, dy > 0 ? over : Vox::STONE);
        w().set_block_ijy(c.face, c.i, c.j, c.y, Vox::AIR);
        return scene.run_until_idle();
    }
    static std::string text(const GridCell& c) { return engine::strf("(%d, %d, %d, %d)", c.face, c.i, c.j, c.y); }
};

// A cell no eye reaches, shut in on every side, is given up with one line
// for the cell and one for the drop. Before, the round for everything that
// comes before the drop failed it again and told of it again: a bot that
// gave up the floor of its house logged 186 lines for 94 cells.
TEST_F(ShutInCell, a_cell_shut_in_on_every_side_is_told_of_once_and_dropped_once) {
    ASSERT_TRUE(raise_all_but_a_floor_cell());
    BotBuilder& b = bot->builder();
    const GridCell first = floor_cell;
    const size_t planned = b.cells().size();
    ASSERT_TRUE(shut_in(first, Vox::STONE));
    bot->next();
    ASSERT_TRUE(run(60 * 60 * 3, [&] { return logged("не смог поставить") || bot->job == "role"; }))
        << "state " << bot->state;
    EXPECT_EQ(count("блок " + text(first) + " не ставится"), 1);
    EXPECT_EQ(count("ОТЧЁТ: не смог поставить 1 блоков: " + text(first)), 1);
    EXPECT_EQ(b.cells().size(), planned - 1);
}

// A round for everything in which the cells given up were laid after all
// leaves the next cell given up a round of its own: before, that cell was
// dropped at the end of its first.
TEST_F(ShutInCell, a_cell_given_up_after_a_round_that_laid_everything_gets_its_own_second_round) {
    ASSERT_TRUE(raise_all_but_a_floor_cell());
    BotBuilder& b = bot->builder();
    // A wall cell emptied too, its bricks out of the bag.
    const GridCell site = flat_site();
    GridCell wall = BotPath::NO_CELL;
    for (const auto& [c, id] : BotBuilderTestSeam::plan_blocks(b))
        if (id == Vox::STONE_BRICK && c.y == site.y + 2 && c.i == site.i && c.j > site.j + 2 && c.j < site.j + 6)
            wall = c;
    ASSERT_NE(wall, BotPath::NO_CELL);
    w().set_block_ijy(wall.face, wall.i, wall.j, wall.y, Vox::AIR);
    scene.player->inv.take_from_bag(Vox::STONE_BRICK, 999);
    ASSERT_TRUE(shut_in(floor_cell, Vox::STONE));
    bot->next();
    // Given up from every stand, then freed: the round for everything lays it.
    ASSERT_TRUE(run(60 * 60 * 3, [&] { return logged("не ставится") || bot->job == "role"; })) << bot->state;
    ASSERT_TRUE(shut_in(floor_cell, Vox::AIR));
    ASSERT_TRUE(run(60 * 60 * 3, [&] { return bot->ground().solid_at(floor_cell); })) << bot->state;
    ASSERT_FALSE(logged("не смог поставить"));
    // The wall cell's bricks come, and it is shut in as well.
    const int fails = bot->stats["fails"];
    scene.player->inv.give(Vox::STONE_BRICK, 4);
    ASSERT_TRUE(shut_in(wall, Vox::STONE));
    ASSERT_TRUE(run(60 * 60 * 5, [&] { return logged("не смог поставить") || bot->job == "role"; })) << bot->state;
    EXPECT_EQ(count("блок " + text(wall) + " не ставится"), 1);
    EXPECT_EQ(count("ОТЧЁТ: не смог поставить 1 блоков: " + text(wall)), 1);
    EXPECT_EQ(bot->stats["fails"] - fails, 2 * BotBuilder::FAILS_SKIP);
}

// Two cells given up together, and in the round for everything the one
// earlier in the order is laid after all: the other, failed again in that
// round, was told of a second time, and after it the drop's own line.
TEST_F(ShutInCell, a_cell_failed_again_after_another_was_laid_in_the_round_is_not_told_of_again) {
    ASSERT_TRUE(raise_all_but_a_floor_cell());
    BotBuilder& b = bot->builder();
    const GridCell site = flat_site();
    GridCell wall = BotPath::NO_CELL;
    for (const auto& [c, id] : BotBuilderTestSeam::plan_blocks(b))
        if (id == Vox::STONE_BRICK && c.y == site.y + 2 && c.i == site.i && c.j > site.j + 2 && c.j < site.j + 8 &&
            std::abs(c.j - floor_cell.j) > 2)
            wall = c;
    // Its stone apart from the floor cell's: the floor cell opened, the wall stays shut in.
    ASSERT_NE(wall, BotPath::NO_CELL);
    w().set_block_ijy(wall.face, wall.i, wall.j, wall.y, Vox::AIR);
    const size_t planned = b.cells().size();
    ASSERT_TRUE(shut_in(floor_cell, Vox::STONE));
    ASSERT_TRUE(shut_in(wall, Vox::STONE));
    bot->next();
    const std::string floor_line = "блок " + text(floor_cell) + " не ставится";
    const std::string wall_line = "блок " + text(wall) + " не ставится";
    ASSERT_TRUE(run(60 * 60 * 3, [&] { return (logged(floor_line) && logged(wall_line)) || bot->job == "role"; }))
        << bot->state;
    ASSERT_FALSE(logged("не смог поставить"));
    // The floor cell opens; the round lays it.
    ASSERT_TRUE(shut_in(floor_cell, Vox::AIR));
    ASSERT_TRUE(run(60 * 60 * 5, [&] { return logged("не смог поставить") || bot->job == "role"; })) << bot->state;
    EXPECT_TRUE(bot->ground().solid_at(floor_cell));
    EXPECT_EQ(count(floor_line), 1);
    EXPECT_EQ(count(wall_line), 1);
    EXPECT_EQ(count("ОТЧЁТ: не смог поставить 1 блоков: " + text(wall)), 1);
    EXPECT_EQ(b.cells().size(), planned - 1);
}
