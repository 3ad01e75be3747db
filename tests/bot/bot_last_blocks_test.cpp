// A house that stands but for its last blocks, every prop done, and a bag in
// one of the states a long day leaves it in: the bot finishes the house, or
// starts the errand that gets what it lacks, and never gives the house up
// with nothing under way.
#include <gtest/gtest.h>

#include <unistd.h>
#include <map>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "bot_test_seam.h"
#include "engine/core/log.h"
#include "items/contents.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "items/drop_item.h"
#include "props/placed_prop.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

// The plan's furnace prop, or none.
const PlanProp* furnace_of(const HousePlan& plan) {
    for (const PlanProp& p : plan.props)
        if (p.tag == "furnace") return &p;
    return nullptr;
}

namespace fs = std::filesystem;

struct ItemRow {
    ItemId item;
    int n;
};

struct LastBlocks : SandboxFixture {
    LastBlocks() : SandboxFixture("last") {}
    GridCell site;

    void SetUp() override {
        SandboxFixture::SetUp();
        site = {base.face, base.i - 5, base.j + 5, top + 1};
    }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    bool logged(std::string_view text) const { return any_line_has(lines, text); }
    // How many of the cells the bot's ground still sees empty.
    int unbuilt(const std::vector<GridCell>& cells) const {
        return int(std::count_if(cells.begin(), cells.end(),
                                 [this](const GridCell& g) { return !bot->ground().solid_at(g); }));
    }
    // A trunk of five logs under a crown of leaves, south of the bot.
    void tree() {
        for (int y = top + 1; y <= top + 5; ++y) block(5, -4, y, Vox::LOG);
        for (int di = 4; di <= 6; ++di)
            for (int dj = -5; dj <= -3; ++dj) block(di, dj, top + 6, Vox::LEAVES);
    }
    // Flat ground with a tree beside the site and a sharp stone lying by the bot.
    void ground(int made_of = Vox::STONE, int half = 14) {
        scene.flatten(BlockCell{base.face, base.i, base.j + 8, 0}, top, half, made_of);
        tree();
        for (engine::Node* n : w().children())
            if (dynamic_cast<BeachStone*>(n)) n->queue_free();
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
    }
    // An explorer's top log corner, on the walls' fourth course: left out with
    // the wall cells beside it and everything above, it rests on the course
    // below alone and is seen only from a scaffold inside.
    GridCell top_corner() const {
        return {site.face, site.i + BotPlans::BIG_W - 1, site.j + BotPlans::BIG_D - 1, site.y + 4};
    }
    static bool corner_left_out(const GridCell& corner, const PlanBlock& e) {
        return e.cell.y > corner.y || e.cell == corner || e.cell == GridCell{corner.face, corner.i - 1, corner.j, corner.y} ||
               e.cell == GridCell{corner.face, corner.i, corner.j - 1, corner.y};
    }
    // The logs of the cells left out round that corner.
    int corner_logs(const GridCell& corner) const {
        int logs = 0;
        for (const PlanBlock& e : BotPlans::world_plan("explorer", site).blocks)
            logs += corner_left_out(corner, e) && e.block == Vox::LOG;
        return logs;
    }
    // The bot goes with its table; the tree stands again, what lay about is cleared away.
    void next_case() {
        bot->queue_free();
        scene.frames(2);
        tree();
        for (engine::Node* n : w().children())
            if (dynamic_cast<BeachStone*>(n) || dynamic_cast<DropItem*>(n) || dynamic_cast<PlacedProp*>(n))
                n->queue_free();
        scene.frames(2);
        scene.stand(base, top);
    }
    // A warrior whose house stands but for the cells `left_out` keeps, its
    // work table set down, the other props done; the bag holds `bag` and food.
    BotBuilder& house(const std::function<bool(const PlanBlock&)>& left_out, const std::vector<ItemRow>& bag,
                      int64_t seed, const std::vector<GridCell>& fill = {}, const char* role = "warrior") {
        bot = add_offline_bot(scene, "Каменщик", role, dir, seed);
        EXPECT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::earth(b).fill = fill;
        BotBuilderTestSeam::set_site(b, site);
        for (const PlanBlock& e : b.home().blocks)
            if (e.block != Vox::DIRT)
                w().set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, left_out(e) ? Vox::AIR : e.block);
        for (const PlanProp& p : b.plan().props)
            if (p.tag != "table") BotBuilderTestSeam::props_bad(b).insert(p.tag);
        const PlanProp* spot = b.prop_by_tag("table");
        EXPECT_NE(spot, nullptr);
        if (spot) {
            const glm::dvec3 where = Geom::block_center(spot->cell.face, spot->cell.i, spot->cell.j, spot->cell.y);
            auto* table = w().make_child<PlacedProp>();
            table->position = where;
            table->setup(Vox::TABLE);
            table->set_cell(spot->cell);
            table->align_to_surface();
        }
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        for (const ItemRow& r : bag) hero.inv.give(r.item, r.n);
        hero.inv.give(ItemIds::COOKED_BEEF, 12);
        hero.inv.refresh_hotbar();
        scene.frames(2);
        return b;
    }
    // Three cells of the yard's ground beside the work table, left for the fill.
    std::vector<GridCell> yard_fill() const {
        return {{site.face, site.i - 2, site.j + 3, site.y - 1},
                {site.face, site.i - 2, site.j + 4, site.y - 1},
                {site.face, site.i - 3, site.j + 4, site.y - 1}};
    }
    // The house standing but for the emptied `fill` cells, the bag holding
    // `bag`: the bot finishes it within `frames` without leaving it for later.
    void fill_finished(const std::vector<GridCell>& fill, const std::vector<ItemRow>& bag, int64_t seed, int frames) {
        lines.clear();
        for (const GridCell& g : fill) w().set_block_ijy(g.face, g.i, g.j, g.y, Vox::AIR);
        BotBuilder& b = house([](const PlanBlock&) { return false; }, bag, seed, fill);
        ASSERT_EQ(b.missing().size(), fill.size());
        bot->next();
        const bool done = run(frames, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
    }
    // The house's furnace set down at its place, cold and empty.
    void furnace(BotBuilder& b) {
        const PlanProp* spot = b.prop_by_tag("furnace");
        ASSERT_NE(spot, nullptr);
        auto* f = w().make_child<PlacedProp>();
        f->position = Geom::block_center(spot->cell.face, spot->cell.i, spot->cell.j, spot->cell.y);
        f->setup(Vox::FURNACE);
        f->set_cell(spot->cell);
        f->align_to_surface();
        scene.frames(2);
    }
};

// The last n cells of the plan that want `block`, in its order (planks: on
// the floor layer).
std::function<bool(const PlanBlock&)> last_cells(const HousePlan& plan, int block, int n) {
    std::vector<GridCell> out;
    for (auto it = plan.blocks.rbegin(); it != plan.blocks.rend() && int(out.size()) < n; ++it)
        if (it->block == block && (block != Vox::PLANKS || it->cell.y == plan.site.y)) out.push_back(it->cell);
    return [out](const PlanBlock& e) { return std::find(out.begin(), out.end(), e.cell) != out.end(); };
}

// The plan's cells that `pick` takes, in the plan's order.
std::vector<GridCell> cells_of(const HousePlan& plan, const std::function<bool(const PlanBlock&)>& pick) {
    std::vector<GridCell> out;
    for (const PlanBlock& e : plan.blocks)
        if (pick(e)) out.push_back(e.cell);
    return out;
}

}  // namespace

TEST_F(LastBlocks, the_last_wood_is_laid_whatever_the_bag_holds_of_tools_and_metal) {
    ground();
    struct Case {
        const char* what;
        int block;  // the plan's last cells of it are missing
        std::vector<ItemRow> bag;
        bool beach_stone;
        ItemId tool;  // the wood tool the felling was done with
    };
    // Without wood the iron axe cannot be had (its sticks are wood): the
    // cobble's sharp stone does, or a stone from the beach.
    const Case cases[] = {
        {"no tool, one cobble, a stone on the beach", Vox::PLANKS, {{Vox::COBBLE, 1}}, true, ItemIds::SHARP_STONE},
        {"no tool, cobble for a sharp stone", Vox::PLANKS, {{Vox::COBBLE, 5}}, false, ItemIds::SHARP_STONE},
        {"iron ingots but no fragments, no wood, one cobble", Vox::PLANKS,
         {{ItemIds::IRON_INGOT, 11}, {Vox::COBBLE, 1}}, true, ItemIds::SHARP_STONE},
        {"a fragment but no wood, cobble", Vox::PLANKS, {{ItemIds::METAL_FRAGMENT, 1}, {Vox::COBBLE, 5}}, false,
         ItemIds::SHARP_STONE},
        {"a fragment and sticks", Vox::PLANKS, {{ItemIds::METAL_FRAGMENT, 1}, {ItemIds::STICK, 2}}, false,
         ItemIds::AXE_IRON},
        {"iron ingots and sticks", Vox::PLANKS, {{ItemIds::IRON_INGOT, 2}, {ItemIds::STICK, 2}}, false,
         ItemIds::AXE_IRON},
        {"logs wanted, planks and cobble but no tool", Vox::LOG, {{Vox::PLANKS, 10}, {Vox::COBBLE, 5}}, false,
         ItemIds::SHARP_STONE},
        {"logs wanted, planks and a fragment", Vox::LOG, {{Vox::PLANKS, 10}, {ItemIds::METAL_FRAGMENT, 1}}, false,
         ItemIds::AXE_IRON},
    };
    int64_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        if (c.beach_stone) {
            auto* stone = w().make_child<BeachStone>();
            stone->set_place(Geom::direction(base.face, base.i - 6 + 0.5, base.j - 2 + 0.5) *
                             (Geom::layer_radius(top) + 1.0));
            stone->align_to_surface();
        }
        BotBuilder& b = house(last_cells(BotPlans::world_plan("warrior", site), c.block, 6), c.bag, seed++);
        bot->next();
        const bool done = run(60 * 60 * 6, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
        EXPECT_FALSE(logged("нечем рубить"));
        EXPECT_EQ(bot->crafter().count(c.tool), 1);
        EXPECT_EQ(logged("иду за острым камнем на пляж"), c.beach_stone);
        next_case();
    }
}
// The yard's last fill: three cells of its ground dug away beside the work
// table, filled with the dirt the bot digs near by, with a shovel it makes
// from what the bag holds.
TEST_F(LastBlocks, the_yard_fill_is_dug_with_a_shovel_made_from_what_the_bag_holds) {
    ground();
    const std::vector<GridCell> fill = yard_fill();
    struct Case {
        const char* what;
        std::vector<ItemRow> bag;
        ItemId shovel;
    };
    const Case cases[] = {
        {"metal fragments and logs", {{ItemIds::METAL_FRAGMENT, 2}, {Vox::LOG, 2}}, ItemIds::SHOVEL_IRON},
        {"iron ingots but no fragments, logs", {{ItemIds::IRON_INGOT, 11}, {Vox::LOG, 2}}, ItemIds::SHOVEL_IRON},
        {"no metal, logs", {{Vox::LOG, 2}}, ItemIds::SHOVEL_WOOD},
        {"a fragment, cobble, no wood", {{ItemIds::METAL_FRAGMENT, 1}, {Vox::COBBLE, 5}}, ItemIds::SHOVEL_IRON},
    };
    int64_t seed = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_finished(fill, c.bag, seed++, 60 * 60 * 6);
        EXPECT_EQ(bot->crafter().count(c.shovel), 1);
        for (const GridCell& g : fill) EXPECT_EQ(bot->ground().block_at(g), Vox::DIRT);
        // Nothing of it went up beside the work table, whose side the aim passes.
        for (int di = -6; di <= 1; ++di)
            for (int dj = -2; dj <= 8; ++dj)
                for (int y = site.y; y <= site.y + 1; ++y) {
                    const GridCell at{site.face, site.i + di, site.j + dj, y};
                    EXPECT_NE(bot->ground().block_at(at), Vox::DIRT) << di << " " << dj << " " << y - site.y;
                }
        next_case();
    }
}

