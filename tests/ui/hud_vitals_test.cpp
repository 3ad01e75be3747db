// Hearts and food, the toxin bar and haze, the burn veil, the scope, and
// the icon pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/shader_material.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"
#include "ui/hud_fixture.h"
#include "ui/hud_icons.h"
#include "hud_test_seam.h"

namespace {

// Full, half and empty icons of a row, read back from the textures it shows.
std::string row_of(const HUD& hud, const std::vector<engine::TextureRect*>& row) {
    // Each icon's texture is compared with the heart and the food set at once, so one helper reads
    // both rows. Index 2 gives F and index 1 gives h. Anything else gives a dot, so an unexpected
    // texture also reads as empty.
    std::string out;
    for (engine::TextureRect* icon : row)
        out += icon->texture() == HudTestSeam::tex_heart(hud)[2] || icon->texture() == HudTestSeam::tex_food(hud)[2] ? 'F'
               : icon->texture() == HudTestSeam::tex_heart(hud)[1] || icon->texture() == HudTestSeam::tex_food(hud)[1] ? 'h' : '.';
    return out;
}

float param(const engine::ShaderMaterial& m, const char* name) {
    // A missing parameter gives -1, a value none of the checks here expect, so it fails a
    // comparison instead of dereferencing null. A parameter that holds another type than float
    // makes std::get throw.
    const engine::ShaderParam* p = m.param(name);
    return p ? std::get<float>(*p) : -1.0f;
}

}  // namespace

TEST(HudVitals, icons_empty_from_the_right_two_points_an_icon) {
    struct Case {
        double value;
        const char* row;
    };
    // Values are rounded to whole points, two to an icon: 18.4 becomes 18 and shows nine full
    // icons, 19 adds a half one, 0.5 rounds up to one point and 0.49 down to none. Values outside
    // 0 to 20 are clamped, as -3 and 35 show.
    const Case cases[] = {{20, "FFFFFFFFFF"}, {19, "FFFFFFFFFh"}, {18.4, "FFFFFFFFF."}, {0.5, "h........."},
                          {0.49, ".........."}, {-3, ".........."}, {35, "FFFFFFFFFF"}};
    HudScene s;
    EXPECT_EQ(row_of(*s.hud, HudTestSeam::hearts(*s.hud)), "FFFFFFFFFF") << "full before the first push";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Health and food get the same number, so one expected string serves both rows. Food
        // therefore also empties from its right end, although that row is aligned to the right.
        s.hud->set_vitals(c.value, c.value);
        EXPECT_EQ(row_of(*s.hud, HudTestSeam::hearts(*s.hud)), c.row);
        EXPECT_EQ(row_of(*s.hud, HudTestSeam::foods(*s.hud)), c.row);
    }
    // Positions are read from the laid-out rectangles, so the layout has to run first.
    s.hud->update_layout();
    // Hearts start at the belt's left end, food ends at its right end, 96 to 74 px above the bottom.
    EXPECT_EQ(HudTestSeam::hearts(*s.hud)[0]->global_rect().position, glm::vec2(640 - 250, 720 - 96));
    // The tenth icon's right edge stops 2 px short of the belt's end at x = 890, hence the 2 added
    // below.
    const engine::Rect2 last = HudTestSeam::foods(*s.hud)[9]->global_rect();
    EXPECT_EQ(last.position.x + last.size.x + 2, 640 + 250);
}

TEST(HudToxin, the_bar_steps_colour_at_40_and_70_and_fills_to_100) {
    struct Case {
        double value;
        bool shown;
        float fill_px;
        glm::vec3 colour;
    };
    const glm::vec3 green{0.55f, 0.85f, 0.25f}, yellow{0.85f, 0.75f, 0.2f}, red{0.85f, 0.22f, 0.2f};
    // The full bar is 238 px for 100 points, so 40 gives 0.4 * 238 = 95.2 px. Both colour limits
    // belong to the upper band: 39.9 is still green, 40 is yellow and 70 is red. The bar is hidden
    // at 0.5 and shown at 0.6, while 150 is clamped to the full width and -5 to zero.
    const Case cases[] = {{0.5, false, 1.19f, green}, {0.6, true, 1.428f, green}, {39.9, true, 94.96f, green},
                          {40, true, 95.2f, yellow},  {70, true, 166.6f, red},    {150, true, 238, red},
                          {-5, false, 0, green}};
    HudScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        s.hud->set_toxin(c.value, false);
        s.hud->update_layout();
        EXPECT_EQ(HudTestSeam::toxin_bar(*s.hud)->visible, c.shown);
        // The offsets follow the value even while the bar is hidden. The laid-out size is compared
        // for a shown bar alone.
        EXPECT_NEAR(HudTestSeam::toxin_fill(*s.hud)->offset_right - HudTestSeam::toxin_fill(*s.hud)->offset_left, c.fill_px, 0.01f);
        if (c.shown) {
            EXPECT_NEAR(HudTestSeam::toxin_fill(*s.hud)->size().x, c.fill_px, 0.01f);
        }
        EXPECT_EQ(glm::vec3(HudTestSeam::toxin_fill(*s.hud)->color), c.colour);
    }
}

