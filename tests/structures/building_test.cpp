// Building pieces: prices and paying, the privilege of cupboards, the
// placement rules on the block grid, damage and upgrades; and the wreck prop.
#include "structures/building.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "structures/wreck_prop.h"
#include "world/world_fixture.h"

TEST(Building, prices_and_paying_take_plank_kinds_in_order) {
    Inventory inv{{Vox::PLANKS, 2}, {Vox::BIRCH_PLANKS, 2}, {Vox::STONE_BRICK, 3}};
    EXPECT_TRUE(Building::can_afford(inv, Building::TIER_WOOD));
    EXPECT_FALSE(Building::can_afford(inv, Building::TIER_STONE));
    Building::pay(inv, Building::TIER_WOOD);
    EXPECT_FALSE(inv.count(Vox::PLANKS));
    EXPECT_FALSE(inv.count(Vox::BIRCH_PLANKS));
    Building::pay(inv, Building::TIER_STONE);  // takes what there is
    EXPECT_FALSE(inv.count(Vox::STONE_BRICK));
    EXPECT_TRUE(inv.empty());
    EXPECT_EQ(Building::cost_text(0), std::string(Vox::name(Vox::PLANKS)) + " x4");
    EXPECT_EQ(Building::cost_text(2), std::string(Vox::name(Vox::METAL_BLOCK)) + " x2");
    EXPECT_EQ(Building::make_key(Building::WALL, 4, 10, 11, 70, 2), "1:4:10:11:70:2");
    EXPECT_EQ(Building::edge_offset(7), glm::ivec2(0, -1));
}

TEST(Building, cupboards_keep_24_m_for_their_owner) {
    Building b;
    const glm::dvec3 c(0, 0, 3000), east(1, 0, 0);
    b.add_cupboard(c, "аня");
    EXPECT_FALSE(b.may_build_at(c + east * 24.0, "боря"));
    EXPECT_TRUE(b.may_build_at(c + east * 24.01, "боря"));
    EXPECT_TRUE(b.may_build_at(c + east * 3.0, "аня"));
    b.add_cupboard(c + east * 10.0, "боря");
    EXPECT_EQ(b.privilege_owner(c + east * 5.0), "боря");  // equal distance: the later one
    EXPECT_EQ(b.privilege_owner(c + east * 60.0), "");
}

TEST(Building, placement_rules_damage_and_upgrades_on_the_real_grid) {
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(0));
    const int f = 4, i = 2000, j = 2000, y = 70;
    s.put_body_over(ChunkKey{f, i / 16, j / 16});
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    Building b;
    b.world = s.world;
    // Ground of stone under air, written into the world's journal and chunks.
    for (int di = -1; di <= 2; ++di)
        for (int dj = -1; dj <= 2; ++dj) {
            s.world->set_block_ijy(f, i + di, j + dj, y - 1, Vox::STONE);
            for (int k = 0; k < 6; ++k) s.world->set_block_ijy(f, i + di, j + dj, y + k, Vox::AIR);
        }
    ASSERT_EQ(s.world->get_block_ijy(f, i, j, y - 1), Vox::STONE);
    EXPECT_FALSE(b.can_place(Building::FOUNDATION, f, i, j, y + 3));  // air above air
    ASSERT_NE(b.place(Building::FOUNDATION, Building::TIER_STONE, f, i, j, y), nullptr);
    EXPECT_FALSE(b.can_place(Building::FOUNDATION, f, i, j, y));  // the same key
    EXPECT_FALSE(b.can_place(Building::WALL, f, i, j, y, 4));
    EXPECT_FALSE(b.can_place(Building::WALL, f, i + 1, j, y, 0));  // no foundation there
    ASSERT_NE(b.place(Building::WALL, Building::TIER_WOOD, f, i, j, y, 3), nullptr);
    // Two layers up: over the cell's own wall, and over the cell (i, j - 1)
    // whose +j neighbour holds the wall on its -j edge.
    EXPECT_TRUE(b.can_place(Building::FLOOR, f, i, j, y + 2));
    EXPECT_TRUE(b.can_place(Building::FLOOR, f, i, j - 1, y + 2));
    EXPECT_FALSE(b.can_place(Building::FLOOR, f, i, j, y + 3));
    EXPECT_FALSE(b.can_place(Building::FLOOR, f, i + 2, j, y + 2));
    const std::string wall = Building::make_key(Building::WALL, f, i, j, y, 3);
    EXPECT_FALSE(b.upgrade(wall, Building::TIER_WOOD));
    EXPECT_TRUE(b.upgrade(wall, Building::TIER_METAL));
    EXPECT_DOUBLE_EQ(b.pieces.at(wall).hp, 850.0);
    EXPECT_FALSE(b.damage(wall, 849.0));
    EXPECT_TRUE(b.damage(wall, 1.0));
    EXPECT_FALSE(b.pieces.count(wall));
    // The foundation's node stands on the cell's floor, its box 0.1 m up.
    const Building::PieceRecord* fd = b.piece_at(Building::FOUNDATION, f, i, j, y);
    ASSERT_NE(fd, nullptr);
    EXPECT_LT(glm::distance(glm::dvec3(fd->node->position), Geom::node_position(f, i + 0.5, j + 0.5, y)), 1e-3);
    const Building::Ghost g = b.make_ghost(Building::WALL, 0, f, i, j, y, 0, false);
    ASSERT_TRUE(g.mesh);
    EXPECT_FALSE(g.mesh->cast_shadow);
    b.clear_all();
    EXPECT_TRUE(b.pieces.empty() && b.cupboards.empty());
}

TEST(WreckProp, builds_its_pieces_and_stands_upright_near_a_pole) {
    engine::SceneTree tree;
    auto* w = static_cast<WreckProp*>(tree.root()->add_child(std::make_unique<WreckProp>()));
    EXPECT_EQ(w->piece_count(), 12);
    w->place = glm::normalize(glm::dvec3(0.1, 1.0, 0.0)) * 3000.0;
    w->align_to_surface();
    const glm::dvec3 u = glm::normalize(w->place);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(1, 0, 0), u));
    EXPECT_LT(glm::distance(glm::dvec3(w->basis[0]), east), 1e-5);
    EXPECT_LT(glm::distance(glm::dvec3(w->basis[2]), glm::cross(u, east)), 1e-5);  // z is north
}
