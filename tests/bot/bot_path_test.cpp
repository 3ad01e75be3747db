#include "bot/bot_path.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/block_grid.h"

namespace {

constexpr int F = 0, I = 2000, J = 2000, Y = 64;  // the start cell stands on the ground

struct PathGrid : ::testing::Test {
    BlockGrid grid;
    BotPath path{grid.reader()};
    GridCell start{F, I, J, Y};

    // The steps out of the start toward +i only.
    std::vector<BotPath::Step> plus_i() const {
        std::vector<BotPath::Step> out;
        for (const BotPath::Step& s : path.steps(start))
            if (s.cell.i == I + 1) out.push_back(s);
        return out;
    }
    static glm::dvec3 at(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }
};

}  // namespace

TEST_F(PathGrid, the_step_costs_of_one_side_follow_the_height_of_the_neighbour_column) {
    struct Case {
        int neighbour_top;  // top solid layer of the +i column (ground is 63)
        int lands_at;       // -1: no step
        double cost;
    };
    const Case cases[] = {
        {64, 65, 1.6},  // one block up
        {63, 64, 1.0},  // level
        {62, 63, 1.3}, {61, 62, 1.6}, {60, 61, 1.9},  // drops of one, two, three layers
        {59, -1, 0.0},  // four layers: no step
        {65, -1, 0.0},  // a wall two blocks high
    };
    for (const Case& c : cases) {
        grid.cells.clear();
        grid.column(F, I + 1, J, c.neighbour_top);
        const auto steps = plus_i();
        if (c.lands_at < 0) {
            EXPECT_TRUE(steps.empty()) << "top " << c.neighbour_top;
            continue;
        }
        ASSERT_EQ(steps.size(), 1u) << "top " << c.neighbour_top;
        EXPECT_EQ(steps[0].cell.y, c.lands_at);
        EXPECT_DOUBLE_EQ(steps[0].cost, c.cost) << "top " << c.neighbour_top;
    }
}

TEST_F(PathGrid, a_low_ceiling_or_a_blocked_cell_takes_the_whole_side) {
    // The cell two layers above the start is solid: no step up, and the
    // step block itself is a wall at foot height.
    grid.column(F, I + 1, J, 64);
    grid.set(F, I, J, Y + 2, Vox::STONE);
    EXPECT_TRUE(plus_i().empty());
    // A lintel at head height over a lower neighbour: the body cannot pass
    // under it to drop, however free the cells below are.
    grid.cells.clear();
    grid.column(F, I + 1, J, 62);
    grid.set(F, I + 1, J, Y + 1, Vox::STONE);
    EXPECT_TRUE(plus_i().empty());
    // A level neighbour that is furniture gives nothing on that side.
    grid.cells.clear();
    path.blocked.insert({F, I + 1, J, Y});
    EXPECT_TRUE(plus_i().empty());
    EXPECT_EQ(path.steps(start).size(), 3u);
}

TEST_F(PathGrid, what_a_body_can_stand_in) {
    EXPECT_TRUE(path.standable(start));
    EXPECT_FALSE(path.standable({F, I, J, Y - 1}));  // inside the ground
    EXPECT_FALSE(path.standable({F, I, J, Y + 1}));  // in the air
    // Water at the feet carries a swimmer without ground below.
    grid.set(F, I, J, 90, Vox::WATER);
    EXPECT_TRUE(path.standable({F, I, J, 90}));
    // Under a roof two layers above the feet a swimmer floats up against it
    // and never gets in, with or without ground below; a roof three up, or
    // water all the way up, leaves it room.
    struct Roofed {
        const char* what;
        int floor, head, roof;
        bool stands;
    };
    const Roofed roofed[] = {
        {"open water", Vox::WATER, Vox::AIR, Vox::AIR, true},
        {"deep water", Vox::WATER, Vox::WATER, Vox::WATER, true},
        {"surface under a roof", Vox::WATER, Vox::AIR, Vox::STONE, false},
        {"flooded under a roof", Vox::WATER, Vox::WATER, Vox::DIRT, false},
        {"shallow on rock under a roof", Vox::STONE, Vox::AIR, Vox::STONE, false},
    };
    for (const Roofed& r : roofed) {
        SCOPED_TRACE(r.what);
        const int y = 100;
        grid.set(F, I + 3, J, y - 1, r.floor);
        grid.set(F, I + 3, J, y, Vox::WATER);
        grid.set(F, I + 3, J, y + 1, r.head);
        grid.set(F, I + 3, J, y + 2, r.roof);
        EXPECT_EQ(path.standable({F, I + 3, J, y}), r.stands);
    }
    // Never below layer 1 or above 125, whatever the blocks say.
    grid.set(F, I, J, 0, Vox::WATER);
    EXPECT_FALSE(path.standable({F, I, J, 0}));
    grid.set(F, I, J, 125, Vox::STONE);
    grid.set(F, I, J, 127, Vox::AIR);
    EXPECT_FALSE(path.standable({F, I, J, 126}));
    // The column of a point is searched up and down for a standing cell.
    EXPECT_EQ(path.stand_cell(at({F, I, J, Y + 5})), start);
    BlockGrid deep;
    deep.ground = 20;
    BotPath far(deep.reader());
    EXPECT_EQ(far.stand_cell(at({F, I, J, Y})), BotPath::NO_CELL);  // 43 layers above the ground
}

