// Renders small fixed scenes through the GL backend and checks known pixels.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/color_space.h"
#include "engine/render/font.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/label_3d.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "engine/render/sprite_3d.h"
#include "engine/render/shader_material.h"
#include "gl_fixture.h"
#include "scene_helpers.h"

using namespace engine;

namespace {
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }
}  // namespace

using GlRender = GlFixture;

TEST_F(GlRender, lit_box_is_brighter_on_the_side_facing_the_light) {
    auto root = make_scene({0, 0, 3});
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_color = {0.8f, 0.8f, 0.8f, 1};
    auto* box = add_box(root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    box->rotate({0, 1, 0}, 0.785398f);  // two faces toward the camera
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({-1, -0.2f, 0});  // shines toward -X: lights the right face
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->ambient_color = {0.1f, 0.1f, 0.1f};
    env->ambient_energy = 1.0f;
    const Image img = frame(root.get(), "lit_box");
    const glm::ivec3 right = rgb(img, W / 2 + 30, H / 2), left = rgb(img, W / 2 - 30, H / 2);
    EXPECT_GT(brightness(right), brightness(left) + 150) << "right " << right.r << " left " << left.r;
    EXPECT_GT(left.r, 5) << "the shadowed side still gets ambient light";
    EXPECT_EQ(rgb(img, 5, 5), glm::ivec3(0)) << "the clear colour around the box";
}

TEST_F(GlRender, depth_fog_hides_a_far_box_and_spares_a_near_one) {
    auto root = make_scene({0, 0, 0}, 0.05f, 1000.0f);
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->fog_enabled = true;
    env->fog_light_color = {0.7f, 0.82f, 0.95f};
    env->fog_begin = 10.0f;
    env->fog_end = 100.0f;
    env->fog_curve = 1.4f;
    auto red = flat_material({1, 0, 0, 1});
    add_box(root.get(), {-1.0f, 0, -5}, {1, 1, 1}, red, "Near");
    add_box(root.get(), {60.0f, 0, -200}, {40, 40, 40}, red, "Far");
    const Image img = frame(root.get(), "fog");
    // The near box is centred at x = -1 m, 5 m ahead; the far one right of centre.
    const glm::ivec3 near_px = rgb(img, W / 2 - 55, H / 2);
    const glm::ivec3 far_px = rgb(img, W / 2 + 80, H / 2);
    EXPECT_EQ(near_px, glm::ivec3(255, 0, 0));
    EXPECT_NEAR(far_px.r, 179, 2);
    EXPECT_NEAR(far_px.g, 209, 2);
    EXPECT_NEAR(far_px.b, 242, 2);
}

TEST_F(GlRender, aces_keeps_a_bright_colour_below_white) {
    auto root = make_scene();
    // Linear light (2, 0.5, 0.2): red twice as bright as the screen's white.
    auto mat = flat_material(glm::vec4(ColorSpace::linear_to_srgb(glm::vec3(2.0f, 0.5f, 0.2f)), 1.0f));
    add_box(root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    const glm::ivec3 clipped = rgb(frame(root.get(), "tonemap_off"), W / 2, H / 2);
    env->tonemap_aces = true;
    env->white = 6.0f;
    env->exposure = 1.0f;
    const glm::ivec3 mapped = rgb(frame(root.get(), "tonemap_aces"), W / 2, H / 2);
    EXPECT_EQ(clipped.r, 255) << "without tone mapping the red channel clips";
    EXPECT_LT(mapped.r, 250);
    EXPECT_GT(mapped.r, 200);
    EXPECT_GT(mapped.r, mapped.g);
    EXPECT_GT(mapped.g, mapped.b);
}

TEST_F(GlRender, alpha_blended_quad_mixes_with_the_opaque_one_behind) {
    auto root = make_scene();
    add_box(root.get(), {0, 0, -1}, {2, 2, 0.1f}, flat_material({1, 0, 0, 1}), "Back");
    add_box(root.get(), {0, 0, 0}, {1, 1, 0.1f}, flat_material({0, 0, 1, 0.5f}), "Glass");
    const Image img = frame(root.get(), "alpha");
    const glm::ivec3 mixed = rgb(img, W / 2, H / 2);
    // Blending mixes linear light: half red and half blue is 0.5 of each,
    // which the screen shows as 188.
    EXPECT_NEAR(mixed.r, 188, 2);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_NEAR(mixed.b, 188, 2);
    EXPECT_EQ(rgb(img, W / 2 + 44, H / 2), glm::ivec3(255, 0, 0)) << "outside the glass";
}

// Authored colours are sRGB: a surface decodes them, lights in linear and
// the frame is encoded once; the canvas draws its colours as they are.
TEST_F(GlRender, colours_light_in_linear_space_and_reach_the_screen_encoded_once) {
    auto root = make_scene();
    Image grey(4, 4, ImageFormat::RGBA8);
    grey.fill({0.5f, 0.5f, 0.5f, 1.0f});
    auto colour_tex = std::make_shared<Texture>(grey, TextureOptions{TextureFilter::Nearest});
    auto data_tex = std::make_shared<Texture>(grey, TextureOptions{TextureFilter::Nearest, false, true, false});
    auto colour_mat = flat_material({1, 1, 1, 1});
    colour_mat->albedo_texture = colour_tex;
    auto data_mat = flat_material({1, 1, 1, 1});
    data_mat->albedo_texture = data_tex;
    add_box(root.get(), {-0.8f, 0, 0}, {1, 1, 1}, colour_mat, "Colour");
    add_box(root.get(), {0.8f, 0, 0}, {1, 1, 1}, data_mat, "Data");
    auto* item = root->make_child<CanvasItem>("Swatch");
    item->draw_texture_rect(colour_tex, {{10, 10}, {20, 20}});
    const Image img = frame(root.get(), "colour_space_textures");
    const int g = int(std::lround(0.5f * 255.0f));
    EXPECT_NEAR(rgb(img, W / 2 - 50, H / 2).r, g, 1) << "an unshaded colour texture looks as authored";
    EXPECT_NEAR(rgb(img, W / 2 + 50, H / 2).r, 188, 2) << "a data texture's 0.5 is linear light";
    EXPECT_NEAR(rgb(img, 20, 20).r, g, 1) << "the canvas is neither decoded nor encoded again";

    // A grey face lit by a quarter-strength light: 0.214 x 0.25 in linear
    // light, shown as 65; a pipeline without decoding would show 32.
    auto lit_root = make_scene();
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_color = {0.5f, 0.5f, 0.5f, 1.0f};
    mat->state.specular = false;
    add_box(lit_root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    auto* sun = lit_root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({0, 0, -1});
    sun->energy = 0.25f;
    EXPECT_NEAR(rgb(frame(lit_root.get(), "colour_space_lit"), W / 2, H / 2).r, 65, 2);
}

TEST_F(GlRender, multimesh_draws_a_thousand_instances_in_one_call) {
    auto root = make_scene({0, 0, 30}, 0.05f, 200.0f);
    auto mm = std::make_shared<MultiMesh>();
    mm->mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({0.5f, 0.5f, 0.5f}), flat_material({1, 1, 1, 1}));
    std::vector<glm::mat4> ts;
    std::vector<glm::vec4> cs;
    for (int i = 0; i < 1000; ++i) {
        const int x = i % 40, y = i / 40;  // 40 x 25 grid, 1 m apart
        ts.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(float(x) - 19.5f, float(y) - 12.0f, 0)));
        cs.emplace_back(x % 2 ? 1.0f : 0.0f, 1.0f, 0.0f, 1.0f);
    }
    mm->set_instances(ts, cs);
    auto* node = root->make_child<MultiMeshInstance3D>("Many");
    node->multimesh = mm;
    auto mat = flat_material({1, 1, 1, 1});
    mat->vertex_color_as_albedo = true;
    node->material_override = mat;
    const Image img = frame(root.get(), "multimesh");
    EXPECT_EQ(renderer->stats().draw_calls, 2) << "one instanced draw plus the tone-map pass";
    EXPECT_EQ(renderer->stats().primitives, 1000 * 12 + 1);
    // Instance colours alternate by column: yellow and green neighbours.
    int yellow = 0, green = 0;
    for (int x = 0; x < W; ++x) {
        const glm::ivec3 c = rgb(img, x, H / 2);
        if (c == glm::ivec3(255, 255, 0)) ++yellow;
        if (c == glm::ivec3(0, 255, 0)) ++green;
    }
    EXPECT_GT(yellow, 40);
    EXPECT_GT(green, 40);
}

