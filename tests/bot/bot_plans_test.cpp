// The house plans: per role, the block count, the phases, the materials and
// the ground columns; no cell twice; the door, windows, roof order and props.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bot/bot_plans.h"
#include "planet/vox.h"

namespace {

struct RoleRow {
    const char* role;
    size_t blocks;
    int p1, p2, p3;
    std::map<int, int> materials;
    size_t ground;
    size_t till;
    int a_lo, a_hi;
};

const RoleRow ROWS[] = {
    {"builder", 511, 388, 114, 9,
     {{Vox::PLANKS, 237}, {Vox::BRICK, 188}, {Vox::COBBLE, 42}, {Vox::LOG, 26}, {Vox::GLASS, 18}}, 129, 8, -5, 10},
    {"warrior", 400, 388, 12, 0,
     {{Vox::STONE_BRICK, 255}, {Vox::PLANKS, 79}, {Vox::COBBLE, 42}, {Vox::GLASS, 18}, {Vox::LOG, 6}}, 129, 8, -5, 10},
    {"miner", 400, 388, 12, 0,
     {{Vox::STONE_BRICK, 176}, {Vox::COBBLE, 121}, {Vox::PLANKS, 79}, {Vox::GLASS, 18}, {Vox::LOG, 6}}, 129, 8, -5, 10},
    {"farmer", 511, 388, 114, 9, {{Vox::PLANKS, 237}, {Vox::LOG, 214}, {Vox::COBBLE, 42}, {Vox::GLASS, 18}}, 133, 12,
     -2, 14},
    {"friend", 511, 388, 114, 9,
     {{Vox::PLANKS, 237}, {Vox::LOG, 194}, {Vox::COBBLE, 42}, {Vox::STONE_BRICK, 20}, {Vox::GLASS, 18}}, 129, 8, -5,
     10},
    {"explorer", 436, 424, 12, 0,
     {{Vox::STONE_BRICK, 235}, {Vox::PLANKS, 79}, {Vox::COBBLE, 78}, {Vox::LOG, 26}, {Vox::GLASS, 18}}, 165, 8, -5,
     19},
    {"raider", 400, 388, 12, 0,
     {{Vox::BRICK, 235}, {Vox::PLANKS, 79}, {Vox::COBBLE, 62}, {Vox::GLASS, 18}, {Vox::LOG, 6}}, 129, 8, -5, 10},
    {"shelter", 17, 17, 0, 0, {{Vox::PLANKS, 9}, {Vox::LOG, 8}}, 9, 0, 0, 2},
};

const BlueprintBlock* at(const HouseBlueprint& bp, int a, int b, int h) {
    for (const BlueprintBlock& e : bp.blocks)
        if (e.at == PlanOffset{a, b, h}) return &e;
    return nullptr;
}

}  // namespace

TEST(BotPlans, every_role_has_the_counts_phases_materials_and_ground_of_its_table_row_and_no_cell_twice) {
    for (const RoleRow& row : ROWS) {
        SCOPED_TRACE(row.role);
        const HouseBlueprint bp = BotPlans::blueprint(row.role);
        EXPECT_EQ(bp.blocks.size(), row.blocks);
        std::map<int, int> phases, materials;
        std::set<std::tuple<int, int, int>> seen;
        for (const BlueprintBlock& e : bp.blocks) {
            ++phases[e.phase];
            ++materials[e.block];
            EXPECT_TRUE(seen.insert({e.at.a, e.at.b, e.at.h}).second)
                << "twice: " << e.at.a << "," << e.at.b << "," << e.at.h;
        }
        EXPECT_EQ(phases[1], row.p1);
        EXPECT_EQ(phases[2], row.p2);
        EXPECT_EQ(phases[3], row.p3);
        EXPECT_EQ(materials, row.materials);
        const auto ground = BotPlans::ground_cells(row.role);
        EXPECT_EQ(ground.size(), row.ground);
        EXPECT_EQ(std::set(ground.begin(), ground.end()).size(), ground.size());
        int lo = 99, hi = -99, blo = 99, bhi = -99;
        for (const auto& [a, b] : ground) {
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            blo = std::min(blo, b);
            bhi = std::max(bhi, b);
        }
        EXPECT_EQ(lo, row.a_lo);
        EXPECT_EQ(hi, row.a_hi);
        if (bp.big) {
            EXPECT_EQ(blo, -4);
            EXPECT_EQ(bhi, 10);
        }
        EXPECT_EQ(bp.till.size(), row.till);
        // The placed plan keeps the order and the phases, and moves every cell by the site.
        const GridCell site{2, 1000, 2000, 70};
        const HousePlan plan = BotPlans::world_plan(row.role, site);
        ASSERT_EQ(plan.blocks.size(), bp.blocks.size());
        for (size_t k = 0; k < bp.blocks.size(); ++k) {
            const PlanOffset& o = bp.blocks[k].at;
            EXPECT_EQ(plan.blocks[k].cell, (GridCell{2, 1000 + o.a, 2000 + o.b, 70 + o.h}));
            EXPECT_EQ(plan.blocks[k].phase, bp.blocks[k].phase);
        }
    }
}

