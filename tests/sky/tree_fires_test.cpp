/*
 * Checks how a strike sets a tree on fire and how the fire ends. find_trunk looks for logs around
 * the struck column; ignite uses that search to add a fire, and step ages the fires, clears burnt
 * trunks and later removes the embers. burning_near tells whether a point is in the heat of a
 * burning trunk. The grid is a GridBlocks with a single tree unless a test needs another layout.
 */
#include "sky/tree_fires.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "grid_blocks.h"

namespace {

constexpr int F = 4, I = 300, J = 300;

// A trunk of five logs, layers 65..69, with a crown above.
GridBlocks tree_at(int di = 0, int dj = 0) {
    GridBlocks g;
    g.column(F, I + di, J + dj, 65, 69, Vox::LOG);
    g.put(F, I + di, J + dj, 70, Vox::LEAVES);
    return g;
}

}  // namespace

TEST(TreeFires, search_prefers_the_struck_column_then_straight_neighbours) {
    struct Row {
        std::vector<std::pair<int, int>> logs;
        std::pair<int, int> want;
    };
    // The smallest |di| + |dj| wins: 0, 1 has the sum 1 and beats 1, 1 with 2. Columns up to 3
    // away on each axis are searched, so 3, 3 is found and 4, 0 below is not.
    const Row rows[] = {
        {{{1, 0}, {0, 0}}, {0, 0}},
        {{{1, 1}, {0, 1}}, {0, 1}},
        {{{-1, -1}, {2, 0}, {1, 0}}, {1, 0}},
        {{{3, 3}}, {3, 3}},
        // Equal sums: the first in the scan (j outer, i inner, ascending) wins.
        {{{1, 0}, {0, -1}}, {0, -1}},
    };
    for (const Row& r : rows) {
        GridBlocks g;
        for (auto [di, dj] : r.logs) g.column(F, I + di, J + dj, 65, 69, Vox::LOG);
        const std::optional<TreeFire> f = TreeFires::find_trunk(F, I, J, 70, g);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->i, I + r.want.first);
        EXPECT_EQ(f->j, J + r.want.second);
        EXPECT_EQ(f->top, 69);
        // From the topmost log found the trunk is followed down to its lowest log.
        EXPECT_EQ(f->base, 65);
    }
    GridBlocks none;
    none.column(F, I + 4, J, 65, 69, Vox::LOG);
    EXPECT_FALSE(TreeFires::find_trunk(F, I, J, 70, none));
    // The scan goes at most 14 layers down.
    GridBlocks deep = tree_at();
    // The starting layer counts as one of the 14: from 83 the scan ends at 70, just over the top
    // log, and from 82 it reaches 69.
    EXPECT_FALSE(TreeFires::find_trunk(F, I, J, 69 + 14, deep));
    EXPECT_TRUE(TreeFires::find_trunk(F, I, J, 69 + 13, deep));
}

TEST(TreeFires, burning_zone_is_an_upright_cylinder_around_the_trunk) {
    GridBlocks g = tree_at();
    TreeFires fires;
    const TreeFire* fire = fires.ignite(F, I, J, 70, -1, true, g);
    ASSERT_TRUE(fire);
    // Copied out of the fire, since the pointer leads into what fires holds and ignite is called
    // again below.
    const glm::dvec3 c = fire->pos;
    const glm::dvec3 up = glm::normalize(c);
    const std::array<glm::dvec3, 3> ax = Geom::grid_axes(F, I + 0.5, J + 0.5);
    struct Row {
        double side, along;
        bool inside;
    };
    // The zone is 2.5 m in radius and runs from 6 m below the fire's position to 3 m above it. The
    // upper end is outside: 3.0 fails, 2.9 passes.
    for (const Row& r : {Row{2.4, 0.0, true}, Row{2.5 + 1e-9, 0.0, false}, Row{0.0, 3.0, false}, Row{0.0, 2.9, true},
                         Row{0.0, -5.9, true}, Row{0.0, -6.0 - 1e-9, false}}) {
        const glm::dvec3 p = c + ax[0] * r.side + up * r.along;
        EXPECT_EQ(fires.burning_near(p), r.inside) << r.side << " " << r.along;
    }
    // The same trunk struck again adds nothing.
    EXPECT_EQ(fires.ignite(F, I, J, 70, -1, true, g), nullptr);
    EXPECT_EQ(fires.fires().size(), 1u);
}

TEST(TreeFires, burning_down_clears_the_trunk_for_its_owner_and_embers_linger) {
    struct Row {
        bool mine, online_client, clears, reports;
    };
    // The trunk is cleared unless the fire belongs to someone else and this is an online client,
    // which leaves the blocks to others. A report is made just for a fire of one's own.
    for (const Row& r : {Row{true, true, true, true}, Row{false, false, true, false}, Row{false, true, false, false}}) {
        GridBlocks g = tree_at();
        // Names the leaf that loses its tree, so it has to go together with the logs.
        g.leaves_to_orphan = {{F, I, J, 70}};
        TreeFires fires;
        ASSERT_TRUE(fires.ignite(F, I, J, 70, 12, r.mine, g));
        EXPECT_TRUE(fires.step(8.9, g, r.online_client).burnt.empty());
        // 8.9 + 0.2 = 9.1 s, past the 9 s a tree burns.
        const TreeFireStep s = fires.step(0.2, g, r.online_client);
        ASSERT_EQ(s.burnt.size(), 1u);
        // Five logs and one leaf.
        EXPECT_EQ(s.burnt[0].report.size(), r.reports ? 6u : 0u);
        EXPECT_EQ(g.block(F, I, J, 67) == Vox::AIR, r.clears);
        EXPECT_EQ(g.block(F, I, J, 70) == Vox::AIR, r.clears);
        // Burnt down: no longer burning, though the glow goes on 2.5 s.
        EXPECT_FALSE(fires.burning_near(fires.fires()[0].pos));
        // 9.1 + 2.3 = 11.4 s is still short of 9 + 2.5 = 11.5 s; the next 0.1 s gets there.
        EXPECT_TRUE(fires.step(2.3, g, r.online_client).removed.empty());
        EXPECT_EQ(fires.step(0.1, g, r.online_client).removed.size(), 1u);
        EXPECT_TRUE(fires.fires().empty());
    }
}
