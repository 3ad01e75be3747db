#include "bot/walk_ahead.h"

#include <functional>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/block_grid.h"
#include "bot/fall_rule.h"

namespace {

constexpr int F = 0, I = 2000, J = 2000, Y = 64;  // the body stands on the ground

struct AheadGrid : ::testing::Test {
    BlockGrid grid;
    BotPath cells{grid.reader()};

    static glm::dvec3 at(int di, int dj, int y = Y) { return Geom::block_center(F, I + di, J + dj, y); }
    // The hero's capsule centre over the cell (di, dj): 0.4 m above the feet cell's middle.
    static glm::dvec3 body(int di, int dj) {
        const glm::dvec3 c = at(di, dj);
        return c + glm::normalize(c) * 0.4;
    }
    // A way the path finder might give from (0, 0): a step aside to j = 1,
    // along it to i = 3, back to j = 0 and on to i = 5.
    static std::vector<glm::dvec3> dogleg() {
        std::vector<glm::dvec3> p;
        for (const auto& [di, dj] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {4, 0}, {5, 0}})
            p.push_back(at(di, dj));
        return p;
    }
};

}  // namespace

TEST_F(AheadGrid, a_staircase_over_open_ground_is_cut_as_far_as_the_look_reaches) {
    const std::vector<glm::dvec3> way = cells.find(body(0, 0), at(12, 12));
    ASSERT_EQ(way.size(), 24u);
    EXPECT_EQ(WalkAhead::farthest(cells, body(0, 0), way, 0, way.size() - 1), WalkAhead::LOOK);
    // Never past the limit the caller sets (a door on the way), nor past the end.
    EXPECT_EQ(WalkAhead::farthest(cells, body(0, 0), way, 0, 4), 4u);
    EXPECT_EQ(WalkAhead::farthest(cells, body(0, 0), way, way.size() - 1, way.size() - 1), way.size() - 1);
}

TEST_F(AheadGrid, the_straight_line_never_crosses_ground_the_walk_should_not_take) {
    // The cell (2, 0) lies on the straight line from the body to the
    // dogleg's end; the dogleg goes round it. Unless that cell is open
    // ground the line is taken no farther than (3, 1), index 3.
    struct Case {
        const char* what;
        std::function<void(AheadGrid&)> make;
        bool open;
    };
    const Case cases[] = {
        {"open ground", [](AheadGrid&) {}, true},
        {"a hole", [](AheadGrid& g) { g.grid.column(F, I + 2, J, Y - 3); }, false},
        {"water", [](AheadGrid& g) { g.grid.set(F, I + 2, J, Y, Vox::WATER); }, false},
        {"a block at the feet", [](AheadGrid& g) { g.grid.set(F, I + 2, J, Y, Vox::STONE); }, false},
        {"a block at head height", [](AheadGrid& g) { g.grid.set(F, I + 2, J, Y + 1, Vox::STONE); }, false},
        {"furniture", [](AheadGrid& g) { g.cells.blocked.insert({F, I + 2, J, Y}); }, false},
        {"a radiation zone", [](AheadGrid& g) { g.cells.hot.push_back({at(2, -1), 0.8}); }, false},
        {"a guarded circle", [](AheadGrid& g) { g.cells.guarded.push_back({at(2, -1), 0.8}); }, false},
        // A zone the walk starts in is walked out of, as the path finder does.
        {"a zone about the start", [](AheadGrid& g) { g.cells.hot.push_back({at(0, 0), 1.5}); }, true},
    };
    const std::vector<glm::dvec3> way = dogleg();
    for (const Case& c : cases) {
        grid.cells.clear();
        cells.blocked.clear();
        cells.hot.clear();
        cells.guarded.clear();
        c.make(*this);
        const size_t k = WalkAhead::farthest(cells, body(0, 0), way, 0, way.size() - 1);
        if (c.open) EXPECT_EQ(k, way.size() - 1) << c.what;
        else EXPECT_LE(k, 3u) << c.what;
    }
}

TEST_F(AheadGrid, a_corner_the_body_would_graze_is_walked_round) {
    // The way (1, 0), (2, 0), (2, 1), (3, 1) turns round the corner of a
    // block at (1, 1): the straight line to (3, 1) runs through the block's
    // corner, clear of it only for a body of no width.
    std::vector<glm::dvec3> way;
    for (const auto& [di, dj] : {std::pair{1, 0}, {2, 0}, {2, 1}, {3, 1}}) way.push_back(at(di, dj));
    EXPECT_EQ(WalkAhead::farthest(cells, body(0, 0), way, 0, 3), 3u) << "open ground";
    grid.set(F, I + 1, J + 1, Y, Vox::STONE);
    grid.set(F, I + 1, J + 1, Y + 1, Vox::STONE);
    EXPECT_EQ(WalkAhead::farthest(cells, body(0, 0), way, 0, 3), 1u);
}