TEST(BotPlans, door_windows_corners_roof_order_and_porch_follow_the_drawing) {
    const HouseBlueprint bp = BotPlans::blueprint("builder");
    // The door opening is two cells high; a window column is glass at 2..4 only.
    EXPECT_EQ(at(bp, 3, 0, 1), nullptr);
    EXPECT_EQ(at(bp, 3, 0, 2), nullptr);
    for (int h = 3; h <= 5; ++h) EXPECT_EQ(at(bp, 3, 0, h)->block, Vox::BRICK);
    const int win[][2] = {{1, 0}, {2, 0}, {8, 0}, {9, 0}, {4, 8}, {5, 8}};
    for (const auto& c : win) {
        EXPECT_EQ(at(bp, c[0], c[1], 1)->block, Vox::BRICK);
        EXPECT_EQ(at(bp, c[0], c[1], 5)->block, Vox::BRICK);
        for (int h = 2; h <= 4; ++h) EXPECT_EQ(at(bp, c[0], c[1], h)->block, Vox::GLASS);
    }
    // The foundation is cobble for every style; a corner takes the style's block above it.
    EXPECT_EQ(at(bp, 0, 0, 0)->block, Vox::COBBLE);
    EXPECT_EQ(at(bp, 10, 8, 3)->block, Vox::LOG);
    // The first entries run the ring from (0, 0) along b = 0, then the floor spiral.
    EXPECT_EQ(bp.blocks[0].at, (PlanOffset{0, 0, 0}));
    EXPECT_EQ(bp.blocks[10].at, (PlanOffset{10, 0, 0}));
    EXPECT_EQ(bp.blocks[11].at, (PlanOffset{10, 1, 0}));
    EXPECT_EQ(bp.blocks[35].at, (PlanOffset{0, 1, 0}));
    EXPECT_EQ(bp.blocks[36].at, (PlanOffset{1, 1, 0}));
    // Only the ridge's inner nine are phase 3, and they come last of the roof.
    std::vector<PlanOffset> ridge;
    for (const BlueprintBlock& e : bp.blocks)
        if (e.phase == 3) ridge.push_back(e.at);
    ASSERT_EQ(ridge.size(), 9u);
    for (size_t k = 0; k < 9; ++k) EXPECT_EQ(ridge[k], (PlanOffset{int(k) + 1, 4, 8}));
    EXPECT_EQ(at(bp, 0, 4, 8)->phase, 2);
    EXPECT_EQ(at(bp, 10, 4, 8)->phase, 2);
    // The porch roof is the last block; the explorer's pad follows its porch.
    EXPECT_EQ(bp.blocks.back().at, (PlanOffset{4, -2, 4}));
    const HouseBlueprint ex = BotPlans::blueprint("explorer");
    EXPECT_EQ(ex.blocks[399].at, (PlanOffset{4, -2, 4}));
    EXPECT_EQ(ex.blocks[400].at, (PlanOffset{14, -1, 0}));
    EXPECT_EQ(ex.blocks[400].phase, 1);
    // Flat roofs: no phase 3, the 12 porch blocks are the only phase 2.
    const HouseBlueprint war = BotPlans::blueprint("warrior");
    EXPECT_EQ(war.height, 6);
    EXPECT_EQ(at(war, 5, 5, 5)->block, Vox::STONE_BRICK);
    EXPECT_EQ(at(war, 2, 4, 5), nullptr) << "the hatch over the stairs";
    // A role outside the table is built in the builder's style.
    const HouseBlueprint odd = BotPlans::blueprint("gardener");
    EXPECT_EQ(odd.height, 9);
    EXPECT_TRUE(BotPlans::is_gable("gardener"));
    EXPECT_EQ(at(odd, 1, 0, 1)->block, Vox::BRICK);
}

