// The game scene's links: each part's interface answers for the scene's own
// Player, sky clock and seed once the scene runs, so a link that forgets a
// part, or an adapter that follows the wrong node, shows here.
#include <gtest/gtest.h>

#include "creatures/apple_trees.h"
#include "items/items_part.h"
#include "player/hero_scene.h"
#include "sky/ship_rider.h"
#include "sky/ships_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/solar_system.h"
#include "world/trees_part.h"

TEST(SceneLinks, the_ships_and_the_planet_switch_follow_the_scenes_player) {
    HeroScene s;
    s.frames(3);
    ShipsPart* ships = s.world->part<ShipsPart>();
    ASSERT_NE(ships, nullptr);
    ShipWorld* links = ships->ship_world();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->local_player(), s.player);
    EXPECT_FALSE(links->online());
    EXPECT_EQ(links->system(), s.world->parent()->find_child("SolarSystem"));
    ShipRider* rider = links->local_rider();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->rider_node(), s.player);
    EXPECT_EQ(links->local_rider(), rider) << "the adapter is kept while the Player stays";
    // The World's start joined the solar system's planet switch to the same Player.
    auto* sys = dynamic_cast<SolarSystem*>(links->system());
    ASSERT_NE(sys, nullptr);
    SolarSystemWorld* planet_switch = sys->world_links();
    ASSERT_NE(planet_switch, nullptr);
    EXPECT_EQ(planet_switch->player_node(), s.player);
    const auto pose = planet_switch->player_pose();
    ASSERT_TRUE(pose.has_value());
    EXPECT_EQ(pose->first, s.player->position_d());
    const glm::dvec3 to = s.player->position_d() + glm::normalize(s.player->position_d()) * 2.0;
    planet_switch->place_player(to, pose->second);
    EXPECT_NEAR(glm::length(s.player->position_d() - to), 0.0, 1e-9);
}

TEST(SceneLinks, the_items_read_the_sky_clock_and_the_trees_the_worlds_seed) {
    HeroScene s;
    s.frames(2);
    const SkyPart* sky = s.world->part<SkyPart>();
    ASSERT_TRUE(sky && sky->sky());
    ItemsPart* items = s.world->part<ItemsPart>();
    ASSERT_NE(items, nullptr);
    sky->sky()->time_of_day = 0.61;
    const std::optional<DayTime> day = items->day_clock();
    ASSERT_TRUE(day.has_value());
    EXPECT_DOUBLE_EQ(day->time_of_day, 0.61);
    EXPECT_EQ(day->day, sky->sky()->day);
    EXPECT_GT(items->unix_seconds(), 1.0e9);
    const TreesPart* trees = s.world->part<TreesPart>();
    ASSERT_NE(trees, nullptr);
    int apple_trees = 0;
    for (int i = 0; i < 400; ++i) {
        const bool want = AppleTrees::is_apple_tree(4, 1000 + i, 2000, s.world->world_seed);
        EXPECT_EQ(trees->is_apple_tree(4, 1000 + i, 2000), want) << i;
        apple_trees += want;
    }
    EXPECT_GT(apple_trees, 0) << "the sample should hold an apple tree";
}