TEST_F(GlRender, canvas_draws_cyrillic_text) {
    auto root = std::make_unique<Node>("Root");
    auto* layer = root->make_child<CanvasLayer>("Hud", 1);
    auto* item = layer->make_child<CanvasItem>("Text");
    std::shared_ptr<Font> font = Font::load_default();
    ASSERT_TRUE(font->valid());
    for (char32_t cp : std::u32string(U"ПриветЁё")) EXPECT_TRUE(font->has_glyph(cp));
    item->draw_rect({{0, 0}, {float(W), float(H)}}, {0, 0, 0.5f, 1});
    item->draw_string(font, {20, 20}, "Привет", 48, {1, 1, 1, 1});
    const Image img = frame(root.get(), "canvas_text");
    int white = 0, first_x = W, last_x = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 0; x < W; ++x)
            if (rgb(img, x, y) == glm::ivec3(255, 255, 255)) {
                ++white;
                first_x = std::min(first_x, x);
                last_x = std::max(last_x, x);
            }
    EXPECT_GT(white, 300);
    EXPECT_GE(first_x, 20);
    EXPECT_NEAR(last_x - first_x, font->measure("Привет", 48).x, 12.0);
    EXPECT_EQ(rgb(img, 5, 200), glm::ivec3(0, 0, 128)) << "the rectangle under the text";
}

// Two quads a small fraction of their distance apart, front red, back green:
// with enough depth precision only red shows, at 0.1 m and at 200 km alike.
TEST_F(GlRender, near_and_very_far_surfaces_do_not_z_fight) {
    for (bool split : {false, true}) {
        SCOPED_TRACE(split ? "split depth passes" : "reversed-Z");
        renderer->settings.force_split_depth = split;
        auto root = make_scene({0, 0, 0}, 0.05f, 300000.0f);
        auto red = flat_material({1, 0, 0, 1}), green = flat_material({0, 1, 0, 1});
        // Near pair, left half of the view: 0.1 m and 0.1003 m ahead.
        add_box(root.get(), {-0.03f, 0, -0.1f}, {0.05f, 0.05f, 0.0f}, red, "NearFront");
        add_box(root.get(), {-0.03f, 0, -0.1003f}, {0.05f, 0.05f, 0.0f}, green, "NearBack");
        // Far pair, right half: 200 km and 200.03 km ahead.
        add_box(root.get(), {60000.0f, 0, -200000.0f}, {50000.0f, 50000.0f, 0.0f}, red, "FarFront");
        add_box(root.get(), {60000.0f, 0, -200030.0f}, {50000.0f, 50000.0f, 0.0f}, green, "FarBack");
        const Image img = frame(root.get(), split ? "depth_split" : "depth_reversed");
        int near_red = 0, far_red = 0, green_px = 0;
        for (int y = H / 2 - 20; y < H / 2 + 20; ++y) {
            for (int x = W / 2 - 100; x < W / 2 - 40; ++x) near_red += rgb(img, x, y) == glm::ivec3(255, 0, 0);
            for (int x = W / 2 + 45; x < W / 2 + 85; ++x) far_red += rgb(img, x, y) == glm::ivec3(255, 0, 0);
            for (int x = 0; x < W; ++x) green_px += rgb(img, x, y).g > 0;
        }
        EXPECT_EQ(near_red, 60 * 40);
        EXPECT_EQ(far_red, 40 * 40);
        EXPECT_EQ(green_px, 0);
    }
}

