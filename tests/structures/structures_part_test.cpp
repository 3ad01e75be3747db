#include "structures/structures_part.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planet/vox.h"
#include "sky/planet_table.h"
#include "structures/ruins.h"
#include "world/world_fixture.h"

TEST(StructuresPart, starter_ruins_follow_the_crash_site_once_at_the_city_centre) {
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(0));
    std::vector<glm::dvec3> pods;
    s.world->part<StructuresPart>()->place_pod = [&](World&, const glm::dvec3& at, const glm::dvec3&) {
        pods.push_back(at);
    };
    s.body->pos = s.world->get_spawn_position();
    s.follow();
    ASSERT_TRUE(s.world->terrain().city_site().present);
    EXPECT_FALSE(s.world->_wreck_placed);
    // The crash site waits for the ground under the spawn point, then puts
    // its pod 4.5 m east of it, on the ground.
    for (int k = 0; k < 20000 && !s.world->_wreck_placed; ++k) {
        s.frame();
        EXPECT_EQ(s.world->find_child("StarterRuins"), nullptr);
        s.world->pipeline().finish_running();
    }
    ASSERT_TRUE(s.world->_wreck_placed);
    ASSERT_EQ(pods.size(), 1u);
    const glm::dvec3 spawn = s.world->get_spawn_position(), up = glm::normalize(spawn);
    const glm::dvec3 flat = pods[0] - spawn - up * glm::dot(pods[0] - spawn, up);
    EXPECT_NEAR(glm::length(flat), StructuresPart::POD_EAST, 0.05);
    EXPECT_NE(s.world->get_block_at(pods[0] - glm::normalize(pods[0]) * 0.5), Vox::AIR);
    EXPECT_EQ(s.world->get_block_at(pods[0] + glm::normalize(pods[0]) * 0.5), Vox::AIR);
    s.frame();
    auto* ruins = dynamic_cast<Ruins*>(s.world->find_child("StarterRuins"));
    ASSERT_NE(ruins, nullptr);
    EXPECT_EQ(ruins->centre, s.world->terrain().city_site().centre);
    s.frame();
    EXPECT_EQ(s.world->find_child("StarterRuins2"), nullptr);
}