// A body rests on the rim of a hole with its centre out over it, the round
// foot on the edge: it stands on the rim. Read by its column alone it stood
// at the hole's bottom, and a way out planned from there led over the edge.
TEST_F(PathGrid, a_body_on_the_rim_of_a_hole_stands_on_the_rim) {
    constexpr double R = 0.32;
    // The hole: the start's column, eight layers deep.
    grid.column(F, I, J, Y - 9);
    const GridCell bottom{F, I, J, Y - 8};
    struct Case {
        const char* what;
        double i, j;  // the centre in column coordinates, within the hole's column
        GridCell stands;
    };
    const Case cases[] = {
        {"0.2 out over the +i edge", I + 0.8, J + 0.5, {F, I + 1, J, Y}},
        {"0.2 out over the -j edge", I + 0.5, J + 0.2, {F, I, J - 1, Y}},
        {"near a corner: the nearer rim", I + 0.85, J + 0.75, {F, I + 1, J, Y}},
        {"beyond the foot's reach of any rim: down in the hole", I + 0.5, J + 0.5, bottom},
        {"0.4 out over the edge: falling in", I + 0.6, J + 0.5, bottom},
    };
    for (const Case& c : cases) {
        const glm::dvec3 centre = Geom::direction(F, c.i, c.j) * (Geom::layer_radius(Y) + 0.9);
        EXPECT_EQ(path.body_cell(centre, R), c.stands) << c.what;
        // A point is still read by its column.
        EXPECT_EQ(path.stand_cell(centre), bottom) << c.what;
    }
    // A rim off the corner only: the foot on that corner.
    grid.column(F, I + 1, J, Y - 9);
    grid.column(F, I, J + 1, Y - 9);
    EXPECT_EQ(path.body_cell(Geom::direction(F, I + 0.85, J + 0.85) * (Geom::layer_radius(Y) + 0.9), R),
              (GridCell{F, I + 1, J + 1, Y}));
    grid.cells.clear();
    // A body on its own floor stands there, rims beside or not.
    grid.column(F, I, J, Y - 1);
    EXPECT_EQ(path.body_cell(Geom::direction(F, I + 0.8, J + 0.5) * (Geom::layer_radius(Y) + 0.9), R), start);
    // Over a walking drop the body is as good as down there: the floor under
    // the centre, as a walk would step down to it.
    grid.column(F, I, J, Y - 1 - BotPath::DROP);
    EXPECT_EQ(path.body_cell(Geom::direction(F, I + 0.8, J + 0.5) * (Geom::layer_radius(Y) + 0.9), R),
              (GridCell{F, I, J, Y - BotPath::DROP}));
    // Water beside carries no foot: the rim is the floor under the centre.
    grid.column(F, I, J, Y - 9);
    grid.column(F, I + 1, J, Y - 1);
    grid.set(F, I + 1, J, Y, Vox::WATER);
    EXPECT_EQ(path.body_cell(Geom::direction(F, I + 0.8, J + 0.5) * (Geom::layer_radius(Y) + 0.9), R), bottom);
}

TEST_F(PathGrid, a_step_over_the_face_edge_lands_on_the_next_face) {
    start = {F, Geom::COLS - 1, J, Y};
    bool crossed = false;
    for (const BotPath::Step& s : path.steps(start))
        if (s.cell.face != F) {
            crossed = true;
            EXPECT_EQ(s.cell.y, Y);
            EXPECT_LT(glm::distance(at(s.cell), at(start)), 1.5);
        }
    EXPECT_TRUE(crossed);
}

TEST_F(PathGrid, a_walk_reaches_its_goal_over_steps_and_drops) {
    // A ramp of one-block steps up, then a three-layer drop.
    for (int k = 1; k <= 4; ++k)
        for (int dj = -1; dj <= 1; ++dj) grid.column(F, I + k, J + dj, 63 + k);
    for (int k = 5; k <= 12; ++k)
        for (int dj = -1; dj <= 1; ++dj) grid.column(F, I + k, J + dj, 64);
    const GridCell goal{F, I + 12, J, 65};
    const auto way = path.find(at(start), at(goal));
    ASSERT_FALSE(way.empty());
    EXPECT_LT(glm::distance(way.back(), at(goal)), 0.01);
    // From a cell to a point inside it: no way to walk.
    EXPECT_TRUE(path.find(at(start), at(start) + glm::dvec3(0.1, 0.0, 0.0)).empty());
}