// The last floor cobble, with one cobble left in the bag and no tool: a sharp
// stone from the beach, the quarry, the floor.
TEST_F(LastBlocks, the_last_cobble_comes_from_the_quarry_after_a_stone_from_the_beach) {
    ground();
    auto* stone = w().make_child<BeachStone>();
    stone->set_place(Geom::direction(base.face, base.i - 6 + 0.5, base.j - 2 + 0.5) * (Geom::layer_radius(top) + 1.0));
    stone->align_to_surface();
    BotBuilder& b = house(last_cells(BotPlans::world_plan("warrior", site), Vox::COBBLE, 4), {{Vox::COBBLE, 1}}, 31);
    bot->next();
    const bool done = run(60 * 60 * 8, [&] { return bot->job == "role"; });
    EXPECT_TRUE(done) << "state " << bot->state;
    EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
    EXPECT_TRUE(logged("иду за острым камнем на пляж"));
    EXPECT_FALSE(logged("вернусь к нему позже"));
}

// The last windows, the porch, a chest and the bed, the porch's wood, the
// sand and the two props in the bag: the porch and the props go in while
// the panes smelt, one at a time, and the bot waits the panes out by the
// furnace instead of leaving the house as unfinished for five minutes. Eight
// panes smelt longer than a wait at the furnace may last; three do not.
TEST_F(LastBlocks, the_porch_and_props_go_in_while_the_last_panes_smelt_and_the_bot_waits_them_out) {
    ground();
    struct Case {
        const char* what;
        int panes;
    };
    const Case cases[] = {{"eight panes", 8}, {"three panes", 3}};
    int64_t seed = 51;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const HousePlan plan = BotPlans::world_plan("warrior", site);
        const auto panes = last_cells(plan, Vox::GLASS, c.panes);
        std::vector<GridCell> porch, windows;
        for (const PlanBlock& e : plan.blocks) {
            if (e.phase > 1) porch.push_back(e.cell);
            if (panes(e)) windows.push_back(e.cell);
        }
        ASSERT_EQ(porch.size(), 12u);
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || e.phase > 1; },
                              {{Vox::LOG, 10}, {Vox::SAND, c.panes}, {Vox::COBBLE, 3}, {ItemIds::SHARP_STONE, 1},
                               {ItemIds::CHEST, 1}, {ItemIds::BED, 1}},
                              seed++);
        furnace(b);
        for (const char* tag : {"chest", "bed"}) BotBuilderTestSeam::props_bad(b).erase(tag);
        const auto all_stand = [this](const std::vector<GridCell>& cells) {
            return std::all_of(cells.begin(), cells.end(), [this](const GridCell& g) { return bot->ground().solid_at(g); });
        };
        bot->next();
        int frame = 0, porch_at = -1, props_at = -1, windows_at = -1;
        const bool done = run(60 * 60 * 12, [&] {
            ++frame;
            if (porch_at < 0 && all_stand(porch)) porch_at = frame;
            if (props_at < 0 && b.prop_node("chest") && b.prop_node("bed")) props_at = frame;
            if (windows_at < 0 && all_stand(windows)) windows_at = frame;
            return bot->job == "role";
        });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
        EXPECT_GE(porch_at, 0);
        EXPECT_LT(porch_at, windows_at) << "the porch waited for the last pane";
        EXPECT_GE(props_at, 0);
        EXPECT_LT(props_at, windows_at) << "the props waited for the last pane";
        next_case();
    }
}

// The walls' last cells and the windows left, fuel in the bag. With the
// sand in the bag too the panes go into the furnace while the walls go up,
// however many walls are left: a house's eighteen panes are a quarter of an
// hour of smelting. With the sand still in the ground the walls come first,
// and the sand trip only once the last walls would outlast the smelt.
TEST_F(LastBlocks, the_panes_smelt_while_the_walls_go_up_from_the_sand_in_the_bag) {
    ground();
    struct Case {
        const char* what;
        int panes, walls;
        bool sand_in_bag;  // else a few blocks of sand lie in the ground off the site
        bool early;        // the first load comes with more walls left than the smelt outlasts
    };
    const Case cases[] = {
        {"ten wall cells, eight panes", 8, 10, true, false},
        {"thirty wall cells, two panes", 2, 30, true, true},
        {"a hundred wall cells, six panes", 6, 100, true, true},
        {"thirty wall cells, two panes, the sand in the ground", 2, 30, false, false},
    };
    // Some eight blocks go in while a pane smelts, in a house out there.
    constexpr int per_pane = 8;
    int64_t seed = 91;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const HousePlan plan = BotPlans::world_plan("warrior", site);
        const auto panes = last_cells(plan, Vox::GLASS, c.panes);
        const auto walls = last_cells(plan, Vox::STONE_BRICK, c.walls);
        const std::vector<GridCell> wall_cells = cells_of(plan, walls);
        ASSERT_EQ(int(wall_cells.size()), c.walls);
        std::vector<ItemRow> bag = {
            {Vox::LOG, 10}, {Vox::STONE_BRICK, c.walls}, {Vox::COBBLE, 3}, {ItemIds::SHARP_STONE, 1}};
        if (c.sand_in_bag) {
            bag.push_back({Vox::SAND, c.panes});
        } else {
            for (int di = 10; di <= 11; ++di)
                for (int dj = -4; dj <= -3; ++dj) block(di, dj, top, Vox::SAND);
        }
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); }, bag, seed++);
        furnace(b);
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        const auto all_stand = [this](const std::vector<GridCell>& cells) {
            return std::all_of(cells.begin(), cells.end(), [this](const GridCell& g) { return bot->ground().solid_at(g); });
        };
        bot->next();
        int queued_at = -1, walls_at = -1, left_at_queue = -1, frame = 0;
        bool smelting_meanwhile = false;
        const bool done = run(60 * 60 * 30, [&] {
            ++frame;
            if (queued_at < 0 && logged("заложил в печь")) {
                queued_at = frame;
                left_at_queue = unbuilt(wall_cells);
            }
            if (walls_at < 0 && all_stand(wall_cells)) {
                walls_at = frame;
                smelting_meanwhile = !f->smelt_jobs.empty();
            }
            return bot->job == "role";
        });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
        ASSERT_GE(walls_at, 0);
        ASSERT_GE(queued_at, 0);
        if (c.sand_in_bag) {
            EXPECT_GT(left_at_queue, 0) << "the glass waited for the last wall cell";
            EXPECT_TRUE(smelting_meanwhile) << "the bot waited out the smelt before laying the walls";
        } else {
            EXPECT_LE(left_at_queue, per_pane * c.panes)
                << "the sand trip took the bot from most of the walls";
        }
        if (c.early) {
            EXPECT_GT(left_at_queue, per_pane * c.panes)
                << "the glass waited for the last walls though the bag held its load";
        }
        next_case();
    }
}

// Eighteen windows and two hundred wall cells left, the furnace standing: it
// is loaded from the bag long before the last walls, and topped up while
// panes still smelt once room for a few jobs is free, not for each pane
// done. Without sand in the bag the walls come first.
TEST_F(LastBlocks, the_furnace_is_topped_up_with_panes_while_most_walls_are_still_to_lay) {
    ground();
    struct Case {
        const char* what;
        int queued;  // glass jobs in the furnace
        bool sand;   // eighteen sand in the bag
        bool load;   // the glass errand goes now
        bool wood = true;  // logs for the fuel in the bag
    };
    const Case cases[] = {
        {"an empty furnace", 0, true, true},
        {"four panes smelting, room for four", 4, true, true},
        {"five panes smelting, room for three", 5, true, false},
        {"a full furnace", 8, true, false},
        {"an empty furnace, no sand in the bag", 0, false, false},
        {"an empty furnace, the sand but no fuel in the bag", 0, true, true, false},
    };
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const auto panes = last_cells(plan, Vox::GLASS, 18);
    const auto walls = last_cells(plan, Vox::STONE_BRICK, 200);
    int64_t seed = 131;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ItemRow> bag = {{Vox::STONE_BRICK, 200}, {Vox::COBBLE, 3}, {ItemIds::SHARP_STONE, 1}};
        if (c.wood) bag.push_back({Vox::LOG, 10});
        if (c.sand) bag.push_back({Vox::SAND, 18});
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); }, bag, seed++);
        furnace(b);
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < c.queued; ++k) f->smelt_jobs.push_back({Vox::GLASS, 1, 45.0, 45.0, 0});
        ASSERT_EQ(b.missing().size(), 218u);
        EXPECT_EQ(BotBuilderTestSeam::glass_ahead(b), c.load);
        next_case();
    }
}

