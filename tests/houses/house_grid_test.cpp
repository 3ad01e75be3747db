// The house test, the in-house path and the walking path on small block maps
// built in code: a stone slab with rooms carved into a stone block.
#include <gtest/gtest.h>

#include <map>

#include <glm/geometric.hpp>

#include "houses/house_grid.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace hg = house_grid;

namespace {

constexpr int F = Geom::FACE_PZ, I0 = 2000, J0 = 2000, Y = 65;

// Air everywhere above layer Y - 1, stone at and below it, plus what is set.
struct Blocks {
    std::map<BlockCell, int> set;
    int at(int f, int i, int j, int y) const {
        auto it = set.find({f, i, j, y});
        if (it != set.end()) return it->second;
        return y < Y ? Vox::STONE : Vox::AIR;
    }
    hg::Blocks reader() const {
        return [this](int f, int i, int j, int y) { return at(f, i, j, y); };
    }
    void put(int di, int dj, int y, int b) { set[{F, I0 + di, J0 + dj, y}] = b; }
    // A closed room of w x h floor cells at (0..w-1, 0..h-1) with walls of
    // `wall` and a roof two layers up.
    void room(int w, int h, int wall = Vox::STONE) {
        for (int di = -1; di <= w; ++di)
            for (int dj = -1; dj <= h; ++dj) {
                const bool edge = di < 0 || dj < 0 || di >= w || dj >= h;
                put(di, dj, Y, edge ? wall : Vox::AIR);
                put(di, dj, Y + 1, edge ? wall : Vox::AIR);
                put(di, dj, Y + 2, Vox::PLANKS);
            }
    }
};

BlockCell at(int di, int dj, int y = Y) { return {F, I0 + di, J0 + dj, y}; }

}  // namespace