TEST_F(AheadGrid, steps_up_and_drops_are_walked_as_planned) {
    // The way climbs a block at i = 3 and drops two layers at i = 6.
    for (int di = 3; di <= 5; ++di) grid.column(F, I + di, J, Y);
    for (int di = 6; di <= 9; ++di) grid.column(F, I + di, J, Y - 2);
    std::vector<glm::dvec3> way;
    for (int di = 1; di <= 9; ++di) way.push_back(at(di, 0, di < 3 ? Y : di < 6 ? Y + 1 : Y - 1));
    EXPECT_EQ(WalkAhead::farthest(cells, body(0, 0), way, 0, way.size() - 1), 1u) << "up to the foot of the step";
    // On the step's top: to its edge, not over the drop.
    const glm::dvec3 top = at(3, 0, Y + 1) + glm::normalize(at(3, 0, Y + 1)) * 0.4;
    EXPECT_EQ(WalkAhead::farthest(cells, top, way, 3, way.size() - 1), 4u);
}

TEST_F(AheadGrid, a_line_goes_down_one_layer_onto_open_ground_but_no_deeper_nor_back_up) {
    // The way from (0, 0) to (8, 8) crosses an edge at i = 3 to ground one
    // layer lower (or as the row makes it); cut, the line passes the edge
    // to a waypoint below it.
    struct Case {
        const char* what;
        int low_top;  // the top solid layer of the ground from i = 3 on
        std::function<void(AheadGrid&)> make;
        bool past_edge;
    };
    const int g = Y - 1;  // the upper ground's top layer
    const Case cases[] = {
        {"one layer down", g - 1, [](AheadGrid&) {}, true},
        {"two layers down", g - 2, [](AheadGrid&) {}, false},
        {"one layer down into water", g - 1,
         [](AheadGrid& a) {
             for (int di = 3; di <= 8; ++di)
                 for (int dj = -2; dj <= 10; ++dj) a.grid.set(F, I + di, J + dj, Y - 1, Vox::WATER);
         },
         false},
        // The body walks off the edge at its own height: a block at head
        // height over the lower ground is in its way though a body standing
        // below would clear it.
        {"one layer down under a low roof", g - 1,
         [](AheadGrid& a) {
             for (int di = 3; di <= 5; ++di)
                 for (int dj = -2; dj <= 10; ++dj) a.grid.set(F, I + di, J + dj, Y + 1, Vox::STONE);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.cells.clear();
        for (int di = 3; di <= 12; ++di)
            for (int dj = -4; dj <= 12; ++dj) grid.column(F, I + di, J + dj, c.low_top);
        c.make(*this);
        const int low = c.low_top + 1;  // the layer a body stands in down there
        std::vector<glm::dvec3> way;
        for (int d = 1; d <= 8; ++d) {
            way.push_back(at(d, d - 1, d < 3 ? Y : low));
            way.push_back(at(d, d, d < 3 ? Y : low));
        }
        size_t edge = 0;
        while (edge + 1 < way.size() && Geom::block_at(way[edge + 1]).y == Y) ++edge;
        const size_t k = WalkAhead::farthest(cells, body(0, 0), way, 0, way.size() - 1);
        if (c.past_edge) {
            EXPECT_GT(k, edge);
            EXPECT_EQ(Geom::block_at(way[k]).y, low);
        } else {
            EXPECT_LE(k, edge);
        }
    }
    // A drop of one layer costs no health by the hero's own fall rule.
    EXPECT_EQ(FallRule::hurt(double(WalkAhead::DROP_LAYERS), 24.0), 0.0);
}

TEST_F(AheadGrid, a_line_that_went_down_never_climbs_back_up) {
    // A dip one layer deep across the way at i = 2 and 3, level ground again
    // from i = 4: the line to the far side would drop into it and need a
    // jump out, so it ends before the dip.
    for (int di = 2; di <= 3; ++di)
        for (int dj = -4; dj <= 4; ++dj) grid.column(F, I + di, J + dj, Y - 2);
    std::vector<glm::dvec3> way;
    for (int di = 1; di <= 6; ++di) way.push_back(at(di, 0, di == 2 || di == 3 ? Y - 1 : Y));
    const size_t k = WalkAhead::farthest(cells, body(0, 0), way, 0, way.size() - 1);
    EXPECT_EQ(k, 2u) << "down into the dip, not across it";
}