TEST_F(PathGrid, an_unreachable_goal_gives_the_way_to_the_nearest_reached_cell_within_the_limit) {
    // The goal stands inside a ring of walls three blocks high.
    const GridCell goal{F, I + 30, J, Y};
    for (int d = -3; d <= 3; ++d)
        for (const auto& [di, dj] : {std::pair{d, -3}, std::pair{d, 3}, std::pair{-3, d}, std::pair{3, d}})
            grid.column(F, goal.i + di, goal.j + dj, 66);
    const auto way = path.find(at(start), at(goal));
    EXPECT_EQ(path.last_expanded(), BotPath::LIMIT);
    // Stopped by its limit with open ground left: its answer proves nothing.
    EXPECT_TRUE(path.last_cut_off());
    ASSERT_FALSE(way.empty());
    // It ends against the ring, as near the goal as any cell outside it.
    const GridCell end = Geom::block_at(way.back());
    EXPECT_EQ(std::abs(end.i - goal.i) + std::abs(end.j - goal.j), 4) << end.i << "," << end.j;
    EXPECT_TRUE(end.i == goal.i || end.j == goal.j);
}

TEST_F(PathGrid, zones_are_kept_out_of_unless_the_walk_starts_in_one) {
    const GridCell goal{F, I + 20, J, Y};
    // A corridor: walls on both sides of the j = J row.
    for (int k = 0; k <= 20; ++k) {
        grid.column(F, I + k, J - 1, 66);
        grid.column(F, I + k, J + 1, 66);
    }
    grid.column(F, I - 1, J, 66);
    path.hot = {{at({F, I + 10, J, Y}), 2.5}};
    const auto partial = path.find(at(start), at(goal));
    ASSERT_FALSE(partial.empty());
    EXPECT_GT(glm::distance(partial.back(), at(goal)), 9.0);
    // It saw every cell it may enter: a "no way" that holds.
    EXPECT_FALSE(path.last_cut_off());
    for (const glm::dvec3& p : partial) EXPECT_FALSE(path.in_hot(p));
    // Starting inside the zone, the search ignores it.
    path.hot = {{at(start), 30.0}};
    const auto through = path.find(at(start), at(goal));
    ASSERT_FALSE(through.empty());
    EXPECT_LT(glm::distance(through.back(), at(goal)), 0.01);
}

TEST_F(PathGrid, guarded_zones_are_kept_out_of_one_by_one_and_a_walk_leaves_the_one_it_starts_in) {
    // Open ground; a guarded zone lies across the straight way to the goal.
    const GridCell goal{F, I + 20, J, Y};
    const BotPath::Zone ahead{at({F, I + 10, J, Y}), 4.0};
    const auto outside = [&](const std::vector<glm::dvec3>& way, const BotPath::Zone& z) {
        for (const glm::dvec3& p : way)
            if (glm::distance(p, z.centre) < z.radius) return false;
        return true;
    };
    struct Case {
        const char* what;
        std::vector<BotPath::Zone> zones;
    };
    const Case cases[] = {
        {"the zone ahead alone", {ahead}},
        // Starting inside one zone does not open the other, as a start in
        // a radiation zone opens them all.
        {"the start in a zone of its own", {{at(start), 3.0}, ahead}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path.guarded = c.zones;
        const auto way = path.find(at(start), at(goal));
        ASSERT_FALSE(way.empty());
        EXPECT_LT(glm::distance(way.back(), at(goal)), 0.01);
        EXPECT_TRUE(outside(way, ahead));
    }
    // A goal inside a guarded zone is not walked into: the way ends at its edge.
    path.guarded = {ahead};
    const auto short_of = path.find(at(start), ahead.centre);
    ASSERT_FALSE(short_of.empty());
    EXPECT_TRUE(outside(short_of, ahead));
}

TEST(BotPathHeap, ties_leave_in_one_fixed_order) {
    BotPath::Heap heap;
    const GridCell a{0, 1, 0, 0}, b{0, 2, 0, 0}, c{0, 3, 0, 0}, d{0, 4, 0, 0};
    heap.push(1.0, a);
    heap.push(1.0, b);
    heap.push(1.0, c);
    heap.push(0.5, d);
    // The lower key first; among equals an equal parent stays above a new
    // entry and an equal child stays below the entry moved down: after d
    // leaves, b (the last entry) takes the root above its equal children;
    // after b, c (then last) takes the root above a.
    EXPECT_EQ(heap.pop(), d);
    EXPECT_EQ(heap.pop(), b);
    EXPECT_EQ(heap.pop(), c);
    EXPECT_EQ(heap.pop(), a);
    EXPECT_TRUE(heap.empty());
}

TEST_F(PathGrid, a_shut_side_is_crossed_by_no_step_and_the_way_goes_round_it) {
    // An open door's leaf between the start and its +i neighbour, at the
    // start's layer: neither way across, and the search walks round.
    const GridCell east{F, I + 1, J, Y};
    path.shut.push_back({start, east, Y});
    EXPECT_TRUE(plus_i().empty());
    for (const BotPath::Step& s : path.steps(east)) EXPECT_FALSE(s.cell.i == I && s.cell.j == J) << "back across";
    const std::vector<glm::dvec3> way = path.find(at(start), at(east));
    ASSERT_FALSE(way.empty());
    EXPECT_LT(glm::distance(way.back(), at(east)), 0.1);
    EXPECT_GE(way.size(), 3u) << "round the leaf, not across it";
    // The leaf stands two layers high: a side far below it is no side of it.
    path.shut = {{start, east, Y + 5}};
    EXPECT_EQ(plus_i().size(), 1u);
}