TEST(HouseTest, a_chest_makes_a_house_only_under_a_roof_inside_walls_with_a_diggable_wall) {
    struct Case {
        const char* what;
        int w, h, wall;
        bool house;
        size_t cells;
    };
    const Case cases[] = {
        {"2 x 2 stone room", 2, 2, Vox::STONE, true, 4},
        {"3 cells", 3, 1, Vox::STONE, false, 0},
        {"glass walls only", 3, 3, Vox::GLASS, false, 0},
        {"metal walls only", 3, 3, Vox::METAL_BLOCK, false, 0},
        {"13 x 13 hall: the fill stops past 160 cells", 13, 13, Vox::STONE, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks b;
        b.room(c.w, c.h, c.wall);
        // The chest stands in the middle of a big room, else in its corner.
        const BlockCell chest = c.w > 10 ? at(6, 6) : at(0, 0);
        const std::optional<hg::HouseShape> s = hg::analyze(b.reader(), chest);
        ASSERT_EQ(s.has_value(), c.house);
        if (!s) continue;
        if (c.cells > 0) {
            EXPECT_EQ(s->list.size(), c.cells);
        } else {
            EXPECT_GE(s->list.size(), size_t(hg::MAX_CELLS));
            EXPECT_LE(s->list.size(), size_t(hg::MAX_CELLS + 3));
        }
        EXPECT_EQ(s->list.front(), chest);
        for (const BlockCell& cell : s->list) {
            EXPECT_LE(std::abs(cell.i - chest.i), hg::HOUSE_R);
            EXPECT_LE(std::abs(cell.j - chest.j), hg::HOUSE_R);
        }
        EXPECT_FALSE(s->cands.empty());
    }
}

TEST(HouseTest, open_sides_water_and_the_face_edge) {
    // A long passage open at both ends: walls on two sides only.
    Blocks passage;
    for (int di = -10; di <= 10; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            passage.put(di, dj, Y, dj == 0 ? Vox::AIR : Vox::STONE);
            passage.put(di, dj, Y + 2, Vox::PLANKS);
        }
    EXPECT_FALSE(hg::analyze(passage.reader(), at(0, 0)).has_value());

    // Water on the floor is no house cell, and the fill does not cross it.
    Blocks wet;
    wet.room(5, 1);
    wet.put(2, 0, Y, Vox::WATER);
    const std::optional<hg::HouseShape> s = hg::analyze(wet.reader(), at(0, 0));
    EXPECT_FALSE(s.has_value()) << "two cells on the chest's side of the water";
    wet.room(5, 2);
    wet.put(2, 0, Y, Vox::WATER);
    const std::optional<hg::HouseShape> s2 = hg::analyze(wet.reader(), at(0, 0));
    ASSERT_TRUE(s2.has_value());
    EXPECT_FALSE(s2->has(at(2, 0)));

    // A chest at the last column of a face: beyond it reads as stone, a wall
    // and a burrow candidate.
    Blocks edge;
    const int last = Geom::COLS - 1 - I0;
    for (int dj = -1; dj <= 2; ++dj) {
        edge.put(last - 1, dj, Y, dj < 0 || dj > 1 ? Vox::STONE : Vox::AIR);
        edge.put(last, dj, Y, dj < 0 || dj > 1 ? Vox::STONE : Vox::AIR);
        edge.put(last - 2, dj, Y, Vox::STONE);
        edge.put(last - 1, dj, Y + 2, Vox::PLANKS);
        edge.put(last, dj, Y + 2, Vox::PLANKS);
    }
    const std::optional<hg::HouseShape> e = hg::analyze(edge.reader(), at(last, 0));
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(std::find(e->cands.begin(), e->cands.end(), hg::Candidate{at(last, 0), 0}) != e->cands.end());
}

TEST(HousePath, inside_one_house_and_out_of_it) {
    Blocks b;
    b.room(4, 3);
    const hg::HouseShape s = *hg::analyze(b.reader(), at(0, 0));
    const std::vector<glm::dvec3> p = hg::house_path(s, at(0, 0), at(3, 2));
    ASSERT_EQ(p.size(), 5u) << "five steps on four sides";
    EXPECT_LT(glm::length(p.back() - hg::floor_point(at(3, 2))), 1e-9);
    EXPECT_TRUE(hg::house_path(s, at(1, 1), at(1, 1)).empty());
    const std::vector<glm::dvec3> out = hg::house_path(s, at(0, 0), at(9, 9));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(glm::length(out[0] - hg::floor_point(at(9, 9))), 1e-9);
}

TEST(WalkPath, climbs_one_block_drops_two_and_stops_by_a_wall) {
    const glm::dvec3 from = hg::floor_point(at(0, 0));
    const hg::PropBlocks none = [](const BlockCell&) { return false; };
    {
        // A straight run keeps only its ends, then the exact target.
        Blocks flat;
        const glm::dvec3 to = hg::floor_point(at(6, 0)) + glm::normalize(from) * 0.1;
        const std::vector<glm::dvec3> p = hg::walk_path(flat.reader(), none, from, to);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_LT(glm::length(p[0] - hg::floor_point(at(1, 0))), 1e-9);
        EXPECT_LT(glm::length(p[1] - hg::floor_point(at(6, 0))), 1e-9);
        EXPECT_EQ(p.back(), to);
    }
    {
        // A target inside a wall: the first walkable neighbour, not the target.
        Blocks wall;
        wall.put(5, 0, Y, Vox::STONE);
        wall.put(5, 0, Y + 1, Vox::STONE);
        const std::vector<glm::dvec3> p = hg::walk_path(wall.reader(), none, from, hg::floor_point(at(5, 0)));
        ASSERT_FALSE(p.empty());
        EXPECT_LT(glm::length(p.back() - hg::floor_point(at(6, 0))), 1e-9);
    }
    {
        // One step up onto a block, but not with a ceiling right above the walker.
        Blocks step;
        step.put(1, 0, Y, Vox::STONE);
        for (int dj = -13; dj <= 13; ++dj)
            if (dj != 0) step.put(1, dj, Y, Vox::STONE), step.put(1, dj, Y + 1, Vox::STONE), step.put(1, dj, Y + 2, Vox::STONE);
        const glm::dvec3 up_there = hg::floor_point(at(1, 0, Y + 1));
        EXPECT_FALSE(hg::walk_path(step.reader(), none, from, up_there).empty());
        step.put(0, 0, Y + 1, Vox::STONE);
        EXPECT_TRUE(hg::walk_path(step.reader(), none, from, up_there).empty());
    }
    {
        // Down two layers into a pit is a step; down three is none.
        Blocks pit;
        for (int dj = -13; dj <= 13; ++dj)
            if (dj != 0) pit.put(1, dj, Y, Vox::STONE), pit.put(1, dj, Y + 1, Vox::STONE);
        for (int dy = 1; dy <= 3; ++dy) pit.put(1, 0, Y - dy, Vox::AIR);
        EXPECT_TRUE(hg::walk_path(pit.reader(), none, from, hg::floor_point(at(1, 0, Y - 3))).empty());
        pit.put(1, 0, Y - 3, Vox::STONE);
        EXPECT_FALSE(hg::walk_path(pit.reader(), none, from, hg::floor_point(at(1, 0, Y - 2))).empty());
    }
    {
        // A prop standing in the only way blocks it.
        Blocks lane;
        for (int dj = -13; dj <= 13; ++dj)
            if (dj != 0) lane.put(2, dj, Y, Vox::STONE), lane.put(2, dj, Y + 1, Vox::STONE);
        const hg::PropBlocks crate = [](const BlockCell& c) { return c == at(2, 0); };
        EXPECT_TRUE(hg::walk_path(lane.reader(), crate, from, hg::floor_point(at(4, 0))).empty());
    }
}