// Two hundred walls and the eighteen windows left, the furnace standing, the
// panes' sand in the bag but nothing to burn: the bot fells the tree by the
// site for the fuel and loads the furnace while most walls are still to lay.
// Left cold for want of fuel until the last walls, the furnace stood idle
// for minutes beside the sand, and the house waited on its panes at the end.
TEST_F(LastBlocks, a_furnace_by_sand_but_no_fuel_has_its_wood_fetched_and_smelts_while_most_walls_are_to_lay) {
    ground();
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const auto panes = last_cells(plan, Vox::GLASS, 18);
    const auto walls = last_cells(plan, Vox::STONE_BRICK, 200);
    const std::vector<GridCell> wall_cells = cells_of(plan, walls);
    BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); },
                          {{Vox::STONE_BRICK, 200}, {Vox::COBBLE, 3}, {ItemIds::SHARP_STONE, 1}, {Vox::SAND, 18}}, 141);
    furnace(b);
    auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
    ASSERT_NE(f, nullptr);
    bot->next();
    int left_at_load = -1;
    run(60 * 60 * 15, [&] {
        const bool panes_in = std::any_of(f->smelt_jobs.begin(), f->smelt_jobs.end(),
                                          [](const PlacedProp::SmeltJob& j) { return j.out == Vox::GLASS; });
        if (panes_in) left_at_load = unbuilt(wall_cells);
        return left_at_load >= 0 || unbuilt(wall_cells) < 20;
    });
    // The walls left once the last walls' glass errand would start: eight a pane.
    EXPECT_GT(left_at_load, 18 * 8) << "the furnace stood cold till the last walls (state " << bot->state << ")";
}

// Twelve windows are all the house lacks, the furnace standing with some of
// their panes smelting or none. A bag whose few grains would not fill the
// furnace's free room sends the bot for the sand of every pane still wanted
// before anything goes in; a bag with sand enough fills the furnace's room
// with panes at once.
TEST_F(LastBlocks, the_last_windows_get_their_sand_all_at_once_not_a_grain_a_load) {
    ground();
    struct Case {
        const char* what;
        int sand;    // in the bag
        int queued;  // glass jobs in the furnace
        bool fetch;  // the sand errand comes first, else the furnace is loaded
    };
    const Case cases[] = {
        {"no sand, an empty furnace", 0, 0, true},
        {"two grains, an empty furnace", 2, 0, true},
        {"two grains, four panes smelting", 2, 4, true},
        {"sand for every pane, an empty furnace", 12, 0, false},
        {"sand for the rest, four panes smelting", 8, 4, false},
    };
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    int64_t seed = 171;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        std::vector<ItemRow> bag = {{Vox::LOG, 10}, {ItemIds::SHOVEL_IRON, 1}, {ItemIds::SHARP_STONE, 1}};
        if (c.sand > 0) bag.push_back({Vox::SAND, c.sand});
        BotBuilder& b = house(last_cells(plan, Vox::GLASS, 12), bag, seed++);
        furnace(b);
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < c.queued; ++k) f->smelt_jobs.push_back({Vox::GLASS, 1, 45.0, 45.0, 0});
        ASSERT_EQ(b.missing().size(), 12u);
        bot->next();
        const bool decided = run(60 * 60, [&] { return bot->state == "sand" || logged("заложил в печь"); });
        EXPECT_TRUE(decided) << "state " << bot->state;
        EXPECT_EQ(bot->state == "sand", c.fetch) << "state " << bot->state;
        if (!c.fetch) {
            // With the yard's furnace set down for the rest, the two empty
            // queues share the bag's sand evenly.
            const int room = PlacedProp::SMELT_QUEUE_MAX - c.queued;
            const bool shared = b.brick_furnaces().size() > 1 && c.queued == 0;
            EXPECT_EQ(int(f->smelt_jobs.size()), shared ? c.sand / 2 : c.queued + std::min(c.sand, room));
        } else {
            EXPECT_EQ(int(f->smelt_jobs.size()), c.queued) << "a few grains went in before the sand errand";
        }
        next_case();
    }
}

// A miner back at its quarry with ore in the bag walks to the house furnace
// only while it takes ore: a full queue refused the load, and so does a
// house that lacks windows alone, whose panes take the furnace first; each
// refused walk sent the miner back to the furnace, frame after frame.
TEST_F(LastBlocks, a_miner_takes_its_ore_only_to_a_furnace_that_takes_it) {
    ground();
    struct Case {
        const char* what;
        int panes, walls;  // left to lay
        int queued;        // ingot jobs in the furnace
        bool takes;
    };
    const Case cases[] = {
        {"walls and windows left, an empty furnace", 4, 10, 0, true},
        {"the house done, an empty furnace", 0, 0, 0, true},
        {"windows alone left, an empty furnace", 4, 0, 0, false},
        {"walls left, a full furnace", 0, 10, PlacedProp::SMELT_QUEUE_MAX, false},
    };
    const HousePlan plan = BotPlans::world_plan("miner", site);
    int64_t seed = 191;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto panes = last_cells(plan, Vox::GLASS, c.panes);
        const auto walls = last_cells(plan, Vox::COBBLE, c.walls);
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); },
                              {{Vox::IRON_ORE, 4}, {Vox::LOG, 4}}, seed++, {}, "miner");
        furnace(b);
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < c.queued; ++k) f->smelt_jobs.push_back({ItemIds::IRON_INGOT, 1, 120.0, 120.0, 0});
        ASSERT_EQ(int(b.missing().size()), c.panes + c.walls);
        EXPECT_EQ(BotTestSeam::furnace_takes_ore(*bot), c.takes);
        next_case();
    }
}

// The two windows left, their panes in the furnace, but no way to set them
// or to take the panes out: no reason to wait, and the house is reported
// unfinished.
TEST_F(LastBlocks, panes_in_the_furnace_that_cannot_be_set_keep_no_one_waiting) {
    ground();
    struct Case {
        const char* what;
        bool windows_given_up;  // else the furnace is out of the bot's reach
    };
    const Case cases[] = {{"the windows failed three times", true}, {"the furnace could not be got to", false}};
    int64_t seed = 71;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const HousePlan plan = BotPlans::world_plan("warrior", site);
        BotBuilder& b = house(last_cells(plan, Vox::GLASS, 2), {{Vox::LOG, 4}, {ItemIds::SHARP_STONE, 1}}, seed++);
        furnace(b);
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < 2; ++k) f->smelt_jobs.push_back({Vox::GLASS, 1, 45.0, 45.0, 0});
        ASSERT_EQ(b.missing().size(), 2u);
        if (c.windows_given_up)
            for (const GridCell& m : b.missing()) BotBuilderTestSeam::skip(b)[m] = BotBuilder::FAILS_SKIP;
        else {
            BotBuilderTestSeam::smelt_fail(b) = 4;
            BotBuilderTestSeam::smelt_fail_at(b) = bot->now();
        }
        bot->next();
        EXPECT_TRUE(run(60 * 60 * 6, [&] { return logged("вернусь к нему позже"); })) << "state " << bot->state;
        // The furnace is tried again within two minutes of the failed walks,
        // and the house with it, not after the usual five.
        if (!c.windows_given_up) {
            EXPECT_LE(BotBuilderTestSeam::pending_until(b) - BotBuilderTestSeam::smelt_fail_at(b), 121.0);
        }
        next_case();
    }
}

// A few walls and the two windows left, the walls' cobble and the panes (or
// their sand) at hand, and the walks to the furnace ended out of its reach a
// few times in a row some minutes ago (the bot was down a pit then). Once
// the walls are laid the furnace is walked to again: the panes are taken or
// smelted and the house is finished, not given up as short of glass with
// the furnace a few steps off.
TEST_F(LastBlocks, a_furnace_out_of_reach_minutes_ago_is_walked_to_again) {
    ground();
    struct Case {
        const char* what;
        std::vector<ItemRow> bag;
        int panes_done;  // waiting in the furnace's output
    };
    const Case cases[] = {
        {"the panes in the furnace's output", {{Vox::COBBLE, 6}, {Vox::LOG, 4}, {ItemIds::SHARP_STONE, 1}}, 2},
        {"the sand for them in the bag",
         {{Vox::COBBLE, 6}, {Vox::LOG, 4}, {Vox::SAND, 2}, {ItemIds::SHARP_STONE, 1}},
         0},
    };
    int64_t seed = 73;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const HousePlan plan = BotPlans::world_plan("miner", site);
        const auto panes = last_cells(plan, Vox::GLASS, 2);
        const auto walls = last_cells(plan, Vox::COBBLE, 6);
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); }, c.bag, seed++, {}, "miner");
        furnace(b);
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        if (c.panes_done > 0) f->bio[Vox::GLASS] = c.panes_done;
        ASSERT_EQ(b.missing().size(), 8u);
        // Walks that "arrive" short of the furnace end in the smelt state
        // out of its reach: four of them, from well away from the house.
        scene.stand(BlockCell{base.face, base.i + 12, base.j + 20, 0}, top);
        scene.frames(2);
        for (int k = 0; k < 4; ++k) {
            bot->enter("smelt");
            scene.frames(1);
        }
        ASSERT_TRUE(logged("не подойти к печи"));
        ASSERT_TRUE(b.smelt_held());
        // Three minutes on, back by the house.
        BotBuilderTestSeam::smelt_fail_at(b) -= 180.0;
        scene.stand(base, top);
        scene.frames(2);
        bot->next();
        const bool ended =
            run(60 * 60 * 6, [&] { return logged("дом готов!") || logged("вернусь к нему позже"); });
        EXPECT_TRUE(ended) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
        next_case();
    }
}

