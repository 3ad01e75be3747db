#include "tutorial/tutorial_base.h"

#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "planet/vox.h"

namespace {

// A steep hill: the natural ground rises 1 layer every 2 columns along x.
int hill(const glm::dvec3& dir) {
    const GeomLocation l = Geom::locate(dir * Geom::RADIUS);
    return 60 + int(std::floor((l.i - TutorialBase::C) / 2.0));
}

TutorialBase built(int zone_done = 0) {
    TutorialBase b;
    b.build([](const glm::dvec3&) { return 70; }, 58, zone_done);
    return b;
}

glm::ivec2 local(const TutorialBase& b, const glm::dvec3& p) {
    const BlockCell c = Geom::block_at(p);
    return b.local_of(c.face, c.i, c.j);
}

}  // namespace

TEST(TutorialBase, the_overlay_reaches_twelve_columns_past_the_fence_and_blends_to_the_natural_height) {
    TutorialBase b;
    EXPECT_EQ(b.local_of(TutorialBase::FACE, TutorialBase::C, TutorialBase::C), TutorialBase::OUT);  // before a build
    EXPECT_EQ(b.layer(), -1);
    b.build(hill, 58, 0);
    const int base = b.layer();
    EXPECT_GE(base, 60);
    EXPECT_EQ(b.local_of(TutorialBase::FACE, TutorialBase::C + 88, TutorialBase::C), glm::ivec2(88, 0));
    EXPECT_EQ(b.local_of(TutorialBase::FACE, TutorialBase::C + 89, TutorialBase::C), TutorialBase::OUT);
    EXPECT_EQ(b.local_of(TutorialBase::FACE + 1, TutorialBase::C, TutorialBase::C), TutorialBase::OUT);
    EXPECT_EQ(b.height_at(88, 0, 200), 200);                                         // edge 12: natural
    EXPECT_EQ(b.height_at(82, 0, base + 20), base + 10);                             // edge 6: halfway
    EXPECT_EQ(b.height_at(76, 0, base + 40), base);                                  // on the fence
    EXPECT_EQ(b.height_at(30, 20, -5), base);                                        // inside
    // The base is the rounded mean of the samples, and a second build with
    // the same progress keeps it even if the ground would answer otherwise.
    b.build([](const glm::dvec3&) { return 10; }, 58, 0);
    EXPECT_EQ(b.layer(), base);
    b.build([](const glm::dvec3&) { return 10; }, 58, 3);
    EXPECT_EQ(b.layer(), 60);  // at least sea + 2
}

TEST(TutorialBase, cells_hold_floor_walls_gates_and_zone_blocks) {
    const TutorialBase b = built();
    struct Row {
        int x, z, a;
        BlockId want;
    };
    const Row rows[] = {
        {0, 0, 0, Vox::COBBLE},          // path square of the lobby
        {3, 5, 0, Vox::GRASS},           // plain floor
        {-9, 20, 6, Vox::GLASS},         // outer fence top
        {25, 12, 4, Vox::GLASS},         // inner wall top
        {25, 12, 5, -1},                 // above an inner wall
        {8, 0, 2, Vox::AIR},             // gate 0 is open from the start
        {25, 0, 2, Vox::GLASS},          // gate 1 is closed at progress 0
        {25, 0, 4, Vox::STONE_BRICK},    // its lintel
        {25, 2, 3, Vox::STONE_BRICK},    // its post
        {29, 3, 1, Vox::BRICK},          // zone 1 first step
        {36, -4, 4, Vox::STONE_BRICK},   // zone 1 ladder tower
        {72, -4, 5, Vox::LOG},           // zone 3 trunk
        {72, -4, 7, Vox::LEAVES},        // above the trunk
        {70, -6, 4, -1},                 // a crown corner stays open
        {49, 14, 1, Vox::IRON_ORE},      // zone 5 ore
        {14, 12, 2, Vox::AIR},           // zone 7 house inside
        {14, 14, 1, Vox::AIR},           // its doorway
        {12, 10, 4, Vox::PLANKS},        // its roof
        {-3, 14, 0, Vox::COBBLE},        // zone 8 pad
        {11, 30, 1, Vox::STONE_BRICK},   // hall stand 0
        {3, 5, 9, -1},                   // past the stored layers
        {77, 0, 0, -1},                  // outside the rectangle
    };
    for (const Row& r : rows) EXPECT_EQ(b.cell(r.x, r.z, r.a), r.want) << r.x << "," << r.z << " a=" << r.a;
    for (int x = TutorialBase::X0; x <= TutorialBase::X1; ++x)
        for (int z = TutorialBase::Z0; z <= TutorialBase::Z1; ++z) ASSERT_GE(b.cell(x, z, 0), 0);
}

