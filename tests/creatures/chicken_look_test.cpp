/*
 * A hen and a chick are hatched into a flat world and synced into an empty holder, which must gain
 * one look for each. The hen is then killed, and a second sync must remove her look and leave the
 * other.
 */
#include "creatures/chicken_look.h"

#include <gtest/gtest.h>

#include "creatures/animal_life.h"
#include "creatures/flat_life.h"

TEST(ChickenLooks, each_chicken_gets_a_look_that_follows_it_and_goes_with_it) {
    FlatLife world;
    AnimalLife life;
    life.set_world(&world);
    Chicken* hen = life.spawn_hatched(FlatLife::ground(2000.5, 2000.5), false, false, 1, 0);
    life.spawn_hatched(FlatLife::ground(2003.5, 2000.5), true, false, 0, 0);
    engine::Node3D holder;
    ChickenLooks looks;
    looks.sync(holder, life.chickens());
    ASSERT_EQ(holder.child_count(), 2);
    auto* look = dynamic_cast<engine::Node3D*>(holder.children()[0]);
    ASSERT_NE(look, nullptr);
    EXPECT_LT(glm::length(glm::dvec3(look->position) - hen->position()), 0.01);
    // The body and both legs hang on the model root; the rest on the body.
    auto* model = look->find_child("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->child_count(), 3);
    hen->take_damage(5);
    // 130 steps of 1/60 s make about 2.17 s, just past the two seconds for which a dead hen stays.
    for (int n = 0; n < 130; ++n) life.physics_step(1.0 / 60.0);
    looks.sync(holder, life.chickens());
    EXPECT_EQ(holder.child_count(), 1);
}