// The house left for later a moment ago for want of bricks, and bricks come
// into the bag while the pause runs (taken out of the furnace on the way to
// other work): the bot goes back to the house then and finishes it, not
// once the pause is over. What the house does not want keeps it away.
TEST_F(LastBlocks, a_paused_house_is_taken_up_again_once_the_bag_holds_a_block_for_it) {
    ground();
    struct Case {
        const char* what;
        ItemRow got;
        bool back;
    };
    const Case cases[] = {{"bricks", {Vox::BRICK, 6}, true}, {"sand", {Vox::SAND, 6}, false}};
    int64_t seed = 91;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const HousePlan plan = BotPlans::world_plan("raider", site);
        BotBuilder& b = house(last_cells(plan, Vox::BRICK, 6), {{Vox::LOG, 4}, {ItemIds::SHARP_STONE, 1}}, seed++,
                              {}, "raider");
        ASSERT_EQ(b.missing().size(), 6u);
        bot->job = "role";
        BotBuilderTestSeam::pending_until(b) = bot->now() + BotBuilder::PENDING_BACK;
        bot->next();
        scene.frames(30);
        ASSERT_EQ(bot->job, "role");
        scene.player->inv.give(c.got.item, c.got.n);
        scene.player->inv.refresh_hotbar();
        // A minute of the pause's five.
        EXPECT_EQ(run(60 * 60, [&] { return logged("возвращаюсь достраивать дом"); }), c.back) << "state " << bot->state;
        if (c.back) {
            EXPECT_TRUE(run(60 * 60 * 3, [&] { return logged("дом готов!"); }))
                << "state " << bot->state << ", missing " << b.missing().size();
        }
        next_case();
    }
}

// More panes missing than the furnace holds, the furnace full of them and
// the sand for the rest in the bag: the bot waits by it, loads the rest as
// its slots free and finishes, instead of leaving the house for later with
// the furnace about to stand cold.
TEST_F(LastBlocks, a_furnace_full_of_panes_is_waited_by_when_more_panes_are_missing) {
    ground();
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const int missing = PlacedProp::SMELT_QUEUE_MAX + 5;
    BotBuilder& b = house(last_cells(plan, Vox::GLASS, missing),
                          {{Vox::LOG, 6}, {Vox::SAND, 7}, {ItemIds::SHARP_STONE, 1}}, 81);
    furnace(b);
    auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
    ASSERT_NE(f, nullptr);
    for (int k = 0; k < PlacedProp::SMELT_QUEUE_MAX; ++k) f->smelt_jobs.push_back({Vox::GLASS, 1, 45.0, 45.0, 0});
    ASSERT_EQ(int(b.missing().size()), missing);
    bot->next();
    const bool done = run(60 * 60 * 12, [&] { return bot->job == "role"; });
    EXPECT_TRUE(done) << "state " << bot->state;
    EXPECT_FALSE(logged("вернусь к нему позже"));
    EXPECT_TRUE(logged("дом готов!")) << "missing " << b.missing().size();
}

// A house on a beach: no dirt lies within reach of the house for its last
// fill, and the bag's sand, or else its cobble, fills it.
TEST_F(LastBlocks, the_last_fill_on_ground_without_dirt_is_laid_with_what_the_bag_holds) {
    ground(Vox::SAND, 30);
    const std::vector<GridCell> fill = yard_fill();
    struct Case {
        const char* what;
        std::vector<ItemRow> bag;
        int laid;
    };
    const Case cases[] = {
        {"sand and cobble", {{Vox::SAND, 5}, {Vox::COBBLE, 8}, {ItemIds::SHOVEL_IRON, 1}}, Vox::SAND},
        {"cobble only", {{Vox::COBBLE, 8}, {ItemIds::SHOVEL_IRON, 1}}, Vox::COBBLE},
    };
    int64_t seed = 61;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_finished(fill, c.bag, seed++, 60 * 60 * 4);
        for (const GridCell& g : fill) EXPECT_EQ(bot->ground().block_at(g), c.laid);
        next_case();
    }
}

// The same fill on bare rock with the eighteen windows still to lay and
// their sand in the bag: the cobble fills it and the sand is kept for the
// panes. Spent on the fill, it left the furnace cold until the last walls
// sent the bot to dig sand again.
TEST_F(LastBlocks, the_fill_without_dirt_leaves_the_windows_sand_in_the_bag) {
    ground(Vox::STONE, 30);
    const std::vector<GridCell> fill = yard_fill();
    for (const GridCell& g : fill) w().set_block_ijy(g.face, g.i, g.j, g.y, Vox::AIR);
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    BotBuilder& b = house(last_cells(plan, Vox::GLASS, 18),
                          {{Vox::SAND, 18}, {Vox::COBBLE, 16}, {ItemIds::SHOVEL_IRON, 1}}, 71, fill);
    ASSERT_EQ(b.missing().size(), fill.size() + 18);
    bot->next();
    const auto filled = [&] {
        return std::all_of(fill.begin(), fill.end(), [this](const GridCell& g) { return bot->ground().solid_at(g); });
    };
    ASSERT_TRUE(run(60 * 60 * 4, filled)) << "state " << bot->state;
    for (const GridCell& g : fill) EXPECT_EQ(bot->ground().block_at(g), Vox::COBBLE);
    // The glass errand may have set the furnace down from the rest of the
    // cobble and loaded some of the sand meanwhile.
    int sand = bot->crafter().count(Vox::SAND);
    if (const auto* f = static_cast<const PlacedProp*>(b.prop_node("furnace")))
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) sand += j.out == Vox::GLASS ? j.count : 0;
    EXPECT_EQ(sand, 18) << "the fill took the windows' sand";
}


// Most walls and all eighteen windows left, no furnace yet, the bag just back
// from the quarry with the furnace's cobble: the furnace goes down before the
// walls take that cobble whenever the bag holds something for it to smelt
// (sand for the panes, ore for the jackhammer), even with no wood for the
// fuel yet. Waiting for the fuel as well, the walls took the cobble trip
// after trip, and the furnace and its quarter of an hour of panes came half
// an hour late. With nothing to smelt, or too little cobble, the walls go
// first, up to the glass errand of the last walls.
TEST_F(LastBlocks, the_furnace_goes_down_from_the_quarry_cobble_before_the_walls_take_it) {
    ground();
    struct Case {
        const char* what;
        std::vector<ItemRow> extra;
        int cobble;
        bool early;                  // the furnace stands while most walls are still to lay
        bool stand_blocked = false;  // a block stands where the furnace is placed from
    };
    const Case cases[] = {
        {"sand, no fuel", {{Vox::SAND, 18}}, 12, true},
        {"sand and wood", {{Vox::SAND, 18}, {Vox::LOG, 6}}, 12, true},
        {"the jackhammer's ore, no fuel", {{Vox::IRON_ORE, 3}, {Vox::COPPER_ORE, 1}}, 12, true},
        {"nothing to smelt", {}, 12, false},
        {"sand, too little cobble for a furnace", {{Vox::SAND, 18}}, 5, false},
        {"sand, no fuel, its stand taken by a block", {{Vox::SAND, 18}}, 12, false, true},
    };
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const auto panes = last_cells(plan, Vox::GLASS, 18);
    const auto walls = last_cells(plan, Vox::STONE_BRICK, 200);
    const std::vector<GridCell> wall_cells = cells_of(plan, walls);
    ASSERT_EQ(wall_cells.size(), 200u);
    int64_t seed = 211;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        std::vector<ItemRow> bag = {{Vox::STONE_BRICK, 200}, {Vox::COBBLE, c.cobble}, {ItemIds::SHARP_STONE, 1}};
        bag.insert(bag.end(), c.extra.begin(), c.extra.end());
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); }, bag, seed++);
        BotBuilderTestSeam::props_bad(b).erase("furnace");
        const PlanProp* spot = b.prop_by_tag("furnace");
        ASSERT_NE(spot, nullptr);
        if (c.stand_blocked) w().set_block_ijy(spot->stand.face, spot->stand.i, spot->stand.j, spot->stand.y, Vox::DIRT);
        ASSERT_EQ(b.missing().size(), 218u);
        ASSERT_EQ(b.prop_node("furnace"), nullptr);
        bot->next();
        int left_then = -1;
        run(60 * 60 * 15, [&] {
            if (b.prop_node("furnace")) left_then = unbuilt(wall_cells);
            return left_then >= 0 || unbuilt(wall_cells) < 20;
        });
        // Late cases are left to the glass errand of the last walls, which
        // sets the furnace down (from another stand, if need be) between two
        // wall cells once the walls left would be laid before the panes smelt.
        if (c.early) {
            EXPECT_GT(left_then, 150) << "the walls took the furnace's cobble first (state " << bot->state << ")";
        } else if (c.stand_blocked) {
            EXPECT_LE(left_then, 150) << "pressed early with no stand to press it from";
        } else {
            EXPECT_LE(left_then, 150) << "a furnace went down with nothing to smelt in it";
        }
        EXPECT_FALSE(logged("не смог поставить «Печь»")) << "the furnace was given up";
        next_case();
    }
}
// The last walls and eight windows left, no furnace yet, the bag holding
// its cobble, the sand and the fuel; but the furnace's cell holds a stray
// block, or the floor under it is still to lay. The bot pressed the furnace
// there, failed at once, and pressed it again at every decision for the rest
// of the hour: the block is dug out, the floor laid, the furnace set down
// once, and the house finished.
TEST_F(LastBlocks, a_furnace_place_with_a_block_in_it_or_no_floor_yet_is_made_ready_not_pressed_again_and_again) {
    ground();
    struct Case {
        const char* what;
        bool block_in_cell;  // else the floor cell under it is left out
    };
    const Case cases[] = {{"a block in the furnace's cell", true}, {"no floor under the furnace yet", false}};
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const PlanProp* spot = furnace_of(plan);
    ASSERT_NE(spot, nullptr);
    const GridCell cell = spot->cell, under{cell.face, cell.i, cell.j, cell.y - 1};
    const auto panes = last_cells(plan, Vox::GLASS, 8);
    const auto walls = last_cells(plan, Vox::STONE_BRICK, 20);
    int64_t seed = 401;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        BotBuilder& b = house(
            [&](const PlanBlock& e) { return panes(e) || walls(e) || (!c.block_in_cell && e.cell == under); },
            {{Vox::STONE_BRICK, 20}, {Vox::COBBLE, 20}, {Vox::SAND, 8}, {Vox::LOG, 10}, {ItemIds::SHARP_STONE, 1}},
            seed++);
        BotBuilderTestSeam::props_bad(b).erase("furnace");
        if (c.block_in_cell) w().set_block_ijy(cell.face, cell.i, cell.j, cell.y, Vox::DIRT);
        scene.frames(2);
        bot->next();
        const bool done = run(60 * 60 * 10, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("не смог поставить «Печь»"));
        next_case();
    }
}