TEST(TutorialBase, gates_open_with_the_progress) {
    for (int done : {0, 4, 10}) {
        const TutorialBase b = built(done);
        for (int g = 0; g < TutorialBase::GATES; ++g) {
            const bool open = g == 0 || g == 11 || done >= g;
            EXPECT_EQ(TutorialBase::gate_open_at_start(g, done), open) << g;
            const std::vector<glm::ivec3> cells = TutorialBase::gate_blocks(g);
            ASSERT_EQ(cells.size(), 9u);
            for (const glm::ivec3& c : cells) EXPECT_EQ(b.cell(c.x, c.y, c.z), open ? Vox::AIR : Vox::GLASS) << g;
        }
    }
    EXPECT_TRUE(TutorialBase::gate_blocks(12).empty());
    EXPECT_TRUE(TutorialBase::gate_blocks(-1).empty());
    EXPECT_EQ(TutorialBase::gate_blocks(4)[0], glm::ivec3(67, 8, 1));  // along x on the z = 8 line
}

TEST(TutorialBase, the_lock_keeps_floor_walls_and_heights_and_frees_the_margin_and_zone_blocks) {
    const TutorialBase b = built();
    const int base = b.layer();
    struct Row {
        int x, z, a;
        bool placing, locked;
    };
    const Row rows[] = {
        {3, 5, 0, false, true},    // the floor
        {3, 5, -4, false, true},   // below it
        {48, 4, 1, false, false},  // the zone 2 dirt heap
        {3, 5, 3, true, false},    // placing three layers up
        {3, 5, 4, true, true},     // placing at the fence top
        {72, -3, 6, false, false}, // a leaf at a = 6
        {25, 12, 1, false, true},  // an inner wall
        {8, 0, 2, true, true},     // a gate opening
        {-9, 5, 7, false, true},   // the fence line above its top
        {80, 0, 1, false, false},  // the blend margin
        {80, 0, 0, false, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(b.locked(TutorialBase::FACE, TutorialBase::C + r.x, TutorialBase::C + r.z, base + r.a, r.placing),
                  r.locked)
            << r.x << "," << r.z << " a=" << r.a;
    EXPECT_FALSE(TutorialBase().locked(TutorialBase::FACE, TutorialBase::C, TutorialBase::C, 0));  // nothing built
}

TEST(TutorialBase, positions_lie_in_their_cells_on_the_floor) {
    const TutorialBase b = built();
    const double floor = Geom::layer_radius(b.layer() + 1);
    struct Row {
        int zone;
        glm::dvec2 over;
    };
    for (const Row& r : {Row{0, {0.5, 0.5}}, Row{1, {29.0, 0.5}}, Row{4, {68.5, 12.0}}}) {
        const glm::dvec3 p = b.zone_start(r.zone);
        EXPECT_NEAR(glm::length(p), floor + 1.0, 1e-9);
        const GeomLocation l = Geom::locate(p);
        EXPECT_NEAR(l.i - TutorialBase::C, r.over.x, 1e-6);
        EXPECT_NEAR(l.j - TutorialBase::C, r.over.y, 1e-6);
        EXPECT_EQ(b.seq_at(p), r.zone <= 0 ? 0 : r.zone + 1);
    }
    EXPECT_EQ(b.seq_at(b.seq_point(TutorialBase::HALL, 0, 0)), TutorialBase::HALL);
    EXPECT_EQ(b.seq_at(b.floor_point(51.5, 34.5)), -1);  // cell (2, 3) is not walked
    EXPECT_EQ(b.seq_at(b.floor_point(8.5, 3.5)), -1);    // a wall line
    EXPECT_TRUE(b.on_wall_line(b.floor_point(8.5, 3.5)));
    EXPECT_FALSE(b.contains(b.floor_point(-8.5, 3.5)));  // on the fence line
    EXPECT_TRUE(b.contains(b.floor_point(-7.5, 3.5)));
    EXPECT_NEAR(b.height_above_floor(b.zone_point(3, 0, 0, 2.5)), 2.5, 1e-9);
    std::set<std::pair<int, int>> stands;
    for (int k = 0; k < TutorialBase::HALL_STANDS; ++k) {
        const glm::ivec2 c = TutorialBase::hall_col(k);
        stands.insert({c.x, c.y});
        EXPECT_EQ(b.seq_at(b.hall_point(k)), TutorialBase::HALL);
        EXPECT_EQ(local(b, b.hall_point(k)), c);
    }
    EXPECT_EQ(stands.size(), 14u);
    EXPECT_EQ(TutorialBase::zone_col(4, 1, 2), glm::ivec2(66, 18));  // forward +z, side -x
}