TEST(HudToxin, the_haze_is_made_once_beneath_everything_and_follows_nausea) {
    HudScene s;
    // A toxin level without nausea creates no haze, however far it is above the level that gives
    // one later.
    s.hud->set_toxin(60, false);
    EXPECT_EQ(HudTestSeam::haze(*s.hud), nullptr);
    s.hud->set_toxin(40, true);
    engine::ColorRect* haze = HudTestSeam::haze(*s.hud);
    ASSERT_NE(haze, nullptr);
    // Being child 0 of the root puts the haze beneath its siblings, and IGNORE keeps this full
    // layer from taking mouse input meant for them.
    EXPECT_EQ(HudTestSeam::root(*s.hud)->child(0), haze);
    EXPECT_EQ(haze->mouse_filter, engine::MouseFilter::IGNORE);
    auto& mat = *haze->material;
    // The strength follows (toxin - 30) / 70, held between 0.25 and 0.85. At 40 the formula gives
    // 0.14, so the floor applies; 60 gives 30 / 70 = 0.43 unchanged; at 150 the cap applies.
    EXPECT_FLOAT_EQ(param(mat, "strength"), 0.25f);
    s.hud->set_toxin(60, true);
    EXPECT_NEAR(param(mat, "strength"), 30.0 / 70.0, 1e-6);
    s.hud->set_toxin(150, true);
    EXPECT_FLOAT_EQ(param(mat, "strength"), 0.85f);
    // The end of nausea hides the node but does not free it, so the pointer and the material
    // reference taken above stay usable.
    s.hud->set_toxin(0, false);
    EXPECT_FALSE(haze->visible);
    s.hud->set_toxin(45, true);
    EXPECT_EQ(HudTestSeam::haze(*s.hud), haze) << "the same haze comes back";
    EXPECT_TRUE(haze->visible);
}

TEST(HudBurn, small_changes_are_ignored_and_a_low_level_hides_the_veil) {
    HudScene s;
    engine::ColorRect* veil = HudTestSeam::burn_veil(*s.hud);
    s.hud->set_burn(0.0);
    EXPECT_FALSE(veil->visible);
    // A step of 0.005 from the current level is dropped, so the stored level stays exactly 0.
    s.hud->set_burn(0.005);
    EXPECT_DOUBLE_EQ(HudTestSeam::burn_k(*s.hud), 0.0);
    s.hud->set_burn(0.6);
    EXPECT_TRUE(veil->visible);
    EXPECT_FLOAT_EQ(std::get<float>(*veil->material->param("amount")), 0.6f);
    // The change from 0.6 is large enough to be taken, but 0.01 itself is too low a level to show
    // the veil.
    s.hud->set_burn(0.01);
    EXPECT_FALSE(veil->visible);
}

TEST(HudScope, made_on_first_use_beneath_everything_and_kept_round_on_resize) {
    HudScene s;
    // Hiding a scope that has not been shown yet must not create one.
    s.hud->show_scope(false);
    EXPECT_EQ(HudTestSeam::scope(*s.hud), nullptr);
    s.hud->show_scope(true);
    ASSERT_NE(HudTestSeam::scope(*s.hud), nullptr);
    EXPECT_EQ(HudTestSeam::root(*s.hud)->child(0), HudTestSeam::scope(*s.hud));
    EXPECT_NEAR(std::get<float>(*HudTestSeam::scope(*s.hud)->material->param("aspect")), 1280.0f / 720.0f, 1e-5);
    // The aspect is width over height and is refreshed by the layout, so a new viewport size needs
    // update_layout before the shader sees it: 1000 / 1000 gives 1.
    s.hud->viewport_size = {1000, 1000};
    s.hud->update_layout();
    EXPECT_FLOAT_EQ(std::get<float>(*HudTestSeam::scope(*s.hud)->material->param("aspect")), 1.0f);
    s.hud->show_scope(false);
    EXPECT_FALSE(HudTestSeam::scope(*s.hud)->visible);
}