// Eighteen windows and some walls left, no furnace yet, the bag back from
// the quarry with the furnace's cobble, the windows' sand, fuel and the ore
// of a jackhammer. With the last hundred walls laid in less time than the
// panes take to smelt, the panes go in first: queued behind the
// jackhammer's eight minutes of ingots, they were the house's last cells. With
// most walls still to lay, and the quarry's stone for them, the ingots go first.
TEST_F(LastBlocks, late_panes_go_into_the_furnace_ahead_of_the_jackhammer_s_ingots) {
    ground();
    struct Case {
        const char* what;
        int walls;
        ItemId first;
    };
    const Case cases[] = {{"a hundred walls left", 100, Vox::GLASS}, {"two hundred walls left", 200, ItemIds::IRON_INGOT}};
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const auto panes = last_cells(plan, Vox::GLASS, 18);
    int64_t seed = 441;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const auto walls = last_cells(plan, Vox::STONE_BRICK, c.walls);
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e); },
                              {{Vox::STONE_BRICK, c.walls},
                               {Vox::COBBLE, 12},
                               {Vox::SAND, 18},
                               {Vox::LOG, 10},
                               {Vox::IRON_ORE, 3},
                               {Vox::COPPER_ORE, 1},
                               {ItemIds::SHARP_STONE, 1}},
                              seed++);
        BotBuilderTestSeam::props_bad(b).erase("furnace");
        bot->next();
        const PlacedProp* f = nullptr;
        const bool loaded = run(60 * 60 * 10, [&] {
            f = static_cast<const PlacedProp*>(b.prop_node("furnace"));
            return f && !f->smelt_jobs.empty();
        });
        ASSERT_TRUE(loaded) << "state " << bot->state;
        EXPECT_EQ(f->smelt_jobs.front().out, c.first) << Items::name_of(f->smelt_jobs.front().out);
        next_case();
    }
}

// A brick house's bricks left, no furnace yet, the bag holding the
// furnace's cobble, the dirt for the bricks and the fuel; but the furnace's
// cell holds a stray block, or the floor under it, or under the stand it is
// pressed from, is still to lay. The bricks' errand pressed the furnace
// there, failed, and gave it up for good, and no brick came for the rest of
// the house: the block is dug out, the floors laid, the furnace set down
// once, and the house's last bricks finish it. With most bricks and the
// windows still to lay, the windows' sand in the bag, the glass errand that
// comes after a declined brick errand waits for the stand as well.
TEST_F(LastBlocks, a_brick_furnace_place_with_a_block_in_it_or_no_floor_yet_is_made_ready_not_given_up) {
    ground();
    struct Case {
        const char* what;
        bool block_in_cell;  // else a floor cell is left out
        bool under_stand;    // the floor cell left out is the stand's, not the furnace's
        int bricks;          // bricks left to lay; with more than the last few the windows are left too
    };
    const Case cases[] = {{"a block in the furnace's cell", true, false, 8},
                          {"no floor under the furnace yet", false, false, 8},
                          {"no floor under its stand yet", false, true, 8},
                          {"no floor under its stand yet, most bricks and the windows left", false, true, 150}};
    const HousePlan plan = BotPlans::world_plan("raider", site);
    const PlanProp* spot = furnace_of(plan);
    ASSERT_NE(spot, nullptr);
    const GridCell cell = spot->cell, under{cell.face, cell.i, cell.j, cell.y - 1};
    const GridCell stand_floor{spot->stand.face, spot->stand.i, spot->stand.j, spot->stand.y - 1};
    const auto panes = last_cells(plan, Vox::GLASS, 18);
    int64_t seed = 421;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const bool early = c.bricks > 8;
        std::vector<ItemRow> bag = {{Vox::DIRT, 2 * c.bricks}, {Vox::COBBLE, 12}, {Vox::LOG, 10}, {ItemIds::SHARP_STONE, 1}};
        if (early) bag.push_back({Vox::SAND, 18});
        for (const PlanBlock& e : plan.blocks)
            if (e.cell == under || e.cell == stand_floor) bag.push_back({e.block, 1});
        const GridCell floor = c.under_stand ? stand_floor : under;
        const auto bricks = last_cells(plan, Vox::BRICK, c.bricks);
        BotBuilder& b = house(
            [&](const PlanBlock& e) {
                return bricks(e) || (early && panes(e)) || (!c.block_in_cell && e.cell == floor);
            },
            bag, seed++, {}, "raider");
        BotBuilderTestSeam::props_bad(b).erase("furnace");
        if (c.block_in_cell) w().set_block_ijy(cell.face, cell.i, cell.j, cell.y, Vox::DIRT);
        scene.frames(2);
        bot->next();
        if (early) {
            const bool down = run(60 * 60 * 5, [&] { return b.prop_node("furnace") != nullptr; });
            EXPECT_TRUE(down) << "state " << bot->state;
        } else {
            const bool done = run(60 * 60 * 10, [&] { return bot->job == "role"; });
            EXPECT_TRUE(done) << "state " << bot->state;
            EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        }
        EXPECT_FALSE(logged("не смог поставить «Печь»"));
        next_case();
    }
}

// A miner back from its quarry with cobble for its walls and the windows'
// sand, but no wood: the plank floor under the furnace waits for the wood of
// the tree nearby, and the walls leave the furnace's cobble in the bag
// meanwhile; once the floor is laid the furnace goes down from that cobble.
// Without sand the walls take all but the two kept back, and no furnace is
// made while most walls are still to lay.
TEST_F(LastBlocks, the_walls_leave_the_furnace_its_cobble_while_its_floor_waits_for_wood) {
    ground();
    struct Case {
        const char* what;
        bool sand;
    };
    const Case cases[] = {{"sand for the windows", true}, {"no sand", false}};
    const HousePlan plan = BotPlans::world_plan("miner", site);
    const PlanProp* spot = furnace_of(plan);
    ASSERT_NE(spot, nullptr);
    const GridCell under{spot->cell.face, spot->cell.i, spot->cell.j, spot->cell.y - 1};
    const auto panes = last_cells(plan, Vox::GLASS, 4);
    const auto walls = last_cells(plan, Vox::COBBLE, 80);
    int64_t seed = 431;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        std::vector<ItemRow> bag = {{Vox::COBBLE, 40}, {ItemIds::SHARP_STONE, 1}};
        if (c.sand) bag.push_back({Vox::SAND, 18});
        BotBuilder& b = house([&](const PlanBlock& e) { return panes(e) || walls(e) || e.cell == under; }, bag,
                              seed++, {}, "miner");
        BotBuilderTestSeam::props_bad(b).erase("furnace");
        const Inventory& held = scene.player->inv.inventory;
        bot->next();
        // The cobble left while no furnace is made yet.
        int least = 40;
        bool furnace = false;
        run(60 * 60 * 4, [&] {
            furnace = Contents::count(held, Vox::FURNACE) > 0 || b.prop_node("furnace");
            if (!furnace) least = std::min(least, Contents::count(held, Vox::COBBLE));
            return furnace || (!c.sand && least <= 2);
        });
        if (c.sand) {
            EXPECT_GE(least, 8) << "the walls took the furnace's eight cobble";
            EXPECT_TRUE(furnace) << "state " << bot->state;
            EXPECT_TRUE(run(60 * 60, [&] { return b.prop_node("furnace") != nullptr; })) << "state " << bot->state;
        } else {
            EXPECT_LE(least, 2);
            EXPECT_FALSE(furnace);

        }
        next_case();
    }
}

// A log corner of the walls' fourth course still to lay, the wall cells
// beside it and everything above it too, but the bag holds no stone for
// them: the corner rests on the course below alone, whose top is seen from
// no stand, no jump and no stair, only from a scaffold inside. Besides its
// logs the bag holds sand, which is no scaffold block. The bot gets blocks
// that hold (dirt dug near by, logs it has to spare, or else stone from
// the quarry), raises the scaffold and lays the corner; also when the need
// finds it up the stair, four layers over the ground the dirt lies in, and
// when the scaffolds of the seven corners before it still stand.
TEST_F(LastBlocks, a_corner_seen_only_from_a_scaffold_is_laid_when_the_bag_holds_sand_but_no_scaffold_block) {
    struct Case {
        const char* what;
        int ground;
        int half;  // of the flattened square
        int spare_logs;  // beyond the missing log cells
        int dirt;
        bool on_stair;
        int standing = 0;  // scaffold blocks already standing from the corners laid before
    };
    const Case cases[] = {
        {"dirt in the bag", Vox::STONE, 14, 0, 4, false},
        {"dirt round the house", Vox::DIRT, 14, 0, 0, false},
        {"dirt round the house, the bot up the stair", Vox::DIRT, 14, 0, 0, true},
        {"rock round the house, logs to spare", Vox::STONE, 14, 2, 0, false},
        {"rock far round the house, nothing to spare", Vox::STONE, 30, 0, 0, false},
        {"dirt in the bag, nine scaffold blocks standing", Vox::STONE, 14, 0, 4, false, 9},
    };
    const GridCell corner = top_corner();
    const auto left_out = [&](const PlanBlock& e) { return corner_left_out(corner, e); };
    const int logs = corner_logs(corner);
    ASSERT_EQ(BotPlans::style("explorer").corner, Vox::LOG);
    int64_t seed = 811;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        ground(c.ground, c.half);
        std::vector<ItemRow> bag = {{Vox::LOG, logs + c.spare_logs}, {Vox::SAND, 20}, {ItemIds::SHOVEL_IRON, 1},
                                    {ItemIds::SHARP_STONE, 1}};
        if (c.dirt > 0) bag.push_back({Vox::DIRT, c.dirt});
        BotBuilder& b = house(left_out, bag, seed++, {}, "explorer");
        const PlanOffset step = BotPlans::STAIRS[2];
        if (c.on_stair) scene.stand(BlockCell{site.face, site.i + step.a, site.j + step.b, 0}, site.y + step.h);
        // Three pillars of three by the front wall, out of the way.
        for (int k = 0; k < c.standing; ++k) {
            const GridCell s{site.face, site.i + 1 + 4 * (k / 3), site.j - 3, site.y + k % 3};
            w().set_block_ijy(s.face, s.i, s.j, s.y, Vox::DIRT);
            BotBuilderTestSeam::scaffold(b).push_back(s);
        }
        if (c.standing > 0) {
            ASSERT_TRUE(scene.run_until_idle());
        }
        bot->next();
        std::vector<GridCell> raised;
        const bool laid = run(60 * 60 * 6, [&] {
            for (const GridCell& s : BotBuilderTestSeam::scaffold(b))
                if (std::find(raised.begin(), raised.end(), s) == raised.end()) raised.push_back(s);
            return bot->ground().block_at(corner) == Vox::LOG;
        });
        EXPECT_TRUE(laid) << "state " << bot->state;
        EXPECT_FALSE(logged("не смог поставить"));
        EXPECT_GT(int(raised.size()), c.standing);
        for (const GridCell& s : raised) EXPECT_NE(bot->ground().block_at(s), Vox::SAND);
        next_case();
        for (const GridCell& s : raised) w().set_block_ijy(s.face, s.i, s.j, s.y, Vox::AIR);
    }
}

