#include "bot/bot_house.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "bot/block_grid.h"
#include "player/player.h"

namespace {

constexpr int F = 0, I = 2000, J = 2000, Y = 64;

struct Aim : ::testing::Test {
    BlockGrid grid;
    BlockRay::BlockReader read = grid.reader();
    static constexpr double REACH = 6.0;
    // The eye of a body standing in a cell.
    static glm::dvec3 eye_in(const GridCell& c) {
        return BotHouse::floor_point(c) + glm::normalize(BotHouse::floor_point(c)) * 1.62;
    }
};

}  // namespace

TEST_F(Aim, a_found_direction_is_one_along_which_the_heros_ray_places_into_the_cell) {
    const GridCell target{F, I + 2, J, Y};  // on the ground, two columns ahead
    const glm::dvec3 eye = eye_in({F, I, J, Y});
    const auto dir = BotHouse::aim_place(read, eye, target, REACH);
    ASSERT_TRUE(dir);
    const auto hit = BlockRay::cast(eye, *dir, REACH, read);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->prev, target);
    // The same cell's top face seen from above: the ray meets the ground under it.
    const auto face = BotHouse::aim_face(read, eye, target, {F, I + 2, J, Y - 1}, REACH);
    ASSERT_TRUE(face);
    EXPECT_EQ(BlockRay::cast(eye, *face, REACH, read)->block, (GridCell{F, I + 2, J, Y - 1}));
}

TEST_F(Aim, no_face_to_place_against_means_no_aim) {
    const glm::dvec3 eye = eye_in({F, I, J, Y});
    // A cell in the air with no solid neighbour.
    EXPECT_FALSE(BotHouse::aim_place(read, eye, {F, I + 2, J, Y + 2}, REACH));
    // Its only solid neighbour stands between it and the eye: that face
    // looks away from the eye.
    grid.set(F, I + 1, J, Y + 2, Vox::STONE);
    EXPECT_FALSE(BotHouse::aim_place(read, eye, {F, I + 2, J, Y + 2}, REACH));
    // Out of reach.
    EXPECT_FALSE(BotHouse::aim_place(read, eye, {F, I + 9, J, Y}, REACH));
}

TEST_F(Aim, a_block_is_struck_only_through_an_open_face) {
    const glm::dvec3 eye = eye_in({F, I, J, Y});
    const GridCell b{F, I + 2, J, Y - 1};  // the ground two columns ahead, open on top
    const auto dir = BotHouse::aim_hit(read, eye, b, REACH);
    ASSERT_TRUE(dir);
    EXPECT_EQ(BlockRay::cast(eye, *dir, REACH, read)->block, b);
    // Buried on all six sides: nothing.
    grid.set(F, I + 2, J, Y, Vox::STONE);
    EXPECT_FALSE(BotHouse::aim_hit(read, eye, b, REACH));
}

TEST_F(Aim, no_aim_asks_the_view_to_pitch_steeper_than_the_player_can_look) {
    // A cell under a ceiling block, high over the stand: its one face to place
    // against is the ceiling's underside.
    const GridCell target{F, I, J, Y + 5};
    grid.set(F, I, J, Y + 6, Vox::STONE);
    struct Case {
        int column;  // the stand's column along i from the cell's
        bool aim;
    };
    // Right under it every ray to that face is steeper than the pitch limit;
    // one column aside the view tilts well within it.
    const Case cases[] = {{0, false}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const glm::dvec3 eye = eye_in({F, I + c.column, J, Y});
        const auto dir = BotHouse::aim_place(read, eye, target, REACH);
        ASSERT_EQ(dir.has_value(), c.aim);
        if (!dir) continue;
        EXPECT_LE(std::asin(glm::dot(*dir, glm::normalize(eye))), Player::PITCH_LIMIT);
        EXPECT_EQ(BlockRay::cast(eye, *dir, REACH, read)->prev, target);
    }
}

TEST(BotHouseCells, standing_and_neighbours) {
    BlockGrid grid;
    const auto read = grid.reader();
    EXPECT_TRUE(BotHouse::stand(read, {F, I, J, Y}));
    grid.set(F, I, J, Y - 1, Vox::WATER);
    // Unlike the path finder, water gives no footing here.
    EXPECT_FALSE(BotHouse::stand(read, {F, I, J, Y}));
    const auto n = BotHouse::neighbors({F, I, J, Y});
    EXPECT_EQ(n[0], (GridCell{F, I + 1, J, Y}));
    EXPECT_EQ(n[4], (GridCell{F, I, J, Y - 1}));
    EXPECT_EQ(n[5], (GridCell{F, I, J, Y + 1}));
}

namespace {

// A 5 × 5 plan on the grass with the floor one layer above the ground.
struct Site : ::testing::Test {
    BlockGrid grid;
    BlockRay::BlockReader read = grid.reader();
    SiteBlueprint plan;
    GridCell site{F, I, J, Y};  // floor layer: the ground top is Y - 1
    Site() {
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b) plan.ground.push_back({a, b});
        plan.strict = {{2, -1}};
        plan.ground.push_back({2, -1});
    }
    std::optional<SiteEarth> check(bool trees = false, int relax = 0) const {
        return BotHouse::site_plan(read, {}, plan, site, {}, trees, 16.0, relax);
    }
};

}  // namespace

