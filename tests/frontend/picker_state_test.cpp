/*
 * Checks which code the picker opens on, how steps and the sex switch move it, when the model
 * turns, and how a model's box is fitted to the disk. PickerState keeps its code, greeting and
 * angle between calls, so their order matters here.
 */
#include "frontend/picker_state.h"

#include <gtest/gtest.h>

TEST(PickerState, opens_and_steps) {
    EXPECT_EQ(PickerState::opening_code(7, 2), 7);
    EXPECT_EQ(PickerState::opening_code(-1, -1), 0);
    EXPECT_EQ(PickerState::opening_code(-1, 4), 4);
    PickerState p(PickerState::opening_code(7, -1));
    EXPECT_EQ(Skins::title(p.code()), "Фермер-ботаник");
    PickerState e(1);
    // Codes come in pairs, so a step moves by two and wraps: 1 steps back to 11, and 11 steps on
    // to 1.
    e.step(-1);
    EXPECT_EQ(e.code(), 11) << "before the engineer comes the medic, same sex";
    e.step(+1);
    EXPECT_EQ(e.code(), 1);
    e.set_female(false);
    EXPECT_EQ(e.code(), 0);
}

TEST(PickerState, turns_only_when_idle_and_faces_the_camera_after_changes) {
    PickerState p(0);
    p.greet(2.0);
    EXPECT_FALSE(p.frame(1.0));
    EXPECT_EQ(p.turn_degrees, 0.0) << "no turning while it greets";
    EXPECT_TRUE(p.frame(1.5)) << "the greeting ends: idle";
    // Idle turning runs at 25 degrees a second, so 2.0 gives 50. While dragging, frame adds
    // nothing and drag(10.0) adds 6.
    p.frame(2.0);
    EXPECT_DOUBLE_EQ(p.turn_degrees, 50.0);
    p.dragging = true;
    p.frame(1.0);
    p.drag(10.0);
    EXPECT_DOUBLE_EQ(p.turn_degrees, 56.0);
    p.step(1);
    EXPECT_EQ(p.turn_degrees, 0.0);
    p.greet(0.0);  // a model without a greeting turns at once
    p.dragging = false;
    p.frame(1.0);
    EXPECT_DOUBLE_EQ(p.turn_degrees, 25.0);
}

TEST(PickerState, model_fit_stands_the_feet_on_the_disk) {
    const auto fit = ModelFit::of_box({-0.3, 0.0, -0.2}, {0.3, 0.9, 0.2});
    ASSERT_TRUE(fit.has_value());
    EXPECT_DOUBLE_EQ(fit->scale, 2.0);
    EXPECT_DOUBLE_EQ(fit->offset.y, 0.0);
    const auto raised = ModelFit::of_box({0, 1.0, 0}, {0, 2.8, 0});
    EXPECT_DOUBLE_EQ(raised->scale, 1.0);
    EXPECT_DOUBLE_EQ(raised->offset.y, -1.0);
    const auto sunk = ModelFit::of_box({0, -0.5, 0}, {0, 0.4, 0});
    EXPECT_DOUBLE_EQ(sunk->scale, 2.0);
    EXPECT_DOUBLE_EQ(sunk->offset.y, 1.0);
    EXPECT_FALSE(ModelFit::of_box({0, 0, 0}, {1, 0.0005, 1}).has_value());
}
