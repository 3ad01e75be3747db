#include "bot/food_seen.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/vec3.hpp>

namespace {

const glm::dvec3 ME{0.0, 0.0, 0.0};
const glm::dvec3 APPLES{25.0, 0.0, 0.0};

}  // namespace

// A place food was seen is walked for once. When the walk there never got
// close (no way to it) the food still lies in sight: the looks every few
// seconds noted it afresh and the bot was sent for it again and again from
// where it stood. Food seen there again after a look found it gone, or left
// lying by a bot that got there, is noted as before.
TEST(FoodSeen, a_place_walked_for_and_not_reached_is_not_noted_again_while_its_food_lies_there) {
    const auto walked_for = [](FoodSeen& seen) {
        seen.look(ME, 40.0, {APPLES});
        return seen.take_nearest(ME, 90.0, {}) == APPLES;
    };
    {
        FoodSeen seen;
        ASSERT_TRUE(walked_for(seen));
        for (int k = 0; k < 3; ++k) seen.look(ME, 40.0, {APPLES});
        EXPECT_EQ(seen.take_nearest(ME, 90.0, {}), std::nullopt) << "sent for the same food again";
        // The food went; later some lies there again.
        seen.look(ME, 40.0, {});
        EXPECT_TRUE(walked_for(seen));
    }
    {
        FoodSeen seen;
        ASSERT_TRUE(walked_for(seen));
        // The bot got there and left some lying, then walked back.
        seen.look(APPLES, 40.0, {APPLES});
        EXPECT_EQ(seen.take_nearest(ME, 90.0, {}), APPLES);
    }
}