TEST_F(GlRender, camera_cull_mask_and_light_cull_mask_select_layers) {
    auto root = make_scene({0, 0, 4});
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_color = {1, 1, 1, 1};
    auto* a = add_box(root.get(), {-1.2f, 0, 0}, {1, 1, 1}, mat, "LayerOne");
    auto* b = add_box(root.get(), {1.2f, 0, 0}, {1, 1, 1}, mat, "LayerTwo");
    auto* c = add_box(root.get(), {0, 1.3f, 0}, {0.6f, 0.6f, 0.6f}, mat, "LayerThree");
    a->layers = 1u << 0;
    b->layers = 1u << 1;
    c->layers = 1u << 2;
    auto* cam = dynamic_cast<Camera3D*>(root->find_child("Camera"));
    cam->cull_mask = (1u << 0) | (1u << 1);  // layer three is not seen
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({0, 0, -1});  // straight into the screen: front faces fully lit
    sun->cull_mask = 1u << 0;  // lights only layer one
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->ambient_color = {0.2f, 0.2f, 0.2f};
    env->ambient_energy = 1.0f;
    const Image img = frame(root.get(), "layers");
    const glm::ivec3 lit = rgb(img, W / 2 - 60, H / 2), unlit = rgb(img, W / 2 + 60, H / 2);
    EXPECT_GT(lit.r, 240);
    EXPECT_NEAR(unlit.r, 51, 2) << "ambient only";
    EXPECT_EQ(rgb(img, W / 2, H / 2 - 68), glm::ivec3(0)) << "layer three is hidden from the camera";
}

TEST_F(GlRender, directional_shadow_darkens_the_ground_beside_a_box) {
    auto root = make_scene({0, 10, 0});
    auto* cam = dynamic_cast<Camera3D*>(root->find_child("Camera"));
    cam->look_at({0, 0, 0}, {0, 0, -1});  // straight down
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_color = {0.9f, 0.9f, 0.9f, 1};
    add_box(root.get(), {0, -0.05f, 0}, {20, 0.1f, 20}, mat, "Ground");
    add_box(root.get(), {0, 1.5f, 0}, {1.5f, 1.5f, 1.5f}, mat, "Caster");
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({-0.5f, -1, 0});  // the shadow falls toward -x, from x = -0.75 to -1.9
    sun->shadow_enabled = true;
    sun->shadow_max_distance = 30;
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->ambient_color = {0.1f, 0.1f, 0.1f};
    env->ambient_energy = 1.0f;
    const Image img = frame(root.get(), "shadow");
    const glm::ivec3 shade = rgb(img, W / 2 - 27, H / 2);  // ground at x = -1.3 m
    const glm::ivec3 sunny = rgb(img, W / 2 + 42, H / 2);  // ground at x = +2 m
    EXPECT_LT(shade.r, 40);
    EXPECT_GT(sunny.r, 150);
    sun->shadow_enabled = false;
    EXPECT_GT(rgb(frame(root.get(), "shadow_off"), W / 2 - 27, H / 2).r, 150);
}

// Chunks sit about 3000 m from the planet's centre, each a node of its own,
// and the sun's map covers its reach around the camera (110 m in the game):
// a cube there must shade the ground beside it while the rest of the ground
// stays exactly as lit as without shadows, with a high sun and a low one.
TEST_F(GlRender, directional_shadow_far_from_the_origin_shades_only_behind_the_cube) {
    struct Case {
        const char* name;
        glm::dvec3 at;
        glm::vec3 sun;     // where the light shines
        int shade_dx;      // a ground pixel in the cube's shadow, left of centre
    };
    const Case cases[] = {
        {"shadow_far_high_sun", {0, 3000, 0}, {-0.6f, -1, 0.2f}, -18},       // shadow x = -0.5 .. -1.1 m
        {"shadow_far_low_sun", {1700, 2400, -800}, {-1, -0.35f, 0.3f}, -40},  // 18 degrees up: 3 m long
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = make_scene();
        auto* cam = dynamic_cast<Camera3D*>(root->find_child("Camera"));
        cam->position = glm::vec3(c.at + glm::dvec3(0, 10, 0));
        cam->look_at(glm::vec3(c.at), {0, 0, -1});  // straight down, -z up the screen
        auto* block = root->make_child<Node3D>("Chunk");
        block->position = glm::vec3(c.at);
        auto mat = std::make_shared<StandardMaterial>();
        mat->albedo_color = {0.9f, 0.9f, 0.9f, 1};
        mat->state.specular = false;
        add_box(block, {0, -0.5f, 0}, {16, 1, 16}, mat, "Ground");
        add_box(block, {0, 0.5f, 0}, {1, 1, 1}, mat, "Cube");
        auto* sun = root->make_child<DirectionalLight3D>("Sun");
        sun->look_at(c.sun);
        sun->shadow_max_distance = 110;
        sun->shadow_bias = 0.02f;
        sun->shadow_normal_bias = 0.08f;
        auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
        env->ambient_color = {0.1f, 0.1f, 0.1f};
        env->ambient_energy = 1.0f;
        const Image lit = frame(root.get(), (std::string(c.name) + "_off").c_str());
        sun->shadow_enabled = true;
        const Image img = frame(root.get(), c.name);
        // 10 m up with a 60 degree view: 1 m of ground is about 20.8 px.
        EXPECT_LT(rgb(img, W / 2 + c.shade_dx, H / 2).r, rgb(lit, W / 2 + c.shade_dx, H / 2).r / 3);
        // The ground right of the cube and the bands above and below it are
        // in the open: not one pixel may darken.
        int darker = 0;
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2) {
                const bool open = x > W / 2 + 16 || y < H / 2 - 40 || y > H / 2 + 40;
                if (open && rgb(img, x, y).r + 2 < rgb(lit, x, y).r) ++darker;
            }
        EXPECT_EQ(darker, 0) << "lit ground fell into its own shadow";
        EXPECT_GT(rgb(lit, 20, 20).r, 100);
    }
}

