// A house on uneven ground: hollows under the floor that the site's
// earthwork fills with dirt. A fill cell the bag had no dirt for, or deep
// under the floor with no stand until the floor round it is laid, was left
// and the floor went on over it: the void stayed, and where a floor cell
// over it was given up too, a bot stepping there dropped into a hole of its
// own floor. Every fill cell is laid before the cell over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

struct FloorFill : SandboxFixture {
    FloorFill() : SandboxFixture("floorfill") {}
    GridCell site;

    void SetUp() override {
        SandboxFixture::SetUp();
        site = {base.face, base.i - 5, base.j + 5, top + 1};
    }
    // Air in the column (a, b) of the site down to `depth` layers below its ground top.
    void hollow(int a, int b, int depth) {
        for (int y = top - depth + 1; y <= top; ++y) w().set_block_ijy(site.face, site.i + a, site.j + b, y, Vox::AIR);
    }
    bool solid(const GridCell& c) const {
        return Vox::is_solid(BlockId(scene.world->get_block_ijy(c.face, c.i, c.j, c.y)));
    }
    // The fill cells that stay air under a solid cell of their column at or
    // below the floor: voids closed in.
    std::vector<GridCell> closed_voids(const std::vector<GridCell>& fill) const {
        std::vector<GridCell> out;
        for (const GridCell& c : fill) {
            if (solid(c)) continue;
            for (int y = c.y + 1; y <= site.y; ++y)
                if (solid({c.face, c.i, c.j, y})) {
                    out.push_back(c);
                    break;
                }
        }
        return out;
    }
    // Every block and prop of the warrior's plan and food for the build;
    // the fill's dirt, or a shovel to dig it with.
    void give_house_bag(bool dirt) {
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(Vox::STONE_BRICK, 260);
        hero.inv.give(Vox::PLANKS, 90);
        hero.inv.give(Vox::COBBLE, 50);
        hero.inv.give(Vox::GLASS, 20);
        hero.inv.give(Vox::LOG, 8);
        if (dirt) hero.inv.give(Vox::DIRT, 99);
        else hero.inv.give(ItemIds::SHOVEL_IRON, 1);
        for (ItemId item : {ItemIds::DOOR, ItemIds::DOOR, ItemIds::DOOR, ItemIds::CHEST, ItemIds::CHEST, ItemIds::BED})
            hero.inv.give(item, 1);
        hero.inv.give(Vox::FURNACE, 1);
        hero.inv.give(Vox::TABLE, 1);
        hero.inv.give(ItemIds::COOKED_BEEF, 16);
    }
};

std::string cells_text(const std::vector<GridCell>& cells, const GridCell& site) {
    std::string out;
    for (const GridCell& c : cells)
        out += " (" + std::to_string(c.i - site.i) + "," + std::to_string(c.j - site.j) + "," +
               std::to_string(c.y - site.y) + ")";
    return out;
}

}  // namespace

