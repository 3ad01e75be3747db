// The three overlay shaders drawn by the GL canvas at fixed uniforms and a
// fixed time, over a grey screen: where each one must and must not paint.
// Frames are saved under render_frames/ for a look.
#include "ui/hud_shaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/geometric.hpp>

#include "../render/gl_fixture.h"
#include "engine/render/shader_material.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_canvas.h"

namespace {

constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};

class HudShadersGl : public GlSuite<640, 360> {
protected:

    // A grey screen with one full-screen rectangle drawn by the shader.
    engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& mat, const char* name) {
        // The grey rectangle is added before the veil so that the shader is painted over it. The
        // layout pass gives both full-screen rectangles their size before the frame is drawn.
        engine::UiCanvas ui;
        ui.viewport_size = {W, H};
        auto* back = ui.make_child<engine::ColorRect>("Back", GREY);
        back->set_full_rect();
        auto* veil = ui.make_child<engine::ColorRect>("Veil");
        veil->set_full_rect();
        veil->material = mat;
        ui.update_layout();
        return frame(&ui, name);
    }
    // Takes fractions from 0 to 1 and scales them by the last pixel index, so 1.0 stays inside the
    // image. The result is cut to a whole pixel: 0.5, 0.5 reads pixel 319, 179. Alpha is dropped.
    static glm::vec3 at(const engine::Image& img, float fx, float fy) {
        return glm::vec3(img.get_pixel(int(fx * (W - 1)), int(fy * (H - 1))));
    }
};

}  // namespace

TEST_F(HudShadersGl, the_scope_is_a_round_view_in_black_with_cyan_marks) {
    auto mat = std::make_shared<engine::ShaderMaterial>(HudShaders::scope());
    mat->set_param("aspect", float(W) / float(H));
    const engine::Image img = draw(mat, "hud_scope");
    EXPECT_LT(glm::length(at(img, 0.02f, 0.05f)), 0.02f) << "outside the circle: black";
    // Multiplying by H / W turns a share of the height into a share of the width. 0.44 of the
    // height is about 158 px to the right of the centre, the same distance on screen as 0.44 would
    // be vertically.
    EXPECT_LT(glm::length(at(img, 0.5f + 0.44f * H / W, 0.5f)), 0.05f) << "just outside the rim";
    // 36 px to the right and 36 px up, far enough from the centre to miss the marks there.
    const glm::vec3 inside = at(img, 0.5f + 0.1f * H / W, 0.5f - 0.1f);
    EXPECT_NEAR(inside.r, 0.5f, 0.03f) << "the clear view, barely vignetted";
    const glm::vec3 dot = at(img, 0.5f, 0.5f);
    EXPECT_GT(dot.b, 0.8f);
    EXPECT_GT(dot.b, dot.r + 0.2f) << "the centre dot is cyan";
}

TEST_F(HudShadersGl, the_haze_rises_from_the_edges_and_leaves_the_centre_clear) {
    auto mat = std::make_shared<engine::ShaderMaterial>(HudShaders::haze());
    mat->set_param("strength", 0.85f);
    mat->set_param("t", 0.0f);
    const engine::Image img = draw(mat, "hud_haze");
    EXPECT_NEAR(glm::length(at(img, 0.5f, 0.5f) - glm::vec3(GREY)), 0.0f, 0.02f);
    // Green must lead both red and blue, which a plain darkening or brightening of the grey could
    // not give.
    const glm::vec3 corner = at(img, 0.02f, 0.02f);
    EXPECT_GT(corner.g, corner.r + 0.1f);
    EXPECT_GT(corner.g, corner.b + 0.2f);
}

TEST_F(HudShadersGl, the_burn_veil_burns_at_the_edges_and_the_sleeves_only) {
    auto mat = std::make_shared<engine::ShaderMaterial>(HudShaders::burn());
    mat->set_param("amount", 1.0f);
    const engine::Image img = draw(mat, "hud_burn");
    EXPECT_NEAR(glm::length(at(img, 0.5f, 0.45f) - glm::vec3(GREY)), 0.0f, 0.05f) << "the middle stays clear";
    // Reads row 358 of 0 to 359, right at the bottom.
    const glm::vec3 edge = at(img, 0.5f, 0.998f);
    EXPECT_GT(edge.r, edge.b + 0.3f) << "flames at the bottom edge";
    // Pixel 83, 341 lies 18 rows above the last one.
    const glm::vec3 sleeve = at(img, 0.13f, 0.95f);
    EXPECT_GT(sleeve.r, sleeve.b + 0.3f) << "a tongue of fire over the left arm";
    // A second material with the amount at zero must leave grey the very pixel that burned above.
    auto off = std::make_shared<engine::ShaderMaterial>(HudShaders::burn());
    off->set_param("amount", 0.0f);
    const engine::Image none = draw(off, "hud_burn_off");
    EXPECT_NEAR(glm::length(at(none, 0.5f, 0.998f) - glm::vec3(GREY)), 0.0f, 0.02f);
}