// The same corner laid from a scaffold of dirt dug for it, and then wanted
// again: the block knocked out with its scaffold, or the plan set up anew at
// the same site. The dirt fetch made for the first need is no reason to
// skip the fetch for the second: the bot digs dirt again, raises a new
// scaffold and lays the corner again.
TEST_F(LastBlocks, a_corner_wanted_again_gets_its_scaffold_dirt_fetched_again) {
    struct Case {
        const char* what;
        bool new_plan;
    };
    const Case cases[] = {{"the corner knocked out", false}, {"the plan set up anew", true}};
    const GridCell corner = top_corner();
    const auto left_out = [&](const PlanBlock& e) { return corner_left_out(corner, e); };
    const int logs = corner_logs(corner);
    int64_t seed = 821;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        ground(Vox::DIRT);
        BotBuilder& b = house(left_out, {{Vox::LOG, logs}, {Vox::SAND, 20}, {ItemIds::SHOVEL_IRON, 1}, {ItemIds::SHARP_STONE, 1}},
                              seed++, {}, "explorer");
        std::vector<GridCell> raised;
        const auto lay = [&] {
            bot->next();
            return run(60 * 60 * 6, [&] {
                for (const GridCell& s : BotBuilderTestSeam::scaffold(b))
                    if (std::find(raised.begin(), raised.end(), s) == raised.end()) raised.push_back(s);
                return bot->ground().block_at(corner) == Vox::LOG;
            });
        };
        ASSERT_TRUE(lay()) << "state " << bot->state;
        ASSERT_TRUE(logged("копаю землю"));
        // Wanted again, with no scaffold standing and no dirt in the bag.
        scene.frames(30);
        for (const GridCell& s : raised) w().set_block_ijy(s.face, s.i, s.j, s.y, Vox::AIR);
        w().set_block_ijy(corner.face, corner.i, corner.j, corner.y, Vox::AIR);
        Player& hero = *scene.player;
        hero.inv.take_from_bag(Vox::DIRT, 99);
        hero.inv.give(Vox::LOG, 1);
        hero.inv.refresh_hotbar();
        if (c.new_plan) BotBuilderTestSeam::set_site(b, site);
        scene.frames(2);
        lines.clear();
        raised.clear();
        EXPECT_TRUE(lay()) << "state " << bot->state;
        EXPECT_TRUE(logged("копаю землю"));
        EXPECT_FALSE(logged("не смог поставить"));
        next_case();
        for (const GridCell& s : raised) w().set_block_ijy(s.face, s.i, s.j, s.y, Vox::AIR);
    }
}

// The walls' last two courses still to lay, the bag holding the corners'
// cobble but no brick for the walls between them, and the furnace still to
// set: each corner rests on the course below alone and is seen only from a
// scaffold. A scaffold raised from the corners' own cobble left the bag at
// the cobble it keeps back: the bot went off to the quarry from the top of
// it, found it of no use when back, raised another and gave the corner up.
// Every corner is laid.
TEST_F(LastBlocks, the_corners_scaffolds_leave_the_corners_their_own_cobble) {
    ground();
    const int from = site.y + 4;
    const auto left_out = [&](const PlanBlock& e) { return e.cell.y >= from; };
    BotBuilder& b = house(left_out,
                          {{Vox::COBBLE, 20}, {Vox::PLANKS, 4}, {Vox::SAND, 5}, {ItemIds::SHOVEL_IRON, 1},
                           {ItemIds::SHARP_STONE, 1}},
                          812, {}, "raider");
    BotBuilderTestSeam::props_bad(b).erase("furnace");
    std::vector<GridCell> corners;
    for (const PlanBlock& e : b.home().blocks)
        if (left_out(e) && e.block == Vox::COBBLE) corners.push_back(e.cell);
    ASSERT_EQ(corners.size(), 8u);
    const auto laid = [&] {
        return std::all_of(corners.begin(), corners.end(), [&](const GridCell& c) { return bot->ground().solid_at(c); });
    };
    bot->next();
    run(60 * 60 * 6, [&] { return laid() || logged("не смог поставить"); });
    for (const GridCell& c : corners)
        EXPECT_EQ(bot->ground().block_at(c), Vox::COBBLE) << c.i - site.i << "," << c.j - site.j << "," << c.y - site.y;
    EXPECT_FALSE(logged("не смог поставить"));
    EXPECT_TRUE(b.prop_node("furnace") != nullptr);
}

// A crown hanging into the house's last cells (a tree beside it, a sapling
// grown there): leaves are no wall. The bot digs them out by hand and lays
// the plan's block in their place, and only then is the house finished.
TEST_F(LastBlocks, leaves_in_the_last_cells_are_dug_out_and_the_plan_block_laid) {
    ground();
    struct Case {
        const char* what;
        const char* role;
        int block;  // the plan's last cells of it hold leaves
        std::vector<ItemRow> bag;
    };
    const Case cases[] = {
        {"stone brick walls", "warrior", Vox::STONE_BRICK, {{Vox::STONE_BRICK, 8}, {ItemIds::SHARP_STONE, 1}}},
        {"log walls, birch leaves", "farmer", Vox::LOG, {{Vox::LOG, 8}, {ItemIds::SHARP_STONE, 1}}},
    };
    int64_t seed = 611;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const auto leafy = last_cells(BotPlans::world_plan(c.role, site), c.block, 4);
        BotBuilder& b = house(leafy, c.bag, seed++, {}, c.role);
        std::vector<GridCell> cells;
        for (const PlanBlock& e : b.home().blocks)
            if (leafy(e)) cells.push_back(e.cell);
        ASSERT_EQ(cells.size(), 4u);
        const int leaves = c.block == Vox::LOG ? Vox::BIRCH_LEAVES : Vox::LEAVES;
        for (const GridCell& g : cells) w().set_block_ijy(g.face, g.i, g.j, g.y, leaves);
        scene.frames(2);
        EXPECT_EQ(b.missing().size(), cells.size()) << "leaves counted as laid";
        bot->next();
        const bool done = run(60 * 60 * 6, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        for (const GridCell& g : cells) {
            const int id = bot->ground().block_at(g);
            EXPECT_TRUE(id == c.block || (Vox::is_log(c.block) && Vox::is_log(id)))
                << Vox::name(id) << " at " << g.i - site.i << " " << g.j - site.j << " " << g.y - site.y;
        }
        next_case();
    }
}

// A wall cell of the cut given up (no stand reached it then): a minute later
// while the walls go up, or once the rest of the house is laid, it is tried
// again, dug, and the wall laid there. Given up for good, leaves left the
// house unfinished for ever, and a log stood in its wall.
TEST_F(LastBlocks, a_given_up_cut_cell_is_tried_again_before_the_house_counts_finished) {
    ground();
    struct Case {
        const char* what;
        int block;  // in the given-up wall cell
        int walls;  // the plan's last wall cells still to lay
    };
    const Case cases[] = {
        {"leaves, the last walls to lay", Vox::LEAVES, 100},
        {"a log, the last walls to lay", Vox::LOG, 100},
        {"leaves, nothing else to lay", Vox::LEAVES, 0},
    };
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    GridCell cell = LastBlocks::site;
    for (const PlanBlock& e : plan.blocks)
        if (e.block == Vox::STONE_BRICK && e.cell.y == site.y + 2) {
            cell = e.cell;
            break;
        }
    ASSERT_EQ(cell.y, site.y + 2);
    int64_t seed = 631;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const auto walls = last_cells(plan, Vox::STONE_BRICK, c.walls);
        BotBuilder& b = house(walls, {{Vox::STONE_BRICK, c.walls + 4}, {ItemIds::SHARP_STONE, 1}}, seed++);
        ASSERT_FALSE(walls({cell, Vox::STONE_BRICK, 1}));
        w().set_block_ijy(cell.face, cell.i, cell.j, cell.y, c.block);
        BotBuilderTestSeam::earth(b).dig = {cell};
        BotBuilderTestSeam::set_site(b, site);
        BotBuilderTestSeam::dig_bad(b).insert(cell);
        scene.frames(2);
        bot->next();
        const bool done = run(60 * 60 * 12, [&] { return bot->job == "role" && logged("дом готов!"); });
        EXPECT_TRUE(done) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_EQ(bot->ground().block_at(cell), Vox::STONE_BRICK) << Vox::name(bot->ground().block_at(cell));
        next_case();
    }
}