TEST(BotPlans, props_start_with_the_yard_table_and_follow_each_roles_additions) {
    const GridCell site{0, 500, 600, 64};
    struct Case {
        const char* role;
        size_t props;
        bool safe;
        const char* last;
    };
    const Case cases[] = {{"builder", 21, true, "safe"},    {"farmer", 20, false, "turbine3"},
                          {"friend", 21, false, "public"}, {"explorer", 20, false, "turbine3"},
                          {"raider", 21, true, "safe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        const HousePlan plan = BotPlans::world_plan(c.role, site);
        ASSERT_EQ(plan.props.size(), c.props);
        EXPECT_EQ(plan.props[0].tag, "table");
        EXPECT_EQ(plan.props[0].item, Vox::TABLE);
        EXPECT_FALSE(plan.props[0].late);
        EXPECT_EQ(plan.props[0].cell, BotPlans::cell(site, -2, 1, 0));
        EXPECT_EQ(plan.props[0].stand, BotPlans::cell(site, -1, 1, 0));
        EXPECT_EQ(plan.props.back().tag, c.last);
        bool safe = false;
        for (const PlanProp& p : plan.props) safe = safe || p.tag == "safe";
        EXPECT_EQ(safe, c.safe);
        EXPECT_EQ(plan.door_out, BotPlans::cell(site, 3, -1, 1));
    }
    const HousePlan b = BotPlans::world_plan("builder", site);
    // The lamp hangs on the back wall; a turbine has no stand.
    EXPECT_EQ(b.props[13].tag, "lamp1");
    ASSERT_TRUE(b.props[13].mount);
    EXPECT_EQ(*b.props[13].mount, BotPlans::cell(site, 2, 8, 3));
    EXPECT_EQ(b.props[16].stand, BotPlans::NO_CELL);
    EXPECT_TRUE(b.props[16].late);
    const HousePlan ex = BotPlans::world_plan("explorer", site);
    ASSERT_TRUE(ex.pad);
    EXPECT_EQ(*ex.pad, BotPlans::cell(site, 16, 1, 1));
    const HousePlan sh = BotPlans::world_plan("shelter", site);
    EXPECT_TRUE(sh.props.empty());
    EXPECT_EQ(sh.door_out, BotPlans::NO_CELL);
    EXPECT_FALSE(sh.big);
    EXPECT_TRUE(BotPlans::strict_cells("shelter").empty());
    EXPECT_EQ(BotPlans::strict_cells("miner").size(), 5u);
    EXPECT_EQ(BotPlans::title("shelter"), "навес");
}

// The roof rows are laid from the eaves in: a roof cell's outside
// neighbours are the roof cells of the row next nearer the eaves in its
// column, both sides for the ridge, and none for an eave, a gable wall or
// a cell off the roof.
TEST(BotPlans, a_roof_cell_looks_out_to_the_roof_row_nearer_the_eaves_in_its_column) {
    struct Case {
        PlanOffset at;
        std::vector<PlanOffset> out;
    };
    const Case cases[] = {
        {{0, 0, 6}, {}},                          // an eave's corner at the gable
        {{10, 8, 6}, {}},                         // the other eave's
        {{0, 1, 6}, {{0, 0, 6}}},                 // the row inside the eave
        {{9, 7, 6}, {{9, 8, 6}}},
        {{5, 2, 7}, {{5, 1, 6}}},                 // a step up
        {{5, 3, 7}, {{5, 2, 7}}},
        {{3, 4, 8}, {{3, 3, 7}, {3, 5, 7}}},      // the ridge
        {{0, 3, 6}, {}},                          // the gable wall under the roof
        {{5, 3, 5}, {}},                          // the ceiling
        {{11, 3, 7}, {}},                         // off the house
    };
    const HouseBlueprint bp = BotPlans::blueprint("friend");
    for (const Case& c : cases) {
        EXPECT_EQ(BotPlans::roof_outside(c.at), c.out) << c.at.a << "," << c.at.b << "," << c.at.h;
        for (const PlanOffset& o : c.out) EXPECT_EQ(at(bp, o.a, o.b, o.h)->block, Vox::PLANKS);
    }
}