// The same hollows with the fill's dirt in the bag; with every fill cell
// already put aside as one whose stand searches all failed (the floor round
// it not yet laid), when the floor over a fill cell waits for it and the
// fill is laid from the floor round it; and with no dirt in the bag, when
// the dirt is dug before the floor goes on, not after the walls stand round
// an open hollow.
struct FillCase {
    const char* name;
    bool dirt;
    bool set_aside;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

struct FloorFillCases : FloorFill, ::testing::WithParamInterface<FillCase> {};

TEST_P(FloorFillCases, every_fill_cell_under_the_floor_is_laid_before_the_floor_closes_over_it) {
    const FillCase& k = GetParam();
    // A basin two deep under the middle of the house and a shallow dip
    // under its far corner, below the foundation ring.
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14, Vox::DIRT);
    for (int a = 2; a <= 8; ++a)
        for (int b = 2; b <= 6; ++b) hollow(a, b, 2);
    for (int a = 7; a <= 10; ++a)
        for (int b = 7; b <= 8; ++b) hollow(a, b, 1);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top);
    bot = add_offline_bot(scene, "Каменщик", "warrior", dir, 7);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
    const auto earth = BotHouse::site_plan(read, {}, BotPlans::site_blueprint("warrior"), site);
    ASSERT_TRUE(earth);
    ASSERT_EQ(earth->fill.size(), 7u * 5u * 2u + 4u * 2u);
    give_house_bag(k.dirt);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = *earth;
    BotBuilderTestSeam::set_site(b, site);
    if (k.set_aside)
        for (const GridCell& c : earth->fill) BotBuilderTestSeam::skip(b)[c] = BotBuilder::FAILS_SKIP;
    bot->next();
    int frames = 0;
    std::vector<GridCell> voids;
    const bool done = run_scene_frames(scene, 60 * 60 * 25, [&] {
        ++frames;
        if (voids.empty()) voids = closed_voids(earth->fill);
        return bot->job == "role";
    });
    EXPECT_TRUE(voids.empty()) << voids.size() << " fill cells shut in under the floor:" << cells_text(voids, site);
    EXPECT_TRUE(done) << "state " << bot->state << ", missing " << b.missing().size();
    EXPECT_TRUE(any_line_has(lines, "дом готов!"));
    int laid = 0;
    for (const GridCell& c : earth->fill) laid += solid(c);
    EXPECT_EQ(laid, int(earth->fill.size()));
    RecordProperty("frames", frames);
}

INSTANTIATE_TEST_SUITE_P(FloorFill, FloorFillCases,
                         ::testing::Values(FillCase{"dirt_in_bag", true, false}, FillCase{"fill_set_aside", true, true},
                                           FillCase{"dirt_dug", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hollow two deep in the middle of the friend's site, the land round the
// site a layer below its own ground, the foundation ring laid, and sand and
// cobble in the bag but no planks for the floor yet. The floor cells round
// the hollow are the only stands that see its bottom layer: the ring bears
// the walls to come, and from the low land outside the ring hides it. Kept
// clear as planned cells though nothing could be laid in them, the bottom
// cells failed, were dropped, and the floor later closed over them.
TEST_F(FloorFill, the_deep_fill_of_a_hollow_is_laid_from_the_open_floor_round_it) {
    scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, 14, Vox::DIRT);
    for (int a = 6; a <= 8; ++a)
        for (int b = 2; b <= 5; ++b) hollow(a, b, 2);
    const auto own = BotPlans::ground_cells("friend");
    for (int a = -8; a <= BotPlans::BIG_W + 7; ++a)
        for (int b = -8; b <= BotPlans::BIG_D + 7; ++b)
            if (std::find(own.begin(), own.end(), std::pair{a, b}) == own.end())
                w().set_block_ijy(site.face, site.i + a, site.j + b, top, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top - 1);
    bot = add_offline_bot(scene, "Каменщик", "friend", dir, 7);
    ASSERT_TRUE(run_scene_frames(scene, 120, [&] { return bot->started(); }));
    const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
    const auto earth = BotHouse::site_plan(read, {}, BotPlans::site_blueprint("friend"), site);
    ASSERT_TRUE(earth);
    for (int a = 0; a < BotPlans::BIG_W; ++a)
        for (int b = 0; b < BotPlans::BIG_D; ++b)
            if (a == 0 || b == 0 || a == BotPlans::BIG_W - 1 || b == BotPlans::BIG_D - 1)
                w().set_block_ijy(site.face, site.i + a, site.j + b, site.y, Vox::COBBLE);
    ASSERT_TRUE(scene.run_until_idle());
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Vox::COBBLE, 52);
    hero.inv.give(Vox::SAND, 26);
    hero.inv.give(ItemIds::COOKED_BEEF, 16);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = *earth;
    BotBuilderTestSeam::set_site(b, site);
    bot->next();
    const auto open = [&] {
        std::vector<GridCell> out;
        for (const GridCell& c : earth->fill)
            if (!solid(c)) out.push_back(c);
        return out;
    };
    run_scene_frames(scene, 60 * 60 * 3, [&] { return open().empty(); });
    EXPECT_TRUE(open().empty()) << open().size() << " fill cells left open:" << cells_text(open(), site);
    EXPECT_FALSE(any_line_has(lines, "не ставится"));
}