// A flat-roofed stone house with its walls' brick still to lay above the
// corners, the bag holding cobble for the corners and ceiling but no brick:
// the ceiling rests on walls not yet standing, so the top corners that wait
// for it are all the bag could lay. Counted as work to do, they held the
// bot in the build with nothing it may lay, frame after frame; it goes for
// what the walls want instead, and lays them.
TEST_F(LastBlocks, top_corners_that_wait_for_the_ceiling_keep_no_one_in_the_build) {
    ground();
    const HousePlan plan = BotPlans::world_plan("miner", site);
    const auto left_out = [&](const PlanBlock& e) {
        return e.cell.y >= site.y + BotPlans::BIG_H_CEILING || (e.cell.y > site.y && e.block == Vox::STONE_BRICK);
    };
    std::vector<GridCell> walls;
    for (const PlanBlock& e : plan.blocks)
        if (left_out(e) && e.block == Vox::STONE_BRICK) walls.push_back(e.cell);
    ASSERT_FALSE(walls.empty());
    BotBuilder& b = house(left_out,
                          {{Vox::COBBLE, 8}, {Vox::DIRT, 75}, {ItemIds::SHOVEL_IRON, 1}, {ItemIds::SHARP_STONE, 1}},
                          813, {}, "miner");
    bot->next();
    double built_for = 0.0;
    const bool laid = run(60 * 60 * 4, [&] {
        built_for = bot->state == "build" ? built_for + 1.0 / 60.0 : 0.0;
        return built_for > 30.0 ||
               std::any_of(walls.begin(), walls.end(), [&](const GridCell& c) { return bot->ground().solid_at(c); });
    });
    EXPECT_TRUE(laid);
    EXPECT_LE(built_for, 30.0) << "in the build " << built_for << " s, missing " << b.missing().size();
}

// Raised on a pillar out of a pit, the bot stands on a top no step leads
// off until the hop down: every stand for the house's upper cells was ruled
// out from up there, each cell given up in turn, and the house counted
// finished without them. From the top the walk to a stand hops down first,
// and the cells are laid from the ground.
TEST_F(LastBlocks, upper_cells_are_laid_after_the_hop_off_a_pillar_not_given_up_from_its_top) {
    ground();
    const HousePlan plan = BotPlans::world_plan("warrior", site);
    const int layer = site.y + 4;
    const auto left_out = [&](const PlanBlock& e) { return e.cell.y >= layer; };
    std::map<int, int> want;
    std::vector<GridCell> upper;
    for (const PlanBlock& e : plan.blocks)
        if (e.cell.y == layer && e.block != Vox::AIR) {
            ++want[e.block];
            upper.push_back(e.cell);
        }
    ASSERT_FALSE(upper.empty());
    std::vector<ItemRow> bag{{ItemIds::SHOVEL_IRON, 1}, {ItemIds::PICK_IRON, 1}};
    for (const auto& [block, n] : want) bag.push_back({ItemId(block), n + 8});
    // A one-column pillar four layers tall, six columns off the house's wall.
    const int pillar = 4;
    for (int y = top + 1; y <= top + pillar; ++y) block(0, -1, y, Vox::DIRT);
    ASSERT_TRUE(scene.run_until_idle());
    BotBuilder& b = house(left_out, bag, 821);
    scene.player->set_position_d(HeroScene::standing_on(BlockCell{base.face, base.i, base.j - 1, 0}, top + pillar));
    scene.player->velocity = glm::dvec3(0.0);
    scene.frames(10);
    const GridCell pillar_top{base.face, base.i, base.j - 1, top + pillar + 1};
    ASSERT_EQ(bot->ground().stand_now(), pillar_top);
    lines.clear();
    bot->next();
    bool given_up_on_top = false;
    const auto laid = [&] {
        return std::all_of(upper.begin(), upper.end(), [&](const GridCell& c) { return bot->ground().solid_at(c); });
    };
    const bool done = run(60 * 60 * 3, [&] {
        if (bot->ground().stand_now() == pillar_top && logged("неоткуда дотянуться")) given_up_on_top = true;
        return given_up_on_top || laid();
    });
    EXPECT_FALSE(given_up_on_top) << "cells given up from the pillar's top";
    EXPECT_TRUE(done && laid()) << "state " << bot->state << ", " << b.missing().size() << " missing";
    EXPECT_TRUE(logged("спрыгиваю вниз"));
}

// The last bricks of the ceiling and cobble to cut them from, and the only
// work table near home sealed in rock: no walk comes within its reach.
// The walks were given up one pair after another, the bot resting between
// them for the whole hour; a player with the planks and cobble sets his
// own table down where he stands, and so does the bot.
TEST_F(LastBlocks, a_table_no_walk_reaches_gives_way_to_one_set_down_beside_the_bot_for_the_last_bricks) {
    ground();
    BotBuilder& b = house(last_cells(BotPlans::world_plan("explorer", site), Vox::STONE_BRICK, 8),
                          {{Vox::COBBLE, 40}, {Vox::LOG, 4}}, 81, {}, "explorer");
    // A bot this far on has made its planks, sticks and a table before.
    for (ItemId made : {ItemId(Vox::PLANKS), ItemIds::STICK, ItemId(Vox::TABLE)})
        scene.player->inv.craft_state().mark_crafted(made);
    // The yard's table given up; the bot's table is in the rock west of the yard.
    BotBuilderTestSeam::props_bad(b).insert("table");
    for (engine::Node* n : w().children())
        if (auto* t = dynamic_cast<PlacedProp*>(n); t && t->item == Vox::TABLE) t->queue_free();
    scene.frames(2);
    const GridCell t{site.face, site.i - 8, site.j + 4, site.y};
    for (int di = -4; di <= 4; ++di)
        for (int dj = -4; dj <= 4; ++dj)
            for (int h = -1; h <= 4; ++h)
                if (di || dj || h) w().set_block_ijy(t.face, t.i + di, t.j + dj, t.y + h, Vox::STONE);
    auto* table = w().make_child<PlacedProp>();
    table->position = Geom::block_center(t.face, t.i, t.j, t.y);
    table->setup(Vox::TABLE);
    table->set_cell(t);
    table->align_to_surface();
    scene.stand(BlockCell{site.face, site.i + 2, site.j + 2, 0}, site.y);
    ASSERT_EQ(bot->crafter().station_node("table"), table);
    bot->next();
    const bool done = run(60 * 60 * 4, [&] { return bot->job == "role"; });
    EXPECT_TRUE(done) << "state " << bot->state << ", missing " << b.missing().size();
    EXPECT_TRUE(logged("дом готов!"));
    EXPECT_TRUE(logged("до верстака не дойти - ставлю свой прямо здесь, сделаю «Каменная кладка»"));
    // The table set down is the one later crafts go to, and none of the plan's cells holds it.
    engine::Node* own = bot->crafter().station_node("table");
    ASSERT_NE(own, table);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(b.home_has(Geom::block_at(static_cast<PlacedProp*>(own)->position)));
}

// A walk to the house's table that ends far out (the walks home fail from
// there too) must not set a table down there: the crafts look for stations
// about the house only, so they walked on to the table out of reach, and
// each pair of walks given up cost another table's planks. Near the house
// the table goes down as before.
TEST_F(LastBlocks, a_table_for_a_craft_is_set_down_only_within_reach_of_the_houses_stations) {
    ground(Vox::STONE, 34);
    BotBuilder& b = house([](const PlanBlock&) { return false; }, {{Vox::COBBLE, 40}, {Vox::PLANKS, 12}}, 82);
    for (ItemId made : {ItemId(Vox::PLANKS), ItemIds::STICK, ItemId(Vox::TABLE)})
        scene.player->inv.craft_state().mark_crafted(made);
    struct Row {
        int di;  // columns west of the site
        bool set_down;
    };
    // The far row first: a table set down near the house is a job started.
    for (const Row& r : {Row{24, false}, Row{3, true}}) {
        scene.stand(BlockCell{site.face, site.i - r.di, site.j + 2, 0}, site.y - 1);
        scene.frames(10);
        const GridCell st = bot->ground().stand_now();
        ASSERT_NE(st, BotPath::NO_CELL) << r.di;
        const double out = glm::distance(BotGround::cell_centre(st), b.home_center());
        ASSERT_EQ(out > BotCrafter::STATION_RANGE, !r.set_down) << out << " m out";
        EXPECT_EQ(b.table_here(Vox::STONE_BRICK), r.set_down) << out << " m out";
    }
}

// A brick house's gable end four cells short: given up earlier as out of
// reach, they were dropped from the plan and stand empty, one of them the
// eave under a roof cell still to lay. The rest of that end's roof and the
// ridge are left, the bag holds their wood: the bot lays them all and
// finishes the house. A dropped eave once held the roof cell above it (and,
// through it, the ridge) waiting for ever, and the house was left for later
// "for want of planks" with twelve planks and eleven logs in the bag.
TEST_F(LastBlocks, a_dropped_eave_holds_back_no_roof_cell_nor_the_ridge) {
    ground();
    struct Case {
        const char* what;
        std::vector<int> dropped;  // rows b of the gable end's cells at h 6 given up
    };
    const Case cases[] = {
        {"the front eave and three wall cells dropped", {1, 2, 4, 5}},
        {"the back eave and three wall cells dropped", {4, 5, 7, 8}},
    };
    constexpr int END = BotPlans::BIG_W - 1;
    int64_t seed = 71;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const GridCell s = site;
        const auto dropped = [&](const GridCell& g) {
            return g.i - s.i == END && g.y - s.y == 6 &&
                   std::find(c.dropped.begin(), c.dropped.end(), g.j - s.j) != c.dropped.end();
        };
        // The gable end above the ceiling, and the ridge.
        const auto left_out = [&](const PlanBlock& e) {
            const int a = e.cell.i - s.i, b = e.cell.j - s.j, h = e.cell.y - s.y;
            return (a == END && h > BotPlans::BIG_H_CEILING) || (b == BotPlans::BIG_D / 2 && h == BotPlans::GABLE[b]);
        };
        BotBuilder& b = house(left_out, {{Vox::LOG, 11}, {Vox::PLANKS, 12}, {Vox::BRICK, 4}, {ItemIds::SHARP_STONE, 1}},
                              seed++, {}, "builder");
        std::erase_if(BotBuilderTestSeam::cells(b), dropped);
        const std::vector<GridCell> left = b.missing();
        ASSERT_EQ(left.size(), 21u);
        bot->next();
        const bool done = run(60 * 60 * 10, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
        EXPECT_EQ(unbuilt(left), 0);
        next_case();
    }
}