// Flat ground with a one-block step under a slanted sun, at the planet's
// distance from the origin: the ground in front of the step must be dark
// exactly over the step's true shadow, x from -cos(azimuth) / tan(elevation)
// to 0, and as lit as without shadows everywhere else: no rows of dark teeth
// along the edge and no acne on the open ground, whether the edge lies in the
// sharp cascade near the camera or in the wide one far off.
TEST_F(GlRender, shadow_of_a_step_covers_its_true_shadow_and_nothing_else) {
    struct Case {
        const char* name;
        float height;  // camera above the lower ground, looking straight down
        float fov;
        double soft;  // m at either end of the shadow: the filter's ramp and the lift off the surface
    };
    const Case cases[] = {{"step_shadow_near", 8.0f, 60.0f, 0.1}, {"step_shadow_far", 70.0f, 9.0f, 0.3}};
    const float elevation = glm::radians(40.0f), azimuth = glm::radians(25.0f);
    const double shadow_len = std::cos(azimuth) / std::tan(elevation);  // 1.08 m
    const glm::dvec3 at(200.0, 2990.0, -150.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = make_scene();
        auto* cam = dynamic_cast<Camera3D*>(root->find_child("Camera"));
        cam->fov_y_degrees = c.fov;
        cam->position = glm::vec3(at + glm::dvec3(-1.0, c.height, 0.0));
        cam->look_at(glm::vec3(at + glm::dvec3(-1.0, 0.0, 0.0)), {0, 0, -1});  // +x to the right
        auto* chunk = root->make_child<Node3D>("Chunk");
        chunk->position = glm::vec3(at);
        auto mat = std::make_shared<StandardMaterial>();
        mat->albedo_color = {0.9f, 0.9f, 0.9f, 1};
        mat->state.specular = false;
        add_box(chunk, {-8.0f, -0.5f, 0.0f}, {16, 1, 32}, mat, "Lower");
        add_box(chunk, {8.0f, 0.5f, 0.0f}, {16, 1, 32}, mat, "Step");  // its edge at x = 0
        auto* sun = root->make_child<DirectionalLight3D>("Sun");
        sun->look_at({-std::cos(elevation) * std::cos(azimuth), -std::sin(elevation),
                      -std::cos(elevation) * std::sin(azimuth)});
        sun->shadow_max_distance = 110;
        sun->shadow_bias = 0.02f;
        sun->shadow_normal_bias = 0.08f;
        auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
        env->ambient_color = {0.1f, 0.1f, 0.1f};
        env->ambient_energy = 1.0f;
        const Image lit = frame(root.get(), (std::string(c.name) + "_off").c_str());
        sun->shadow_enabled = true;
        const Image img = frame(root.get(), c.name);
        // Ground x of a pixel column: the camera looks straight down.
        const double metres_per_px = 2.0 * c.height * std::tan(glm::radians(c.fov * 0.5)) / H;
        int wrong_dark = 0, wrong_lit = 0, shaded = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double dx = (x + 0.5 - W / 2.0) * metres_per_px;
                const double gx = -1.0 + dx;                               // on the lower ground
                const double top_x = -1.0 + dx * (c.height - 1.0) / c.height;  // on the step, 1 m up
                if (gx > 0.0 && top_x < 0.02) continue;  // the step's riser, turned from the sun
                const int now = rgb(img, x, y).r, open = rgb(lit, x, y).r;
                const bool in_shadow = gx < 0 && gx > -shadow_len;
                const bool near_edge = std::fabs(gx + shadow_len) < c.soft || std::fabs(gx) < c.soft;
                if (near_edge) continue;
                if (in_shadow) {
                    ++shaded;
                    if (now > open / 2) ++wrong_lit;
                } else if (now + 2 < open) {
                    ++wrong_dark;
                }
            }
        EXPECT_GT(shaded, 500);
        EXPECT_EQ(wrong_lit, 0) << "light inside the step's shadow";
        EXPECT_EQ(wrong_dark, 0) << "dark texels outside the step's shadow";
    }
}