TEST(HudIcon, drawn_icons_fill_from_the_left_with_an_outline) {
    // Both makers have the same signature, so one loop holds the heart and the food icon to the
    // same rules.
    for (auto maker : {&HudIcons::heart_image_drawn, &HudIcons::food_image_drawn}) {
        const engine::Image full = maker(1.0), half = maker(0.5), empty = maker(0.0);
        EXPECT_EQ(full.size(), glm::ivec2(18, 18));
        int lit_left = 0, lit_right = 0, outline = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) {
                const glm::vec4 p = half.get_pixel(x, y);
                if (p.a < 0.5f) continue;
                // Red separates the parts of an icon: above 0.5 is filled body, below 0.3 is
                // emptied body, and close to black is outline.
                const bool lit = p.r > 0.5f;
                if (lit && x < 9) ++lit_left;
                if (lit && x >= 9) ++lit_right;
                if (p.r < 0.06f && p.g < 0.04f) ++outline;
                EXPECT_LT(empty.get_pixel(x, y).r, 0.3f);
            }
        EXPECT_GT(lit_left, 10);
        // Half of 18 columns is 9, so lit pixels may appear in columns 0 to 8 and not from column
        // 9 on.
        EXPECT_EQ(lit_right, 0);
        EXPECT_GT(outline, 10);
    }
}

TEST(HudIcon, drawn_icons_lie_wholly_inside_their_picture_and_the_heart_keeps_its_notch) {
    for (auto maker : {&HudIcons::heart_image_drawn, &HudIcons::food_image_drawn}) {
        const engine::Image img = maker(1.0);
        // The outline closes all round: nothing of the body touches the edge.
        for (int t = 0; t < 18; ++t)
            for (const glm::ivec2 at : {glm::ivec2(t, 0), glm::ivec2(t, 17), glm::ivec2(0, t), glm::ivec2(17, t)}) {
                const glm::vec4 p = img.get_pixel(at.x, at.y);
                // Dark outline pixels may touch the edge. An opaque pixel with red above 0.1 there
                // would be body that the outline has no room to enclose.
                EXPECT_FALSE(p.a > 0.5f && p.r > 0.1f) << "body pixel on the edge at " << at.x << "," << at.y;
            }
    }
    // The heart's top row of body pixels has two lobes with a gap between them.
    const engine::Image heart = HudIcons::heart_image_drawn(1.0);
    auto body = [&](int x, int y) { return heart.get_pixel(x, y).a > 0.5f && heart.get_pixel(x, y).r > 0.5f; };
    // Columns 4 and 13 mirror each other, one through each lobe. The scan stops at the first row
    // where either has body, and at 18 if there is none, which the assertion below rejects.
    int top = 0;
    while (top < 18 && !body(4, top) && !body(13, top)) ++top;
    ASSERT_LT(top, 9);
    // The scan stops at the first lobe it meets, so both are tested one row lower, which lets them
    // start a row apart.
    EXPECT_TRUE(body(4, top + 1) && body(13, top + 1)) << "both lobes";
    EXPECT_FALSE(body(8, top) || body(9, top)) << "the notch between the lobes";
}

TEST(HudIcon, a_sprite_is_darkened_from_the_fill_on_and_bad_sprites_fall_back) {
    TempFolder dir;
    engine::Image sprite(32, 16, engine::ImageFormat::RGBA8);
    // A white sprite makes the darkening factors readable straight from the pixels: about 0.22 for
    // red and 0.16 for green.
    sprite.fill({1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(sprite.save_png(dir.path / "heart.png"));
    const engine::Image full = HudIcons::heart_image(1.0, dir.path / "heart.png");
    const engine::Image none = HudIcons::heart_image(0.0, dir.path / "heart.png");
    const engine::Image half = HudIcons::heart_image(0.5, dir.path / "heart.png");
    EXPECT_EQ(full.get_pixel(31, 5), glm::vec4(1.0f));
    EXPECT_NEAR(none.get_pixel(0, 5).r, 0.22f, 0.01f);
    // A fill of 0.5 on a 32 px sprite ends at column 16, so column 15 keeps its colour and column
    // 16 is the first darkened one.
    EXPECT_EQ(half.get_pixel(15, 5), glm::vec4(1.0f));
    EXPECT_NEAR(half.get_pixel(16, 5).g, 0.16f, 0.01f);

    engine::Image wide(4096, 8, engine::ImageFormat::RGBA8);
    wide.fill({1, 0, 0, 1});
    ASSERT_TRUE(wide.save_png(dir.path / "wide.png"));
    // An oversized sprite is brought down to 64 px in width instead of being used at its full
    // 4096.
    EXPECT_EQ(HudIcons::food_image(1.0, dir.path / "wide.png").width(), 64);

    {
        // The stream is a temporary, so it is closed and its text is on disk before the file is
        // read.
        std::ofstream(dir.path / "broken.png") << "not a picture";
    }
    std::ofstream(dir.path / "empty.png").close();
    for (const char* bad : {"broken.png", "empty.png", "missing.png"}) {
        SCOPED_TRACE(bad);
        // The drawn icon is 18 x 18, so this size shows that the fallback was used for
        // undecodable, empty and absent files alike.
        EXPECT_EQ(HudIcons::heart_image(1.0, dir.path / bad).size(), glm::ivec2(18, 18));
    }
}