// A floor cell given up from every stand, its planks in the bag, the rest of
// the house done: the house is left for later, and the report names what
// stops it rather than a shortfall of the planks the bag holds.
TEST_F(LastBlocks, a_cell_left_with_its_block_in_the_bag_is_no_shortfall_in_the_report) {
    ground();
    BotBuilder& b = house(last_cells(BotPlans::world_plan("warrior", site), Vox::PLANKS, 1),
                          {{Vox::PLANKS, 12}, {Vox::LOG, 6}, {ItemIds::SHARP_STONE, 1}}, 81);
    const std::vector<GridCell> left = b.missing();
    ASSERT_EQ(left.size(), 1u);
    BotBuilderTestSeam::skip(b)[left.front()] = BotBuilder::FAILS_SKIP;
    bot->next();
    EXPECT_TRUE(run(60 * 60 * 2, [&] { return logged("дом не достроен"); })) << "state " << bot->state;
    EXPECT_TRUE(logged("дом не достроен (")) << "state " << bot->state;
    EXPECT_TRUE(logged("не ставятся: Доски"));
    EXPECT_FALSE(logged("не хватает"));
}

// A brick house short of its last sixty bricks, two panes and its
// porch; the bag holds four logs and four planks and none of the bricks or
// sand. The porch comes after the walls, so its wood waits in the bag while
// the bricks smelt, and the house is left for later: the report names the
// bricks and the glass only. It once listed every kind still missing, and
// "Бревно, Доски" beside them sent the reader looking for a shortfall of
// the wood the bag held.
TEST_F(LastBlocks, the_porch_waiting_behind_the_walls_is_no_shortfall_of_wood_in_the_report) {
    ground();
    const HousePlan plan = BotPlans::world_plan("raider", site);
    const auto bricks = last_cells(plan, Vox::BRICK, 60);
    const auto panes = last_cells(plan, Vox::GLASS, 2);
    const std::vector<GridCell> porch = cells_of(plan, [](const PlanBlock& e) { return e.phase > 1; });
    ASSERT_EQ(porch.size(), 12u);
    BotBuilder& b = house([&](const PlanBlock& e) { return bricks(e) || panes(e) || e.phase > 1; },
                          {{Vox::LOG, 4}, {Vox::PLANKS, 4}, {Vox::COBBLE, 3}, {ItemIds::SHARP_STONE, 1}}, 301, {},
                          "raider");
    furnace(b);
    bot->next();
    ASSERT_TRUE(run(60 * 60 * 10, [&] { return logged("дом не достроен ("); })) << "state " << bot->state;
    std::string report;
    for (const std::string& l : lines)
        if (l.find("дом не достроен (") != std::string::npos) report = l;
    EXPECT_EQ(unbuilt(porch), 12) << "the porch went in before the walls";
    EXPECT_GT(bot->crafter().count(Vox::LOG) + bot->crafter().count(Vox::PLANKS), 0) << report;
    EXPECT_NE(report.find("не хватает: "), std::string::npos) << report;
    EXPECT_NE(report.find("Кирпич"), std::string::npos) << report;
    EXPECT_EQ(report.find("Бревно"), std::string::npos) << report;
    EXPECT_EQ(report.find("Доски"), std::string::npos) << report;
}

// A brick house standing but for the far gable end over the ceiling and the
// roof's cells next to it (the ridge too, in one case), the land beyond that
// gable dug out some layers deep or left flat. The bot lays every cell: the
// roof cell beside a gable end waits for the end's own cell, which is laid
// from the attic while the cell beside it is still open. Laid first, that
// cell shut the end's eave in, seen then only from outside where no stand
// reaches up to it, and the eave was given up and the house counted finished
// with a hole in its roof.
TEST_F(LastBlocks, the_roof_cells_at_a_gable_end_are_laid_before_the_cells_beside_them) {
    ground();
    constexpr int END = BotPlans::BIG_W - 1;
    struct Case {
        const char* what;
        int ditch;  // layers of land dug out beyond the far gable
        std::function<bool(const PlanOffset&)> left_out;
    };
    const auto roof = [](const PlanOffset& o) {
        return o.b >= 0 && o.b < BotPlans::BIG_D && o.h > BotPlans::BIG_H_CEILING && o.h == BotPlans::GABLE[o.b];
    };
    const Case cases[] = {
        {"the gable end, its roof's last two columns and the ridge, a ditch four deep", 4,
         [&](const PlanOffset& o) {
             return (o.a == END && o.h > BotPlans::BIG_H_CEILING) || (roof(o) && o.a >= END - 1) ||
                    (o.b == BotPlans::BIG_D / 2 && roof(o));
         }},
        {"the last two columns over the ceiling, a ditch six deep", 6,
         [](const PlanOffset& o) { return o.a >= END - 1 && o.h > BotPlans::BIG_H_CEILING; }},
        {"the last two columns over the ceiling, flat land", 0,
         [](const PlanOffset& o) { return o.a >= END - 1 && o.h > BotPlans::BIG_H_CEILING; }},
    };
    int64_t seed = 61;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const GridCell s = site;
        const auto ditch = [&](int block) {
            for (int i = s.i + END + 1; i <= s.i + END + 4; ++i)
                for (int j = s.j - 3; j <= s.j + BotPlans::BIG_D + 2; ++j)
                    for (int y = s.y - c.ditch; y < s.y; ++y) w().set_block_ijy(s.face, i, j, y, block);
        };
        ditch(Vox::AIR);
        const auto off = [s](const GridCell& g) { return PlanOffset{g.i - s.i, g.j - s.j, g.y - s.y}; };
        BotBuilder& b = house([&](const PlanBlock& e) { return c.left_out(off(e.cell)); },
                              {{Vox::LOG, 10}, {Vox::PLANKS, 12}, {Vox::BRICK, 12}, {ItemIds::SHARP_STONE, 1}},
                              seed++, {}, "builder");
        const std::vector<GridCell> left = b.missing();
        ASSERT_GT(left.size(), 20u);
        bot->next();
        const bool done = run(60 * 60 * 10, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("не смог поставить"));
        for (const GridCell& g : left)
            EXPECT_TRUE(bot->ground().solid_at(g)) << off(g).a << "," << off(g).b << "," << off(g).h;
        next_case();
        ditch(Vox::STONE);
    }
}

// A brick or log house standing but for the roof rows' cells at a gable end
// (or the ridge's two ends alone), the roof cells beside them laid first (the
// order a restart or a night leaves), the land beyond those ends fallen
// away. Each end cell is shut in from the attic and seen only from outside,
// where no stand reaches up to it. They were given up and the house counted
// finished with holes at its ends; the bot lays every one. At the end over
// the hatch the crawl space beside it leads nowhere: only the top stair sees
// that end, once the roof across its sight comes out.
TEST_F(LastBlocks, gable_end_roof_cells_shut_in_by_the_roof_beside_them_are_still_laid) {
    ground();
    constexpr int END = BotPlans::BIG_W - 1;
    struct Case {
        const char* what;
        std::vector<int> ends;  // the gable ends (a) whose roof cells are left out
        std::vector<int> rows;  // the roof rows (b) left out at those ends, all when empty
        int ditch;              // layers of land dug out beyond those ends
        bool slope;             // the ditch falls a layer a column outward instead of at once
        const char* role;
    };
    const Case cases[] = {
        {"the far end over a ditch six deep", {END}, {}, 6, false, "builder"},
        {"the far end over land falling away", {END}, {}, 6, true, "builder"},
        {"the ridge's two ends over ditches five deep", {0, END}, {BotPlans::BIG_D / 2}, 5, false, "builder"},
        {"a log house's far end over a ditch six deep", {END}, {}, 6, false, "friend"},
        {"the near end over a ditch six deep", {0}, {}, 6, false, "builder"},
        {"a log house's near end over land falling away", {0}, {}, 6, true, "friend"},
    };
    const auto end_roof = [](const PlanOffset& o, int end, const std::vector<int>& rows) {
        return o.a == end && o.b >= 0 && o.b < BotPlans::BIG_D && o.h == BotPlans::GABLE[o.b] &&
               (rows.empty() || std::find(rows.begin(), rows.end(), o.b) != rows.end());
    };
    int64_t seed = 91;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        const GridCell s = site;
        const auto ditch = [&](int block) {
            for (int end : c.ends)
                for (int k = 1; k <= 4; ++k) {
                    const int i = end == 0 ? s.i - k : s.i + END + k;
                    const int depth = c.slope ? std::min(c.ditch, 2 * k) : c.ditch;
                    for (int j = s.j - 3; j <= s.j + BotPlans::BIG_D + 2; ++j)
                        for (int y = s.y - depth; y < s.y; ++y) w().set_block_ijy(s.face, i, j, y, block);
                }
        };
        ditch(Vox::AIR);
        const auto off = [s](const GridCell& g) { return PlanOffset{g.i - s.i, g.j - s.j, g.y - s.y}; };
        const auto left_out = [&](const PlanBlock& e) {
            for (int end : c.ends)
                if (end_roof(off(e.cell), end, c.rows)) return true;
            return false;
        };
        BotBuilder& b = house(left_out, {{Vox::LOG, 10}, {Vox::PLANKS, 30}, {Vox::BRICK, 12}, {ItemIds::SHARP_STONE, 1}},
                              seed++, {}, c.role);
        const std::vector<GridCell> left = b.missing();
        ASSERT_EQ(left.size(), (c.rows.empty() ? size_t(BotPlans::BIG_D) : c.rows.size()) * c.ends.size());
        bot->next();
        const bool done = run(60 * 60 * 10, [&] { return bot->job == "role"; });
        EXPECT_TRUE(done) << "state " << bot->state;
        EXPECT_TRUE(logged("дом готов!")) << "state " << bot->state << ", missing " << b.missing().size();
        EXPECT_FALSE(logged("вернусь к нему позже"));
        for (const GridCell& g : left)
            EXPECT_TRUE(bot->ground().solid_at(g)) << off(g).a << "," << off(g).b << "," << off(g).h;
        next_case();
        ditch(Vox::STONE);
    }
}