// A smooth dielectric lit and seen at the mirror angle: the microfacet
// highlight at roughness 0.08 is a bright point, not a wide blob, and a few
// degrees off the mirror direction the surface is as dark as without one.
TEST_F(GlRender, microfacet_glint_is_a_small_bright_point) {
    auto root = make_scene({0, 5, 5});
    dynamic_cast<Camera3D*>(root->find_child("Camera"))->look_at({0, 0, 0});
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_color = {0.1f, 0.2f, 0.5f, 1};
    mat->roughness = 0.08f;
    mat->specular = 0.6f;
    mat->state.specular_model = SpecularModel::SchlickGgx;
    add_box(root.get(), {0, -0.05f, 0}, {40, 0.1f, 40}, mat, "Water");
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({0, -1, 1});  // mirrored into the camera at the origin
    const Image img = frame(root.get(), "ggx_glint");
    mat->state.specular = false;
    const Image plain = frame(root.get(), "ggx_glint_off");
    EXPECT_GT(rgb(img, W / 2, H / 2).b, 250) << "the glint itself";
    // 60 degrees over 240 px: the white core is about a degree and a half
    // across (some 100 px), its faint rim fades within a few degrees.
    int white = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (brightness(rgb(img, x, y)) > 700) ++white;
    EXPECT_GT(white, 20);
    EXPECT_LT(white, 300) << "a blob, not a glint";
    EXPECT_LE(brightness(rgb(img, W / 2 + 60, H / 2)), brightness(rgb(plain, W / 2 + 60, H / 2)) + 4);
}

TEST_F(GlRender, shader_material_uses_named_uniforms_and_time) {
    auto root = make_scene();
    auto shader = std::make_shared<Shader>(ShaderMode::Spatial, R"(
uniform vec4 tint = vec4(1.0);
uniform float wave = 0.0;
void vertex() { VERTEX.x += wave * sin(TIME); }
void fragment() { ALBEDO = tint.rgb; }
)");
    auto mat = std::make_shared<ShaderMaterial>(shader);
    mat->state.unshaded = true;
    mat->set_color("tint", glm::vec4(0.2f, 0.6f, 1.0f, 1.0f));
    mat->set_param("wave", 1.0f);
    add_box(root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    renderer->settings.fixed_time = 0.0;
    const Image still = frame(root.get(), "shader_material");
    EXPECT_EQ(rgb(still, W / 2, H / 2), glm::ivec3(51, 153, 255));
    // At TIME = pi/2 the box has moved 1 m right: its left edge passes the centre.
    renderer->settings.fixed_time = 1.5707963;
    const Image moved = frame(root.get(), "shader_material_moved");
    EXPECT_EQ(rgb(moved, W / 2 - 10, H / 2), glm::ivec3(0));
    EXPECT_EQ(rgb(moved, W / 2 + 60, H / 2), glm::ivec3(51, 153, 255));
}

// Shader objects of one code share one build (on a software driver each
// costs megabytes), and each still draws with its own material's values.
TEST_F(GlRender, shaders_of_one_code_share_a_build_and_keep_their_own_uniforms) {
    const std::string code = R"(
uniform vec4 tint = vec4(1.0);
void fragment() { ALBEDO = tint.rgb; }
)";
    auto tinted = [](const std::string& src, glm::vec4 tint) {
        auto mat = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(ShaderMode::Spatial, src));
        mat->state.unshaded = true;
        mat->set_color("tint", tint);
        return mat;
    };
    auto root = make_scene();
    add_box(root.get(), {-0.8f, 0, 0}, {1, 1, 1}, tinted(code, {1, 0, 0, 1}), "Red");
    frame(root.get(), "one_shader");
    const int64_t one = renderer->stats().material_programs;
    add_box(root.get(), {0.8f, 0, 0}, {1, 1, 1}, tinted(code, {0, 0, 1, 1}), "Blue");
    const Image two = frame(root.get(), "two_shaders_of_one_code");
    EXPECT_EQ(renderer->stats().material_programs, one) << "the second shader of the code builds nothing";
    EXPECT_EQ(rgb(two, W / 2 - 55, H / 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(rgb(two, W / 2 + 55, H / 2), glm::ivec3(0, 0, 255));
    add_box(root.get(), {0, 1.0f, 0}, {0.5f, 0.5f, 0.5f}, tinted(code + "// another code\n", {0, 1, 0, 1}), "Green");
    const Image three = frame(root.get(), "a_shader_of_another_code");
    EXPECT_EQ(renderer->stats().material_programs, one + 1) << "another code is built for itself";
    EXPECT_EQ(rgb(three, W / 2, H / 2 - 52), glm::ivec3(0, 255, 0));
}

TEST_F(GlRender, broken_shader_logs_and_falls_back_to_unshaded) {
    auto root = make_scene();
    auto shader = std::make_shared<Shader>(ShaderMode::Spatial, "void fragment() { ALBEDO = no_such_thing; }");
    add_box(root.get(), {0, 0, 0}, {1, 1, 1}, std::make_shared<ShaderMaterial>(shader));
    std::string log;
    const Image img = [&] {
        ScopedLogCapture capture([&](LogLevel, std::string_view line) { log += std::string(line) + "\n"; });
        return frame(root.get(), "shader_fallback");
    }();
    EXPECT_EQ(rgb(img, W / 2, H / 2), glm::ivec3(255, 0, 255));
    EXPECT_NE(log.find("failed to compile"), std::string::npos) << log;
}

TEST_F(GlRender, sky_shader_fills_the_background_and_lights_by_ambient) {
    auto root = make_scene();
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->background = BackgroundMode::Sky;
    env->sky_material = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(ShaderMode::Sky, R"(
uniform vec3 top_color = vec3(0.0, 0.0, 1.0);
void sky() { COLOR = EYEDIR.y > 0.0 ? top_color : vec3(0.0, 1.0, 0.0); }
)"));
    env->sky_material->set_color("top_color", glm::vec3(1.0f, 0.0f, 0.0f));
    env->ambient_energy = 1.0f;
    env->ambient_sky_contribution = 1.0f;
    auto mat = std::make_shared<StandardMaterial>();
    mat->specular = 0.0f;
    add_box(root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    const Image img = frame(root.get(), "sky_shader");
    EXPECT_EQ(rgb(img, W / 2, 5), glm::ivec3(255, 0, 0)) << "above the horizon";
    EXPECT_EQ(rgb(img, W / 2, H - 5), glm::ivec3(0, 255, 0)) << "below it";
    // The box's front face looks at the horizon: half red sky, half green ground.
    const glm::ivec3 face = rgb(img, W / 2, H / 2);
    EXPECT_GT(face.r, 60);
    EXPECT_GT(face.g, 60);
    EXPECT_EQ(face.b, 0);
}

TEST_F(GlRender, omni_light_reaches_only_within_its_range) {
    auto root = make_scene({0, 0, 6});
    auto mat = std::make_shared<StandardMaterial>();
    mat->specular = 0.0f;
    add_box(root.get(), {-1.5f, 0, 0}, {1, 1, 1}, mat, "Near");
    add_box(root.get(), {1.5f, 0, 0}, {1, 1, 1}, mat, "Far");
    auto* lamp = root->make_child<OmniLight3D>("Lamp");
    lamp->position = {-1.5f, 0, 2};
    lamp->range = 3.0f;
    lamp->energy = 2.0f;
    const Image img = frame(root.get(), "omni");
    EXPECT_GT(rgb(img, W / 2 - 50, H / 2).r, 100);
    EXPECT_EQ(rgb(img, W / 2 + 50, H / 2).r, 0) << "3.9 m from the lamp, beyond its 3 m";
}

TEST_F(GlRender, sprite_and_label_face_the_camera) {
    auto root = make_scene({0, 0, 4});
    Image checker(2, 2, ImageFormat::RGBA8);
    checker.fill({0, 1, 0, 1});
    auto* sprite = root->make_child<Sprite3D>("Icon");
    sprite->texture = std::make_shared<Texture>(checker, TextureOptions{TextureFilter::Nearest});
    sprite->pixel_size = 0.5f;  // 1 m square
    sprite->billboard = BillboardMode::Enabled;
    sprite->position = {-1.2f, 0, 0};
    sprite->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), 1.5f, glm::vec3(0, 1, 0)));  // edge-on without the billboard
    auto* label = root->make_child<Label3D>("Name");
    label->font = Font::load_default();
    label->text = "Бот";
    label->font_size = 64;
    label->pixel_size = 0.01f;
    label->outline_size = 3;
    label->position = {1.2f, 0, 0};
    dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment->clear_color = {0.5f, 0.5f, 0.5f};
    const Image img = frame(root.get(), "sprite_label");
    EXPECT_EQ(rgb(img, W / 2 - 50, H / 2), glm::ivec3(0, 255, 0));
    int white = 0, black_outline = 0;
    for (int y = H / 2 - 30; y < H / 2 + 30; ++y)
        for (int x = W / 2 + 10; x < W; ++x) {
            const glm::ivec3 c = rgb(img, x, y);
            white += c == glm::ivec3(255, 255, 255);
            black_outline += c.r < 40 && c.g < 40 && c.b < 40;  // darker than the grey around
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black_outline, 50) << "the outline darkens the grey around the text";
}