TEST_F(Site, flat_ground_needs_no_earthwork_and_rises_and_hollows_are_dug_and_filled) {
    auto earth = check();
    ASSERT_TRUE(earth);
    EXPECT_TRUE(earth->dig.empty());
    EXPECT_TRUE(earth->fill.empty());
    // One column tops out at the floor layer: that block is dug.
    grid.set(F, I + 1, J + 1, Y, Vox::STONE);
    // Another has its top three layers down: two cells are filled.
    grid.column(F, I + 3, J + 3, Y - 3);
    earth = check();
    ASSERT_TRUE(earth);
    ASSERT_EQ(earth->dig.size(), 1u);
    EXPECT_EQ(earth->dig[0], (GridCell{F, I + 1, J + 1, Y}));
    EXPECT_EQ(earth->fill.size(), 2u);
}

TEST_F(Site, trees_strict_columns_and_edges_make_a_site_unusable) {
    // A trunk on the site: no house at home; in the colony its wood is cut.
    for (int y = Y; y < Y + 4; ++y) grid.set(F, I + 2, J + 2, y, Vox::LOG);
    EXPECT_FALSE(check());
    const auto colony = check(true);
    ASSERT_TRUE(colony);
    EXPECT_EQ(colony->dig.size(), 4u);
    grid.cells.clear();
    // The cell before the door must be ground exactly below the floor.
    grid.column(F, I + 2, J - 1, Y - 2);
    EXPECT_FALSE(check());
    grid.cells.clear();
    // Too near a face edge, or too low.
    EXPECT_FALSE(BotHouse::site_plan(read, {}, plan, {F, 2, J, Y}));
    EXPECT_FALSE(BotHouse::site_plan(read, {}, plan, {F, I, J, 5}));
    // A spot the player may not touch, or a neighbour's home too near.
    EXPECT_FALSE(BotHouse::site_plan(read, [](const glm::dvec3&) { return false; }, plan, site));
    const glm::dvec3 home = Geom::block_center(F, I + 2, J + 2, Y);
    EXPECT_FALSE(BotHouse::site_plan(read, {}, plan, site, {home}));
    EXPECT_TRUE(BotHouse::site_plan(read, {}, plan, site, {home}, false, 1.0));
}

TEST_F(Site, a_refused_cell_on_any_side_of_the_ground_makes_the_site_unusable_though_its_corners_are_free) {
    // A square squared to other axes than the grid's reaches into a side
    // with its own corner while the site's corners and middle lie outside.
    struct Case {
        const char* side;
        int a, b;
    };
    const Case cases[] = {{"far side", 2, 4}, {"near side", 1, -1}, {"left", 0, 2}, {"right", 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const glm::dvec3 refused = Geom::block_center(F, I + c.a, J + c.b, Y);
        const auto touch = [refused](const glm::dvec3& p) { return glm::distance(p, refused) > 0.1; };
        EXPECT_FALSE(BotHouse::site_plan(read, touch, plan, site));
    }
}

// Leaves count only where the house needs the room: over the footprint up to
// its roof, over the yard up to two layers; a crown above that is a tree's
// beside the site, however high a relaxed survey starts looking for ground.
TEST_F(Site, leaves_refuse_a_big_site_only_within_the_room_its_columns_need) {
    plan = {};
    plan.big = true;
    plan.height = 5;
    plan.w = 5;
    plan.d = 5;
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) plan.ground.push_back({a, b});
    plan.ground.push_back({-1, 2});  // a yard column
    struct Case {
        const char* what;
        int a, above;  // the leaves' column and their layer over the floor
        int relax;
        bool ok;
    };
    const Case cases[] = {
        {"over the yard, above its room", -1, 3, 0, true},
        {"over the yard, above its room, relaxed", -1, 6, 3, true},
        {"over the yard, in its room", -1, 2, 0, false},
        {"over the footprint, under the roof", 2, 3, 0, false},
        {"over the footprint, above the roof", 2, 5, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.cells.clear();
        grid.set(F, I + c.a, J + 2, Y + c.above, Vox::LEAVES);
        EXPECT_EQ(check(false, c.relax).has_value(), c.ok);
    }
    // A trunk's wood is no crown: the site stays unusable at home.
    grid.cells.clear();
    grid.set(F, I - 1, J + 2, Y + 3, Vox::LOG);
    EXPECT_FALSE(check());
}

TEST_F(Site, a_big_house_earth_limit_grows_with_relax) {
    // 120 ground columns, each with its ground two layers below the floor
    // (one fill cell each) plus extra hollows to reach a given earth count.
    plan = {};
    plan.big = true;
    plan.height = 6;
    plan.w = 12;
    plan.d = 10;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 10; ++b) plan.ground.push_back({a, b});
    auto fill_cells = [&](int n) {
        grid.cells.clear();
        // n cells to fill: columns lowered by 1 (one cell) until n is reached.
        int k = 0;
        for (const auto& [a, b] : plan.ground) {
            if (k >= n) break;
            grid.column(F, I + a, J + b, Y - 2);
            ++k;
        }
        for (const auto& [a, b] : plan.ground) {
            if (k >= n) break;
            grid.column(F, I + a, J + b, Y - 3);
            ++k;
        }
    };
    // (max(90, 84) × 22) / 10 = 198 with relax 3; 90 without.
    fill_cells(90);
    EXPECT_TRUE(check(false, 0));
    fill_cells(91);
    EXPECT_FALSE(check(false, 0));
    fill_cells(198);
    EXPECT_TRUE(check(false, 3));
    fill_cells(199);
    EXPECT_FALSE(check(false, 3));
}
