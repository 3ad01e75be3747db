#include "bot/site_fell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "bot/block_grid.h"
#include "bot/bot_plans.h"
#include "planet/geom.h"
#include "planet/tree_rules.h"

namespace {

constexpr int F = 0, I = 2000, J = 2000, Y = 64;  // floor layer: the ground top is Y - 1

// The house's own rectangle of the plan's ground (its yard and paths lie
// about it).
struct Ground {
    int i_lo, i_hi, j_lo, j_hi;
};

Ground ground_of(const SiteBlueprint& plan) { return {I, I + plan.w - 1, J, J + plan.d - 1}; }

void grow(BlockGrid& grid, int i, int j) {
    for (const auto& [c, id] : TreeRules::tree_cells(grid.reader(), F, i, j, Y, 1337)) grid.set(c.face, c.i, c.j, c.y, id);
}

struct FellRow {
    const char* name;
    std::function<void(BlockGrid&, const Ground&)> scene;
    bool passes;
    int trees;
};

void PrintTo(const FellRow& r, std::ostream* os) { *os << r.name; }

struct SiteFellCase : ::testing::TestWithParam<FellRow> {};

}  // namespace

// A log house's site in among grown trees: the trunks in its ground and
// those whose crowns hang into it are felled, their feet leading the dig;
// a site with no tree is the clear ground's check, and one whose cut is a
// clearing's work (trunks close together, leaves no trunk of it holds) or
// whose floor would lie on water is refused.
TEST_P(SiteFellCase, judges_a_site_by_the_trees_it_fells_and_leads_the_dig_with_their_feet) {
    const FellRow& c = GetParam();
    BlockGrid grid;
    grid.ground = Y - 1;
    const SiteBlueprint plan = BotPlans::site_blueprint("friend");
    const Ground g = ground_of(plan);
    for (const auto& [a, b] : plan.ground) grid.set(F, I + a, J + b, Y - 1, Vox::GRASS);
    c.scene(grid, g);
    const auto read = grid.reader();
    const auto earth = SiteFell::plan(read, {}, plan, {F, I, J, Y}, {}, 16.0, 0);
    ASSERT_EQ(earth.has_value(), c.passes);
    if (!c.passes) return;
    // The feet lead, and none is left behind them.
    const int feet = SiteFell::felled(read, *earth);
    EXPECT_EQ(feet, c.trees);
    for (size_t k = size_t(feet); k < earth->dig.size(); ++k) {
        const GridCell& d = earth->dig[k];
        const bool foot = Vox::is_log(BlockId(read(d.face, d.i, d.j, d.y))) &&
                          !Vox::is_log(BlockId(read(d.face, d.i, d.j, d.y - 1)));
        EXPECT_FALSE(foot) << "a foot behind the others at " << d.i - I << "," << d.j - J;
    }
    EXPECT_EQ(SiteFell::count(read, *earth, Y).trees, c.trees);
}

INSTANTIATE_TEST_SUITE_P(
    SiteFell, SiteFellCase,
    ::testing::Values(
        FellRow{"a_grown_tree_in_the_middle",
                [](BlockGrid& g, const Ground& e) { grow(g, (e.i_lo + e.i_hi) / 2, (e.j_lo + e.j_hi) / 2); }, true,
                1},
        FellRow{"a_tree_beside_the_ground_whose_crown_hangs_in",
                [](BlockGrid& g, const Ground& e) { grow(g, e.i_hi + 1, (e.j_lo + e.j_hi) / 2); }, true, 1},
        FellRow{"two_trees_in_it_and_one_beside",
                [](BlockGrid& g, const Ground& e) {
                    grow(g, e.i_lo + 2, e.j_lo + 2);
                    grow(g, e.i_hi - 2, e.j_hi - 2);
                    grow(g, (e.i_lo + e.i_hi) / 2, e.j_lo - 1);
                },
                true, 3},
        FellRow{"no_tree", [](BlockGrid&, const Ground&) {}, false, 0},
        FellRow{"water_under_the_floor",
                [](BlockGrid& g, const Ground& e) {
                    grow(g, (e.i_lo + e.i_hi) / 2, (e.j_lo + e.j_hi) / 2);
                    g.set(F, e.i_lo, e.j_lo, Y - 1, Vox::WATER);
                },
                false, 0},
        FellRow{"trunks_two_columns_apart",
                [](BlockGrid& g, const Ground& e) {
                    for (int i = e.i_lo; i <= e.i_hi; i += 2)
                        for (int j = e.j_lo; j <= e.j_hi; j += 2)
                            for (int y = Y; y < Y + 5; ++y) g.set(F, i, j, y, Vox::LOG);
                },
                false, 0},
        FellRow{"a_sheet_of_leaves_wider_than_a_felled_crown_reaches",
                [](BlockGrid& g, const Ground& e) {
                    grow(g, (e.i_lo + e.i_hi) / 2, (e.j_lo + e.j_hi) / 2);
                    for (const auto& [a, b] : BotPlans::site_blueprint("friend").ground)
                        for (int y = Y + 1; y <= Y + 2; ++y)
                            if (g.get(F, I + a, J + b, y) == Vox::AIR) g.set(F, I + a, J + b, y, Vox::LEAVES);
                },
                false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A tree just off the site's ground whose crown hangs into the cut is felled
// with it, but not on ground the world says may not be touched (another's
// claim): the server refuses that foot, so the plan keeps its leaves instead
// of leading the dig with a blow that never lands.
TEST(SiteFell, fells_a_tree_beside_the_site_only_where_its_foot_may_be_dug) {
    const SiteBlueprint plan = BotPlans::site_blueprint("friend");
    int i_max = -1 << 30, j_lo = 1 << 30, j_hi = -(1 << 30);
    for (const auto& [a, b] : plan.ground) {
        i_max = std::max(i_max, I + a);
        j_lo = std::min(j_lo, J + b);
        j_hi = std::max(j_hi, J + b);
    }
    const GridCell foot{F, i_max + 1, (j_lo + j_hi) / 2, Y};
    for (const bool claimed : {false, true}) {
        SCOPED_TRACE(claimed ? "claimed beside" : "free beside");
        BlockGrid grid;
        grid.ground = Y - 1;
        for (const auto& [a, b] : plan.ground) grid.set(F, I + a, J + b, Y - 1, Vox::GRASS);
        grow(grid, foot.i, foot.j);
        const auto read = grid.reader();
        const BotHouse::TouchTest touch = [&](const glm::dvec3& at) {
            return !claimed || Geom::block_at(at).i <= i_max;
        };
        const auto earth = SiteFell::plan(read, touch, plan, {F, I, J, Y}, {}, 16.0, 0);
        const bool felled = earth && std::find(earth->dig.begin(), earth->dig.end(), foot) != earth->dig.end();
        EXPECT_EQ(felled, !claimed);
        if (!claimed) {
            EXPECT_TRUE(earth.has_value());
        } else if (earth) {
            for (const GridCell& c : earth->dig) EXPECT_LE(c.i, i_max) << "a cut on the claim at " << c.i - I;
        }
    }
}
