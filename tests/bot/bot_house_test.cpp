#include "bot/bot_house.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/block_grid.h"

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
