/*
 * Aims a FreeCamera at the ground of a loaded world and checks that FreeDig removes the block the
 * ray hits, and nothing when the ground is too far away.
 */
#include "world/free_dig.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "planet/block_access.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/free_camera.h"
#include "world/world_fixture.h"

TEST(FreeDig, digs_the_block_under_the_crosshair_within_reach) {
    WorldScene s;
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    // Columns 165, 165 lie in chunk 10, 10 of face 4, as 165 / 16 = 10.
    give_data(w, {{4, 10, 10}});
    auto* cam = s.world->parent()->make_child<FreeCamera>();
    const glm::dvec3 ground = Geom::direction(4, 165.5, 165.5) * Geom::layer_radius(62);
    const glm::dvec3 up = glm::normalize(ground);
    const glm::dvec3 east = Geom::grid_axes(4, 165.5, 165.5)[0];
    cam->place(ground + up * 3.0, -up + east * 0.1);
    // The target is noted before digging, because afterwards the same ray would pass through the
    // emptied cell.
    const std::optional<RayHit> aim = w.raycast(cam->followed_position(), cam->forward(), FreeDig::REACH);
    ASSERT_TRUE(aim.has_value());
    EXPECT_EQ(aim->id, Vox::GRASS);
    EXPECT_TRUE(FreeDig::dig_under_crosshair(w, *cam));
    EXPECT_EQ(w.get_block_ijy(aim->block.face, aim->block.i, aim->block.j, aim->block.y), Vox::AIR);
    // Nothing within reach: nothing dug.
    cam->place(ground + up * 20.0, -up + east * 0.1);
    EXPECT_FALSE(FreeDig::dig_under_crosshair(w, *cam));
}
