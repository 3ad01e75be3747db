#include "planet/tree_rules.h"

#include <map>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// A few cells in a map, air elsewhere, on face 4 around column (1000, 1000).
struct Cells {
    std::map<BlockCell, int> m;
    void set(int i, int j, int y, int b) { m[{4, i, j, y}] = b; }
    int get(int f, int i, int j, int y) const {
        auto it = m.find({f, i, j, y});
        return it == m.end() ? Vox::AIR : it->second;
    }
    TreeRules::Reader reader() const {
        return [this](int f, int i, int j, int y) { return get(f, i, j, y); };
    }
    // Dirt under the column, a trunk of `logs` from layer 61 and a crown of
    // radius 2 (corners cut) in the two layers above it.
    void tree(int i, int j, int logs, int b = Vox::LOG, int leaves = Vox::LEAVES) {
        set(i, j, 60, Vox::DIRT);
        for (int y = 61; y < 61 + logs; ++y) set(i, j, y, b);
        for (int y = 61 + logs; y < 63 + logs; ++y)
            for (int di = -2; di <= 2; ++di)
                for (int dj = -2; dj <= 2; ++dj)
                    if (std::abs(di) + std::abs(dj) < 4) set(i + di, j + dj, y, leaves);
    }
};

}  // namespace

TEST(TreeRules, a_cut_fells_the_trunk_above_it_up_to_the_crown) {
    struct Case {
        const char* what;
        int logs;       // trunk logs from layer 61
        int cut;        // the layer cut (already air when felling runs)
        bool dirt_top;  // the column ends in dirt, not leaves
        int want;
    };
    const Case cases[] = {
        {"bottom log of a 5-log trunk", 5, 61, false, 4},
        {"second log from the bottom: the three above fall, the stump stays", 5, 62, false, 3},
        {"top log, leaves right above", 5, 65, false, 0},
        {"pillar of placed logs under dirt", 3, 61, true, -1},
        {"23 logs above the cut fall whole", 24, 61, false, 23},
        {"24 logs above the cut are no tree", 25, 61, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cells w;
        if (c.dirt_top) {
            for (int y = 61; y < 61 + c.logs; ++y) w.set(1000, 1000, y, Vox::BIRCH_LOG);
            w.set(1000, 1000, 61 + c.logs, Vox::DIRT);
        } else {
            w.tree(1000, 1000, c.logs, Vox::BIRCH_LOG, Vox::BIRCH_LEAVES);
        }
        w.set(1000, 1000, c.cut, Vox::AIR);
        const TreeRules::Fell f = TreeRules::plan_fell(w.reader(), 4, 1000, 1000, c.cut);
        EXPECT_EQ(f.result, c.want);
        EXPECT_EQ(int(f.logs.size()), std::max(c.want, 0));
        if (c.want > 0) {
            EXPECT_EQ(f.wood, Vox::BIRCH_LOG);
            EXPECT_EQ(f.logs.front().y, c.cut + 1);
        }
    }
}

TEST(TreeRules, leaves_stay_with_a_standing_log_and_go_when_nothing_holds_them) {
    // Two trunks 6 columns apart; their crowns (radius 3 at layers 66..67)
    // overlap along the middle column i = 1003, equally far from both.
    Cells w;
    for (int t : {1000, 1006}) {
        for (int y = 61; y <= 66; ++y) w.set(t, 1000, y, Vox::LOG);
        for (int y = 66; y <= 67; ++y)
            for (int di = -3; di <= 3; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    if (!(di == 0 && dj == 0 && y == 66)) w.set(t + di, 1000 + dj, y, Vox::LEAVES);
    }
    // A strand of leaves running away from the felled tree, 7 leaves long.
    for (int dj = 2; dj <= 8; ++dj) w.set(1000, 1000 + dj, 67, Vox::LEAVES);
    std::vector<BlockCell> gone;
    for (int y = 61; y <= 66; ++y) {
        w.set(1000, 1000, y, Vox::AIR);
        gone.push_back({4, 1000, 1000, y});
    }
    const auto orphans = TreeRules::orphan_leaves(w.reader(), 4, 1000, 1000, gone);
    std::map<BlockCell, int> d;
    for (const auto& o : orphans) d[o.cell] = o.distance;
    // The middle column is equally near both trunks: it stays.
    EXPECT_EQ(d.count({4, 1003, 1000, 66}), 0u);
    // Nearer to the felled trunk: it goes.
    EXPECT_EQ(d.count({4, 1002, 1000, 66}), 1u);
    // Nearer to the standing trunk: it stays.
    EXPECT_EQ(d.count({4, 1004, 1000, 66}), 0u);
    // The end of the strand, 6 or more steps from every log, goes.
    EXPECT_EQ(d.count({4, 1000, 1008, 67}), 1u);
    // Farthest first.
    for (size_t k = 1; k < orphans.size(); ++k) EXPECT_GE(orphans[k - 1].distance, orphans[k].distance);
}

TEST(TreeRules, a_clump_near_the_trunk_touching_no_log_goes_first) {
    Cells w;
    w.tree(1000, 1000, 5);
    // A clump floating 3 columns off, not touching the crown or any log.
    w.set(1003, 1003, 70, Vox::LEAVES);
    w.set(1003, 1002, 70, Vox::LEAVES);
    // And one held by a log of its own.
    w.set(997, 997, 70, Vox::LEAVES);
    w.set(997, 997, 69, Vox::LOG);
    w.set(1000, 1000, 61, Vox::AIR);
    std::vector<BlockCell> gone{{4, 1000, 1000, 61}};
    for (int y = 62; y <= 65; ++y) {
        w.set(1000, 1000, y, Vox::AIR);
        gone.push_back({4, 1000, 1000, y});
    }
    const auto orphans = TreeRules::orphan_leaves(w.reader(), 4, 1000, 1000, gone);
    ASSERT_GE(orphans.size(), 2u);
    EXPECT_EQ(orphans[0].distance, TreeRules::LONE_DISTANCE);
    EXPECT_EQ(orphans[1].distance, TreeRules::LONE_DISTANCE);
    for (const auto& o : orphans) EXPECT_NE(o.cell, (BlockCell{4, 997, 997, 70}));
    // The whole crown of the felled tree goes too.
    EXPECT_EQ(orphans.size(), 2u + 2u * 21u);
    EXPECT_TRUE(TreeRules::orphan_leaves(w.reader(), 4, 1000, 1000, {}).empty());
}

TEST(TreeRules, forest_floor_is_the_top_of_the_first_ground_block_under_logs_and_leaves) {
    Cells w;
    w.tree(1000, 1000, 4);
    const auto floor = TreeRules::forest_floor(w.reader(), 4, 1000, 1000, 66);
    ASSERT_TRUE(floor.has_value());
    EXPECT_NEAR(glm::length(*floor), Geom::layer_radius(60) + 1.0, 1e-9);
    // Nothing solid within 24 layers: none.
    EXPECT_FALSE(TreeRules::forest_floor(w.reader(), 4, 1000, 1000, 100).has_value());
}

TEST(TreeRules, a_sapling_tree_has_a_trunk_of_4_to_6_and_fills_only_air_with_leaves) {
    for (int n = 0; n < 12; ++n) {
        Cells w;
        w.set(1000 + 1, 1000, 65, Vox::STONE);  // something in the crown's way
        const auto cells = TreeRules::tree_cells(w.reader(), 4, 1000 + n, 1000, 61, 1337);
        int logs = 0, leaves = 0;
        for (const auto& [c, b] : cells) {
            if (b == Vox::LOG) {
                EXPECT_EQ(c.i, 1000 + n);
                EXPECT_EQ(c.y, 61 + logs);
                ++logs;
            } else {
                EXPECT_EQ(b, Vox::LEAVES);
                EXPECT_EQ(w.get(c.face, c.i, c.j, c.y), Vox::AIR);
                ++leaves;
            }
        }
        EXPECT_GE(logs, 4);
        EXPECT_LE(logs, 6);
        EXPECT_LE(int(cells.size()), logs + 50);
        EXPECT_GE(leaves, 49);
        // The same cell and seed give the same tree.
        EXPECT_EQ(cells, TreeRules::tree_cells(w.reader(), 4, 1000 + n, 1000, 61, 1337));
    }
}
