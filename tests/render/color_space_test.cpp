// The sRGB transfer curves that carry authored colours into linear light.
#include "engine/render/color_space.h"

#include <gtest/gtest.h>

#include "engine/render/null_renderer.h"
#include "scene_helpers.h"

using namespace engine;

// Checks both directions against the same table, so the two curves must also be inverses of each
// other within the tolerance.
TEST(ColorSpace, decodes_and_encodes_with_the_standard_curves) {
    struct Case {
        float srgb, linear;
    };
    // 0.04045 is where the straight part near black meets the power curve: 0.04045 / 12.92 is
    // 0.0031308. Above it, 0.5 gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.21404.
    const Case cases[] = {{0.0f, 0.0f}, {0.04045f, 0.0031308f}, {0.2f, 0.0331048f}, {0.5f, 0.2140411f},
                          {0.8f, 0.6038273f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ColorSpace::srgb_to_linear(c.srgb), c.linear, 1e-5f) << c.srgb;
        EXPECT_NEAR(ColorSpace::linear_to_srgb(c.linear), c.srgb, 1e-5f) << c.linear;
    }
    EXPECT_EQ(ColorSpace::srgb_to_linear(-0.5f), 0.0f) << "negative light is none";
    EXPECT_GT(ColorSpace::srgb_to_linear(1.5f), 1.5f) << "HDR values follow the curve";
    const glm::vec4 c = ColorSpace::srgb_to_linear(glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(c.a, 0.5f) << "alpha is coverage, never converted";
    EXPECT_NEAR(c.r, 0.2140411f, 1e-5f);
}

// The node keeps its authored sRGB colour and the packet holds the decoded one. Channels at 0.5, 1
// and 0.2 show that each is converted by itself and that full brightness stays 1.
TEST(ColorSpace, frame_packet_carries_light_colours_as_linear_light) {
    auto root = make_scene();
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->color = {0.5f, 1.0f, 0.2f};
    NullRenderer r;
    r.render(root.get(), {320, 240});
    ASSERT_EQ(r.last_packet().lights.size(), 1u);
    const glm::vec3 c = r.last_packet().lights[0].color;
    EXPECT_NEAR(c.r, 0.2140411f, 1e-5f);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_NEAR(c.b, 0.0331048f, 1e-5f);
}
