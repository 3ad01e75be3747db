#include "structures/structures_part.h"

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "structures/ruins.h"
#include "world/world_fixture.h"

TEST(StructuresPart, starter_ruins_follow_the_crash_site_once_at_the_city_centre) {
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(0));
    s.follow();
    ASSERT_TRUE(s.world->terrain().city_site().present);
    EXPECT_FALSE(s.world->_wreck_placed);
    s.frame();  // the placeholder site marks itself placed
    EXPECT_TRUE(s.world->_wreck_placed);
    EXPECT_EQ(s.world->find_child("StarterRuins"), nullptr);
    s.frame();
    auto* ruins = dynamic_cast<Ruins*>(s.world->find_child("StarterRuins"));
    ASSERT_NE(ruins, nullptr);
    EXPECT_EQ(ruins->centre, s.world->terrain().city_site().centre);
    s.frame();
    EXPECT_EQ(s.world->find_child("StarterRuins2"), nullptr);
}
