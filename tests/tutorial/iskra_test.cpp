/*
 * Steps a drone that has no course at 60 frames a second and reads its face back through the
 * uniforms, the face name and the hop. Each test keeps one drone throughout, so every check
 * depends on the time and emotes before it.
 */
#include "tutorial/iskra.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

TEST(Iskra, faces_switch_through_closed_eyes_and_return_to_the_base) {
    Iskra d;
    // From smile to laugh both eyes close within 1/12 s, show the arcs and reopen.
    d.emote("laugh", 1.0);
    // Five steps make exactly 1/12 s; the sixth gets clear of that boundary.
    for (int k = 0; k < 6; ++k) d.step(1.0 / 60.0);
    EXPECT_EQ(int(d.uniforms().eye_l.y), 1);
    EXPECT_EQ(int(d.uniforms().eye_r.y), 1);
    for (int k = 0; k < 60; ++k) d.step(1.0 / 60.0);
    EXPECT_EQ(d.current_face(), "smile");
    // A hold of 0 lasts until the next emote; happy then shows its pick for 1.8 s.
    d.emote("sleep", 0.0);
    for (int k = 0; k < 600; ++k) d.step(1.0 / 60.0);
    EXPECT_EQ(d.current_face(), "sleep");
    d.happy();
    EXPECT_NE(d.current_face(), "sleep");
    EXPECT_GT(d.hop(), 0.0);
    // These 2 s outlast the 1.8 s, and the face returns to the base smile, not to the sleep that
    // happy cut short.
    for (int k = 0; k < 120; ++k) d.step(1.0 / 60.0);
    EXPECT_EQ(d.current_face(), "smile");
    d.emote("no_such_face");
    EXPECT_EQ(d.current_face(), "smile");
}

TEST(Iskra, talking_moves_the_mouth_except_the_round_one_and_brightens_the_face) {
    Iskra d;
    d.talking = true;
    float lo = 1.0f, hi = 0.0f;
    for (int k = 0; k < 120; ++k) {
        d.step(1.0 / 60.0);
        lo = std::min(lo, d.uniforms().mouth_open);
        hi = std::max(hi, d.uniforms().mouth_open);
    }
    EXPECT_GT(hi - lo, 0.2f);
    EXPECT_FLOAT_EQ(d.uniforms().glow, 1.9f);
    d.emote("surprised", 5.0);
    // One second lets the mouth turn round before its range is measured afresh. With the second
    // measured after it, 2 s of the 5 s hold are used.
    for (int k = 0; k < 60; ++k) d.step(1.0 / 60.0);
    lo = 1.0f, hi = 0.0f;
    for (int k = 0; k < 60; ++k) {
        d.step(1.0 / 60.0);
        lo = std::min(lo, d.uniforms().mouth_open);
        hi = std::max(hi, d.uniforms().mouth_open);
    }
    EXPECT_GT(d.uniforms().mouth_round, 0.5f);
    EXPECT_LT(hi - lo, 0.01f);
    d.talking = false;
    d.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(d.uniforms().glow, 1.5f);
}
