// The quality tier follows the GL renderer's name.
#include "engine/render/render_quality.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(RenderQuality, a_software_rasteriser_gets_the_light_tier_and_a_gpu_the_full_one) {
    struct Case {
        const char* renderer;
        RenderQuality want;
    };
    // Rows that want FULL share words with rows that want LIGHT: the Radeon name holds "LLVM
    // 15.0.6" like the llvmpipe one, and the Intel name starts with "Mesa" like the swrast one.
    // Neither word alone may therefore decide the tier.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::LIGHT},
        {"softpipe", RenderQuality::LIGHT},
        {"Mesa DRI swrast", RenderQuality::LIGHT},
        {"Apple Software Renderer", RenderQuality::LIGHT},
        {"Software Rasterizer", RenderQuality::LIGHT},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", RenderQuality::FULL},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::FULL},
        {"", RenderQuality::FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(quality_for_renderer(c.renderer), c.want);
    }
    // The light tier is lighter in every column it sets.
    const RenderQualityRow& full = quality_row(RenderQuality::FULL);
    const RenderQualityRow& light = quality_row(RenderQuality::LIGHT);
    // Both comparisons are strict, so a light row that merely equals the full one fails. Soft
    // shadows are asserted on the full row alone.
    EXPECT_LT(light.shadow_map_size, full.shadow_map_size);
    EXPECT_LT(light.render_scale, full.render_scale);
    EXPECT_TRUE(full.soft_shadows);
}