TEST_F(GlRender, render_scale_draws_3d_smaller_and_the_canvas_at_full_size) {
    auto root = make_scene();
    add_box(root.get(), {0, 0, 0}, {1, 1, 1}, flat_material({1, 0, 0, 1}));
    auto* item = root->make_child<CanvasItem>("Bar");
    item->draw_rect({{10, 10}, {1, 1}}, {1, 1, 1, 1});  // a single window pixel
    renderer->settings.render_scale = 0.25f;
    const Image img = frame(root.get(), "render_scale");
    ASSERT_EQ(img.size(), glm::ivec2(W, H));
    EXPECT_EQ(rgb(img, W / 2, H / 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(rgb(img, 10, 10), glm::ivec3(255, 255, 255));
    EXPECT_EQ(rgb(img, 11, 10), glm::ivec3(0));
    // Upscaled bilinearly: the box edge is a ramp several window pixels wide.
    int ramp = 0;
    for (int x = W / 2; x < W; ++x) {
        const int r = rgb(img, x, H / 2).r;
        ramp += r > 10 && r < 245;
    }
    EXPECT_GE(ramp, 2);
}

// The GPU copies must follow their resources: a texture updated in place, a
// mesh given new arrays and a multimesh instance recoloured all show on the
// next frame.
TEST_F(GlRender, gpu_copies_follow_texture_mesh_and_instance_changes) {
    auto root = make_scene();
    Image red(4, 4, ImageFormat::RGBA8);
    red.fill({1, 0, 0, 1});
    auto tex = std::make_shared<Texture>(red, TextureOptions{TextureFilter::Nearest});
    auto mat = flat_material({1, 1, 1, 1});
    mat->albedo_texture = tex;
    auto* box = add_box(root.get(), {-0.8f, 0, 0}, {1, 1, 1}, mat);
    auto mm = std::make_shared<MultiMesh>();
    mm->mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({1, 1, 1}));
    mm->set_instance_count(1);
    auto vc = flat_material({1, 1, 1, 1});
    vc->vertex_color_as_albedo = true;
    auto* inst = root->make_child<MultiMeshInstance3D>("Inst");
    inst->multimesh = mm;
    inst->material_override = vc;
    inst->position = {0.8f, 0, 0};
    const Image before = frame(root.get(), "updates_before");
    EXPECT_EQ(rgb(before, W / 2 - 50, H / 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(rgb(before, W / 2 + 50, H / 2), glm::ivec3(255, 255, 255));
    Image blue(4, 4, ImageFormat::RGBA8);
    blue.fill({0, 0, 1, 1});
    tex->update(blue);
    mm->set_instance_color(0, {0, 1, 0, 1});
    box->mesh->set_surface_arrays(0, PrimitiveMeshes::box({0.2f, 0.2f, 0.2f}));
    const Image after = frame(root.get(), "updates_after");
    EXPECT_EQ(rgb(after, W / 2 - 85, H / 2), glm::ivec3(0)) << "the box shrank";
    EXPECT_EQ(rgb(after, W / 2 - 55, H / 2), glm::ivec3(0, 0, 255)) << "what is left of it is blue";
    EXPECT_EQ(rgb(after, W / 2 + 50, H / 2), glm::ivec3(0, 255, 0));
}

TEST_F(GlRender, spot_light_lights_inside_its_cone_only) {
    auto root = make_scene({0, 0, 6});
    auto mat = std::make_shared<StandardMaterial>();
    mat->specular = 0.0f;
    add_box(root.get(), {0, 0, 0}, {8, 6, 0.2f}, mat, "Wall");
    auto* spot = root->make_child<SpotLight3D>("Spot");
    spot->position = {0, 0, 3};
    spot->look_at({0, 0, 0});
    spot->range = 10;
    spot->spot_angle_degrees = 15;
    spot->energy = 3;
    const Image img = frame(root.get(), "spot");
    EXPECT_GT(rgb(img, W / 2, H / 2).r, 150);
    EXPECT_EQ(rgb(img, W / 2 + 80, H / 2).r, 0) << "outside the 15 degree cone";
}

TEST_F(GlRender, glow_spreads_a_bright_spot_and_adjustments_scale_the_image) {
    auto root = make_scene({0, 0, 10});
    auto hot = flat_material({4, 4, 4, 1});
    add_box(root.get(), {0, 0, 0}, {0.3f, 0.3f, 0.3f}, hot);
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    const int dark = rgb(frame(root.get(), "glow_off"), W / 2 + 8, H / 2).r;
    env->glow_enabled = true;
    env->glow_intensity = 1.0f;
    env->glow_hdr_threshold = 1.0f;
    const int glowing = rgb(frame(root.get(), "glow_on"), W / 2 + 8, H / 2).r;
    EXPECT_EQ(dark, 0);
    EXPECT_GT(glowing, 10) << "light bleeds past the box's edge";
    env->glow_enabled = false;
    env->clear_color = {0.8f, 0.4f, 0.2f};
    env->adjustments_enabled = true;
    env->brightness = 0.5f;
    env->saturation = 0.0f;
    const glm::ivec3 grey = rgb(frame(root.get(), "adjustments"), 5, 5);
    EXPECT_EQ(grey.r, grey.g) << "no saturation left";
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_NEAR(grey.r, int(255 * 0.5f * (0.2126f * 0.8f + 0.7152f * 0.4f + 0.0722f * 0.2f)), 2);
}

TEST_F(GlRender, canvas_clips_children_and_runs_canvas_shaders) {
    auto root = std::make_unique<Node>("Root");
    auto* panel = root->make_child<CanvasItem>("Panel");
    panel->position = {100, 100};
    panel->clip_children = true;
    panel->clip_rect = {{0, 0}, {50, 50}};
    auto* inner = panel->make_child<CanvasItem>("Inner");
    inner->draw_rect({{-20, -20}, {200, 200}}, {1, 1, 1, 1});
    auto* tinted = root->make_child<CanvasItem>("Tinted");
    tinted->material = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(ShaderMode::Canvas, R"(
uniform vec4 tint;
void fragment() { COLOR = vec4(tint.rgb, 1.0); }
)"));
    tinted->material->set_param("tint", glm::vec4(0, 1, 1, 1));
    tinted->draw_rect({{10, 10}, {20, 20}}, {1, 0, 0, 1});
    const Image img = frame(root.get(), "canvas_clip");
    EXPECT_EQ(rgb(img, 120, 120), glm::ivec3(255, 255, 255));
    EXPECT_EQ(rgb(img, 95, 120), glm::ivec3(76, 76, 76)) << "left of the clip: the clear colour";
    EXPECT_EQ(rgb(img, 160, 120), glm::ivec3(76, 76, 76)) << "right of the clip";
    EXPECT_EQ(rgb(img, 20, 20), glm::ivec3(0, 255, 255));
}

// Ambient light comes from the part of the sky a surface faces: a sky that is
// red toward +x, green toward -x and blue overhead tints each face of a box.
TEST_F(GlRender, ambient_takes_the_sky_colour_the_surface_faces) {
    auto root = make_scene({0, 2.0f, 3});
    dynamic_cast<Camera3D*>(root->find_child("Camera"))->look_at({0, 0, 0});
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->background = BackgroundMode::Sky;
    env->sky_material = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(ShaderMode::Sky, R"(
void sky() { COLOR = vec3(max(EYEDIR.x, 0.0), max(-EYEDIR.x, 0.0), max(EYEDIR.y, 0.0)); }
)"));
    env->ambient_energy = 1.0f;
    env->ambient_sky_contribution = 1.0f;
    auto mat = std::make_shared<StandardMaterial>();
    mat->specular = 0.0f;
    auto* box = add_box(root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    box->rotate({0, 1, 0}, 0.785398f);
    const Image img = frame(root.get(), "ambient_directions");
    const glm::ivec3 right = rgb(img, W / 2 + 25, H / 2 + 25), left = rgb(img, W / 2 - 25, H / 2 + 25),
                     top = rgb(img, W / 2, H / 2 - 25);
    EXPECT_GT(right.r, right.g + 60) << right.r << "," << right.g << "," << right.b;
    EXPECT_GT(left.g, left.r + 60) << left.r << "," << left.g << "," << left.b;
    EXPECT_GT(top.b, top.r + 60) << top.r << "," << top.g << "," << top.b;
}

TEST_F(GlRender, a_gpu_only_joined_mesh_draws_its_parts_in_view_and_keeps_no_cpu_copy) {
    auto root = make_scene({0, 0, 3});
    auto* mi = root->make_child<MeshInstance3D>("Joined");
    // Left and right of the view's centre, and one behind the camera.
    mi->mesh = joined_boxes({{-1.2f, 0, 0}, {1.2f, 0, 0}, {0, 0, 10}}, flat_material({1, 0, 0, 1}));
    mi->mesh->set_gpu_only(true);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "the upload's frame" : "a later frame, from the GPU copy alone");
        const Image img = frame(root.get(), "joined_parts");
        EXPECT_GT(rgb(img, W / 2 - 100, H / 2).r, 200) << "the left part";
        EXPECT_GT(rgb(img, W / 2 + 100, H / 2).r, 200) << "the right part";
        EXPECT_EQ(rgb(img, W / 2, H / 2), glm::ivec3(0)) << "nothing between them";
        EXPECT_EQ(renderer->stats().draw_calls, 2) << "one draw for the parts, one for the tone map";
        EXPECT_EQ(renderer->stats().primitives, 24 + 1);
        EXPECT_TRUE(mi->mesh->surface(0).arrays.vertices.empty());
        EXPECT_TRUE(mi->mesh->surface(0).arrays.indices.empty());
        EXPECT_EQ(mi->mesh->primitive_count(), 36) << "counts and bounds outlive the arrays";
    }
}

// A surface kept packed draws what its float arrays draw: the upload packs
// float arrays to the same layout, so normals, colours and uvs must land in
// the same attributes, and a layout mistake shows as a different shading.
TEST_F(GlRender, a_packed_surface_draws_as_its_float_arrays_do) {
    SurfaceArrays floats = PrimitiveMeshes::box({1, 1, 1});
    floats.colors.clear();
    for (size_t v = 0; v < floats.vertices.size(); ++v)
        floats.colors.emplace_back(0.3f + 0.1f * float(v % 5), 0.9f - 0.1f * float(v % 7), 0.5f, 1.0f);
    SurfaceArrays packed;
    packed.indices = floats.indices;
    for (size_t v = 0; v < floats.vertices.size(); ++v)
        packed.packed.push_back(pack_vertex(floats.vertices[v], floats.normals[v], floats.uvs[v], floats.colors[v]));
    Image images[2];
    for (int k = 0; k < 2; ++k) {
        auto root = make_scene({0, 0, 3});
        auto mat = std::make_shared<StandardMaterial>();
        mat->vertex_color_as_albedo = true;
        auto* box = root->make_child<MeshInstance3D>("Box");
        box->mesh = std::make_shared<Mesh>();
        ASSERT_EQ(box->mesh->add_surface(k == 0 ? floats : packed, mat), 0);
        box->rotate({0, 1, 0}, 0.6f);
        box->rotate({1, 0, 0}, 0.4f);
        auto* sun = root->make_child<DirectionalLight3D>("Sun");
        sun->look_at({-1, -0.5f, -0.3f});
        images[k] = frame(root.get(), k == 0 ? "box_floats" : "box_packed");
    }
    EXPECT_GT(brightness(rgb(images[1], W / 2, H / 2)), 30) << "the packed box is drawn";
    int differing = 0;
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) differing += rgb(images[0], x, y) != rgb(images[1], x, y);
    EXPECT_EQ(differing, 0);
}

// A glyph atlas keeps one channel on the GPU; drawn, it must give what the
// full white-and-alpha texture gives, before and after an edit re-uploads it.
TEST_F(GlRender, a_white_coverage_texture_draws_as_its_full_texels_do) {
    Image img(64, 64, ImageFormat::RGBA8);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.set_pixel(x, y, {1, 1, 1, float((x * 4 + y) % 256) / 255.0f});
    const TextureOptions plain{TextureFilter::Linear, false, false, false};
    TextureOptions coverage = plain;
    coverage.white_coverage = true;
    auto full = std::make_shared<Texture>(img, plain);
    auto single = std::make_shared<Texture>(img, coverage);
    auto root = std::make_unique<Node>("Root");
    auto* item = root->make_child<CanvasLayer>("Hud", 1)->make_child<CanvasItem>("Quads");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first upload" : "after an edit");
        item->clear_commands();
        item->draw_rect({{0, 0}, {float(W), float(H)}}, {0.1f, 0.3f, 0.6f, 1});
        item->draw_texture_rect(full, {{10, 10}, {128, 128}}, {1, 0.8f, 0.5f, 1});
        item->draw_texture_rect(single, {{170, 10}, {128, 128}}, {1, 0.8f, 0.5f, 1});
        const Image shot = frame(root.get(), "white_coverage");
        EXPECT_NE(rgb(shot, 10 + 100, 60), rgb(shot, 5, 5)) << "the texture is drawn";
        int differing = 0;
        for (int y = 10; y < 138; ++y)
            for (int x = 10; x < 138; ++x) differing += rgb(shot, x, y) != rgb(shot, x + 160, y);
        EXPECT_EQ(differing, 0);
        for (auto* t : {full.get(), single.get()})
            t->edit([](Image& i) {
                for (int y = 20; y < 40; ++y)
                    for (int x = 0; x < 64; ++x) i.set_pixel(x, y, {1, 1, 1, 1.0f - float(x) / 63.0f});
            });
    }
}
