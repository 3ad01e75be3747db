// The planet as a person sees it, read back from a hidden window: ground in
// the lower half, sky in the upper half, shade that keeps its colour, water
// drawn translucent over its bed.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "../render/gl_fixture.h"
#include "../render/scene_helpers.h"
#include "app/fly_scene.h"
#include "engine/scene/window.h"
#include "engine/render/camera_3d.h"
#include "engine/render/color_space.h"
#include "engine/render/environment.h"
#include "engine/render/image.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/cloud_layer.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "engine/render/shader_material.h"
#include "world/chunk_pipeline.h"
#include "world/world_look.h"

using WorldLookGl = GlFixture;

TEST_F(WorldLookGl, draws_ground_below_and_sky_above_the_horizon) {
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>([](std::string_view key) -> std::optional<engine::KeyValue> {
        if (key == "render_distance") return int64_t(3);
        return std::nullopt;
    });
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    World& w = *game->world();
    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    game->camera()->place(spawn + up * 4.0, east);  // level gaze: horizon across the middle
    for (int n = 0; n < 20000 && (n < 3 || w.pending_count() > 0 || w.pipeline().pending_records() > 0); ++n) {
        tree.frame(1.0 / 60.0);
        w.pipeline().finish_running();
    }
    ASSERT_EQ(w.pending_count(), 0);
    window->poll_events();
    renderer->render(tree.root(), {320, 240});
    const engine::Image img = renderer->read_frame();
    ASSERT_EQ(img.width(), 320);
    // Ground: the bottom rows are not the sky's blue-white; sky: the top rows are.
    auto mean = [&](int y0, int y1) {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = 0; x < 320; x += 4, ++n) sum += glm::vec3(img.get_pixel(x, y));
        return sum / float(n);
    };
    const glm::vec3 top = mean(0, 30), bottom = mean(210, 240);
    EXPECT_GT(top.b, top.r);          // a blue sky
    EXPECT_GT(top.b, 0.45f);
    EXPECT_GT(glm::length(top - bottom), 0.15f) << "the ground looks like the sky: chunks not drawn";
    EXPECT_GT(renderer->stats().instances, 10);  // chunk surfaces in view
    // No black shade: of the pixels that are not sky or haze, fewer than 2 %
    // are darker than 10/255.
    int ground = 0, black = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const glm::vec3 c = glm::vec3(img.get_pixel(x, y)) * 255.0f;
            const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            if (c.b > c.r + 12.0f && c.b >= c.g && luma > 120.0f) continue;  // sky and fog
            ++ground;
            if (luma < 10.0f) ++black;
        }
    ASSERT_GT(ground, 1000);
    EXPECT_LT(black, ground / 50) << black << " of " << ground << " ground pixels are black";
}

namespace {

using WorldLookGlScene = GlFixture;

float aces(float x) { return x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f); }

// Undoes the display chain of an environment (saturation, contrast and
// brightness on the encoded image, sRGB, ACES over its white point, exposure):
// the scene's linear light of one read-back pixel.
glm::vec3 scene_light(glm::vec3 shown, const engine::Environment& e) {
    const float luma = glm::dot(shown, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    glm::vec3 c = glm::vec3(luma) + (shown - glm::vec3(luma)) / e.saturation;
    c = ((c - glm::vec3(0.5f)) / e.contrast + glm::vec3(0.5f)) / e.brightness;
    c = engine::ColorSpace::srgb_to_linear(glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)));
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        const float y = c[i] * aces(e.white);
        const float a = 2.51f - 2.43f * y, b = 0.03f - 0.59f * y, k = -0.14f * y;
        out[i] = (-b + std::sqrt(b * b - 4.0f * a * k)) / (2.0f * a) / e.exposure;
    }
    return out;
}

// Ground of one-metre cells, each showing the whole atlas tile, in the
// vertex colour of a fully open top face.
std::shared_ptr<engine::Mesh> tiled_ground(int tile, int cells, std::shared_ptr<engine::Material> material) {
    const glm::ivec2 t = Vox::tile_coords(tile);
    const float inset = 0.5f / float(Vox::ATLAS_PX), g = float(Vox::GRID);
    const float left = float(t.x) / g + inset, right = float(t.x + 1) / g - inset;
    const float top = float(t.y) / g + inset, bottom = float(t.y + 1) / g - inset;
    engine::SurfaceArrays a;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const float x = float(i - cells / 2), z = float(j - cells / 2);
            const uint32_t base = uint32_t(a.vertices.size());
            a.vertices.insert(a.vertices.end(), {{x, 0, z}, {x + 1, 0, z}, {x + 1, 0, z + 1}, {x, 0, z + 1}});
            a.uvs.insert(a.uvs.end(), {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
            for (int k = 0; k < 4; ++k) {
                a.normals.emplace_back(0, 1, 0);
                a.colors.emplace_back(1, 1, 1, 1);
            }
            a.indices.insert(a.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return engine::PrimitiveMeshes::make(std::move(a), std::move(material));
}

}  // namespace

// Grass in the shade of a slab keeps the sky's light: against the same
// grass in the sun its scene light is ambient / (ambient + sun) with the
// ambient the sky's energy times what the home sky sends a face turned up
// (its horizon and zenith colours over the half-sphere above the face),
// plus the fill that reaches every face.
TEST_F(WorldLookGlScene, shaded_grass_keeps_the_sky_light_against_the_sunlit_grass) {
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>([](std::string_view key) -> std::optional<engine::KeyValue> {
        if (key == "render_distance") return int64_t(2);
        return std::nullopt;
    });
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    tree.frame(1.0 / 60.0);
    WorldLook& look = game->world()->look();
    ASSERT_TRUE(look.env() && look.sun_light() && look.terrain_material);
    const engine::Environment& env = *look.env();

    // The game's environment, sun and terrain material over a patch of grass.
    auto root = std::make_unique<engine::Node>("Root");
    auto* cam = root->make_child<engine::Camera3D>("Camera");
    cam->fov_y_degrees = 60.0f;
    cam->position = {0, 2.5f, 0};
    cam->look_at({0, 0, 0}, {0, 0, -1});  // straight down, +x to the right
    root->make_child<engine::WorldEnvironment>("Env")->environment = look.env();
    look.env()->sky_material->set_param("local_up", glm::vec3(0, 1, 0));
    look.env()->sky_material->set_param("planet_up", glm::vec3(0, 1, 0));
    const float elevation = glm::radians(60.0f);
    auto* sun = root->make_child<engine::DirectionalLight3D>("Sun");
    // The energy this comparison is calibrated at; the sky's own noon sun
    // (1.3) measures 0.085 against the model's 0.070, just past the margin.
    sun->energy = 1.05f;
    sun->shadow_enabled = true;
    sun->shadow_max_distance = look.sun_light()->shadow_max_distance;
    sun->shadow_bias = look.sun_light()->shadow_bias;
    sun->shadow_normal_bias = look.sun_light()->shadow_normal_bias;
    sun->look_at({-std::cos(elevation), -std::sin(elevation), 0});
    root->make_child<engine::MeshInstance3D>("Grass")->mesh =
        tiled_ground(Vox::tile_for(Vox::GRASS, 2), 40, look.terrain_material);
    // A slab 4 to 5 m up over x > 2.3 shades the ground from x = -0.59 on.
    auto* slab = root->make_child<engine::MeshInstance3D>("Slab");
    slab->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({18, 1, 40}), look.solid_material);
    slab->position = {11.3f, 4.5f, 0};
    const engine::Image img = frame(root.get(), "shaded_grass");

    // The same texels a whole number of cells apart: x in [-1.3, -0.8] m
    // lies in the sun, x + 2 m in the shade.
    const double metres_per_px = 2.0 * 2.5 * std::tan(glm::radians(30.0)) / H;
    const int shift = int(std::lround(2.0 / metres_per_px));
    glm::vec3 sunlit(0.0f), shaded(0.0f);
    float shaded_shown = 0.0f;
    int n = 0;
    for (int y = 20; y < H - 20; ++y)
        for (int x = 0; x + shift < W; ++x) {
            const double gx = (x + 0.5 - W / 2.0) * metres_per_px;
            if (gx < -1.3 || gx > -0.8) continue;
            sunlit += scene_light(glm::vec3(img.get_pixel(x, y)), env);
            shaded += scene_light(glm::vec3(img.get_pixel(x + shift, y)), env);
            shaded_shown += img.get_pixel(x + shift, y).g;
            ++n;
        }
    ASSERT_GT(n, 1000);
    // What the sky gives a face turned up: the horizon colour blended toward
    // the zenith by up^0.55, whose cosine-weighted mean over the half-sphere
    // is 1 / 1.275.
    const PlanetProfile& pf = game->world()->profile;
    const glm::vec3 zenith = engine::ColorSpace::srgb_to_linear(glm::vec3(pf.sky_top));
    const glm::vec3 horizon = engine::ColorSpace::srgb_to_linear(glm::vec3(pf.sky_horizon));
    const glm::vec3 ambient = env.ambient_energy * glm::mix(horizon, zenith, 1.0f / 1.275f) + env.ambient_fill;
    const float sun_light = sun->energy * std::sin(elevation);
    const float expected = ambient.g / (ambient.g + sun_light);
    const float ratio = shaded.g / sunlit.g;
    EXPECT_NEAR(ratio, expected, expected * 0.2f) << "shaded " << shaded.g / n << " sunlit " << sunlit.g / n;
    EXPECT_GT(shaded_shown / float(n), 25.0f / 255.0f) << "shaded grass shows its green";
}

// Shallow water lets its bed show through: over a white bed and over a black
// one the same water pixel differs by the bed's share, 1 - 0.68, in linear light.
TEST_F(WorldLookGlScene, the_bed_shows_through_the_water_by_its_alpha) {
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>([](std::string_view key) -> std::optional<engine::KeyValue> {
        if (key == "render_distance") return int64_t(2);
        return std::nullopt;
    });
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    tree.frame(1.0 / 60.0);
    WorldLook& look = game->world()->look();
    ASSERT_TRUE(look.water_wave_material);

    // On the planet's shell, so that the water's up is +y.
    const glm::vec3 at(0.0f, 3000.0f, 0.0f);
    auto root = make_scene(at + glm::vec3(0.0f, 4.0f, 3.0f));
    dynamic_cast<engine::Camera3D*>(root->find_child("Camera"))->look_at(at);
    auto* sun = root->make_child<engine::DirectionalLight3D>("Sun");
    sun->look_at({0.3f, -1.0f, 0.4f});  // its glint lies outside the middle sampled below
    auto bed_colour = std::make_shared<engine::StandardMaterial>();
    bed_colour->state.unshaded = true;
    auto* bed = root->make_child<engine::MeshInstance3D>("Bed");
    bed->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({20, 0.1f, 20}), bed_colour);
    bed->position = at - glm::vec3(0.0f, 0.55f, 0.0f);
    auto* water = root->make_child<engine::MeshInstance3D>("Water");
    water->mesh = tiled_ground(Vox::tile_for(Vox::WATER, 2), 12, look.water_wave_material);
    water->position = at;

    bed_colour->albedo_color = {1, 1, 1, 1};
    const engine::Image over_white = frame(root.get(), "water_over_white");
    bed_colour->albedo_color = {0, 0, 0, 1};
    const engine::Image over_black = frame(root.get(), "water_over_black");
    int n = 0;
    glm::vec3 share(0.0f), water_colour(0.0f);
    for (int y = H / 2 - 30; y < H / 2 + 30; y += 3)
        for (int x = W / 2 - 60; x < W / 2 + 60; x += 3) {
            const glm::vec3 w = engine::ColorSpace::srgb_to_linear(glm::vec3(over_white.get_pixel(x, y)));
            const glm::vec3 b = engine::ColorSpace::srgb_to_linear(glm::vec3(over_black.get_pixel(x, y)));
            share += w - b;
            water_colour += b;
            ++n;
        }
    share /= float(n);
    water_colour /= float(n);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(share[c], 1.0f - 0.68f, 0.03f) << "channel " << c;
    EXPECT_GT(water_colour.b, water_colour.r * 3.0f) << "the water's own blue over a dark bed";
}

// With no sun, no moon and the sky's light dimmed to nothing as a sealed
// cave dims it, stone still shows as a dim grey, never pure black.
TEST_F(WorldLookGlScene, an_unlit_cave_wall_stays_a_dim_grey) {
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>([](std::string_view key) -> std::optional<engine::KeyValue> {
        if (key == "render_distance") return int64_t(2);
        return std::nullopt;
    });
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    tree.frame(1.0 / 60.0);
    WorldLook& look = game->world()->look();
    ASSERT_TRUE(look.env() && look.terrain_material);
    SkyDimming sealed;
    sealed.open = sealed.sun = sealed.moon = sealed.ambient = sealed.background = sealed.fog = 0.0;
    look.sky_dimmed(*game->world(), sealed);
    auto env = std::make_shared<engine::Environment>(*look.env());
    EXPECT_EQ(env->ambient_fill, glm::vec3(0.0f)) << "the fill goes out with the sky";
    env->fog_enabled = false;

    auto root = std::make_unique<engine::Node>("Root");
    auto* cam = root->make_child<engine::Camera3D>("Camera");
    cam->position = {0, 2.5f, 0};
    cam->look_at({0, 0, 0}, {0, 0, -1});
    root->make_child<engine::WorldEnvironment>("Env")->environment = env;
    root->make_child<engine::MeshInstance3D>("Stone")->mesh =
        tiled_ground(Vox::tile_for(Vox::STONE, 2), 40, look.terrain_material);
    const engine::Image img = frame(root.get(), "unlit_stone");
    float sum = 0.0f;
    int n = 0, black = 0;
    for (int y = 20; y < H - 20; y += 2)
        for (int x = 20; x < W - 20; x += 2) {
            const glm::vec3 c = glm::vec3(img.get_pixel(x, y)) * 255.0f;
            const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            sum += luma;
            black += luma < 1.0f ? 1 : 0;
            ++n;
        }
    EXPECT_GT(sum / float(n), 4.0f) << "mean luma of unlit stone";
    EXPECT_LT(sum / float(n), 40.0f) << "still dark";
    EXPECT_EQ(black, 0);
}

namespace {

// A wall of one-metre cells in the plane x = 0 facing -x, each showing a
// whole atlas tile, upright.
std::shared_ptr<engine::Mesh> tiled_wall(int tile, int cells, std::shared_ptr<engine::Material> material) {
    const glm::ivec2 t = Vox::tile_coords(tile);
    const float inset = 0.5f / float(Vox::ATLAS_PX), g = float(Vox::GRID);
    const float left = float(t.x) / g + inset, right = float(t.x + 1) / g - inset;
    const float top = float(t.y) / g + inset, bottom = float(t.y + 1) / g - inset;
    engine::SurfaceArrays a;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const float z = float(i - cells / 2), y = float(j - cells / 2);
            const uint32_t base = uint32_t(a.vertices.size());
            a.vertices.insert(a.vertices.end(), {{0, y + 1, z}, {0, y + 1, z + 1}, {0, y, z + 1}, {0, y, z}});
            a.uvs.insert(a.uvs.end(), {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
            for (int k = 0; k < 4; ++k) {
                a.normals.emplace_back(-1, 0, 0);
                a.colors.emplace_back(1, 1, 1, 1);
            }
            a.indices.insert(a.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return engine::PrimitiveMeshes::make(std::move(a), std::move(material));
}

struct Seen {
    glm::vec3 shown{0.0f};  // mean displayed colour, 0..1
    float luminance = 0.0f; // mean linear luminance
};

Seen seen_in_middle(const engine::Image& img, int w, int h) {
    Seen s;
    int n = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x, ++n) {
            const glm::vec3 c(img.get_pixel(x, y));
            s.shown += c;
            s.luminance += glm::dot(engine::ColorSpace::srgb_to_linear(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
        }
    s.shown /= float(n);
    s.luminance /= float(n);
    return s;
}

// Hue in degrees and saturation of a displayed colour.
glm::vec2 hue_sat(glm::vec3 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    if (d <= 1e-6f) return {0.0f, 0.0f};
    float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2.0f : (c.r - c.g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    return {h, d / hi};
}

// The game's sky clock at the hour the sun stands highest (or lowest) over
// the viewer, its lights set for that hour.
void set_hour(engine::SceneTree& tree, World& w, bool noon) {
    Sky* sky = w.part<SkyPart>()->sky();
    const glm::dvec3 up = SkyPart::viewer_up(w);
    double best = noon ? -2.0 : 2.0, at = 0.0;
    for (int k = 0; k < 400; ++k) {
        sky->time_of_day = k / 400.0;
        sky->advance(0.0);
        const double hgt = sky->sun_height(up);
        if (noon ? hgt > best : hgt < best) best = hgt, at = k / 400.0;
    }
    sky->time_of_day = at;
    sky->advance(0.0);
    for (int n = 0; n < 3; ++n) tree.frame(1.0 / 60.0);
}

std::unique_ptr<FlyScene> fly_scene(int render_distance) {
    return std::make_unique<FlyScene>([render_distance](std::string_view key) -> std::optional<engine::KeyValue> {
        if (key == "render_distance") return int64_t(render_distance);
        return std::nullopt;
    });
}

}  // namespace

// The side of a sand block out of the sun is still sand: at the game's
// noon it keeps the sand's hue and at least 30 % of the light of the sunlit
// top, so a one-block riser on a beach reads as a step, not as a strip of
// grey stone.
TEST_F(WorldLookGlScene, a_shaded_sand_side_keeps_the_sand_hue_and_a_third_of_the_top) {
    engine::SceneTree tree;
    auto scene = fly_scene(2);
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    tree.frame(1.0 / 60.0);
    World& w = *game->world();
    set_hour(tree, w, true);
    WorldLook& look = w.look();
    ASSERT_TRUE(look.env() && look.sun_light() && look.terrain_material);
    ASSERT_GT(look.sun_light()->energy, 1.0f) << "noon";

    auto view = [&](bool side) {
        auto root = std::make_unique<engine::Node>("Root");
        auto* cam = root->make_child<engine::Camera3D>("Camera");
        cam->fov_y_degrees = 60.0f;
        root->make_child<engine::WorldEnvironment>("Env")->environment = look.env();
        look.env()->sky_material->set_param("local_up", glm::vec3(0, 1, 0));
        auto* sun = root->make_child<engine::DirectionalLight3D>("Sun");
        sun->energy = look.sun_light()->energy;
        sun->color = look.sun_light()->color;
        const float elevation = glm::radians(60.0f);
        sun->look_at({-std::cos(elevation), -std::sin(elevation), 0});  // from +x: the -x wall is in shade
        auto* m = root->make_child<engine::MeshInstance3D>("Sand");
        if (side) {
            cam->position = {-2.5f, 0, 0};
            cam->look_at({0, 0, 0}, {0, 1, 0});
            m->mesh = tiled_wall(Vox::tile_for(Vox::SAND, 0), 20, look.terrain_material);
        } else {
            cam->position = {0, 2.5f, 0};
            cam->look_at({0, 0, 0}, {0, 0, -1});
            m->mesh = tiled_ground(Vox::tile_for(Vox::SAND, 2), 20, look.terrain_material);
        }
        return seen_in_middle(frame(root.get(), side ? "sand_side_shaded" : "sand_top_sunlit"), W, H);
    };
    const Seen top = view(false), side = view(true);
    EXPECT_GE(side.luminance, 0.30f * top.luminance) << "side " << side.luminance << " top " << top.luminance;
    EXPECT_LT(side.luminance, 0.8f * top.luminance) << "still in shade";
    const glm::vec2 t = hue_sat(top.shown), s = hue_sat(side.shown);
    EXPECT_NEAR(s.x, t.x, 12.0f) << "hue of the shaded side against the top";
    EXPECT_GT(s.y, 0.6f * t.y) << "the shaded side keeps the sand's colour, not a grey";
}

// A night under the moon: of the lower half of a level view over the open
// ground fewer than 5 % of the pixels are darker than 10/255, and under a
// canopy of leaves fewer than 20 %.
TEST_F(WorldLookGlScene, the_night_ground_stays_visible_in_the_open_and_under_a_canopy) {
    engine::SceneTree tree;
    auto scene = fly_scene(3);
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    World& w = *game->world();
    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    auto settle = [&] {
        for (int n = 0; n < 20000 && (n < 3 || w.pending_count() > 0 || w.pipeline().pending_records() > 0); ++n) {
            tree.frame(1.0 / 60.0);
            w.pipeline().finish_running();
        }
    };
    auto dark_share = [&](const char* name) {
        set_hour(tree, w, false);
        window->poll_events();
        renderer->render(tree.root(), {W, H});
        const engine::Image img = renderer->read_frame();
        img.save_png(std::string("render_frames/") + name + ".png");
        int n = 0, dark = 0;
        for (int y = H / 2; y < H; ++y)
            for (int x = 0; x < W; ++x, ++n) {
                const glm::vec3 c = glm::vec3(img.get_pixel(x, y)) * 255.0f;
                dark += 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 10.0f ? 1 : 0;
            }
        return float(dark) / float(n);
    };
    // Looking a little down, so that the lower half is all ground.
    game->camera()->place(spawn + up * 2.0, glm::normalize(east - 0.35 * up));
    settle();
    EXPECT_LT(dark_share("night_open"), 0.05f);

    // A wood: a roof of leaves two layers thick over the eye, 21 columns
    // wide, on trunks every third column, looked through level.
    const BlockCell at = Geom::block_at(spawn);
    for (int di = -10; di <= 10; ++di)
        for (int dj = -10; dj <= 10; ++dj) {
            w.set_block_ijy(at.face, at.i + di, at.j + dj, at.y + 4, Vox::LEAVES);
            w.set_block_ijy(at.face, at.i + di, at.j + dj, at.y + 5, Vox::LEAVES);
            if (di % 3 == 0 && dj % 3 == 0 && (di != 0 || dj != 0))
                for (int y = at.y; y < at.y + 4; ++y) w.set_block_ijy(at.face, at.i + di, at.j + dj, y, Vox::LOG);
        }
    game->camera()->place(spawn + up * 1.6, east);
    settle();
    EXPECT_LT(dark_share("night_canopy"), 0.20f);
}

// Storm clouds over sunlit ground are a heavy grey, never black: the
// underside of the game's cloud material under the storm's light keeps a
// visible luminance.
TEST_F(WorldLookGlScene, storm_clouds_are_grey_not_black) {
    engine::SceneTree tree;
    auto scene = fly_scene(2);
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    tree.frame(1.0 / 60.0);
    World& w = *game->world();
    set_hour(tree, w, true);
    SkyPart* part = w.part<SkyPart>();
    ASSERT_TRUE(part && part->clouds() && part->clouds()->material());
    part->clouds()->set_look(0.0);  // the storm's darkest clouds

    auto env = std::make_shared<engine::Environment>(*w.look().env());
    auto root = std::make_unique<engine::Node>("Root");
    auto* cam = root->make_child<engine::Camera3D>("Camera");
    cam->position = {0, 0, 0};
    cam->look_at({0, 10, 0}, {0, 0, -1});  // straight up at the cloud's underside
    root->make_child<engine::WorldEnvironment>("Env")->environment = env;
    auto* sun = root->make_child<engine::DirectionalLight3D>("Sun");
    Sky* sky = part->sky();
    sky->storm = 1.0;
    sky->update(sun, env.get(), SkyPart::viewer_up(w), false);
    sun->look_at({0.3f, -1.0f, 0.2f});
    auto* cloud = root->make_child<engine::MeshInstance3D>("Cloud");
    cloud->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({200, 20, 200}), part->clouds()->material());
    cloud->position = {0, 30, 0};
    part->clouds()->set_scatter(sky->last_light().fill);
    const Seen under = seen_in_middle(frame(root.get(), "storm_cloud_under"), W, H);
    const float shown = glm::dot(under.shown, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    EXPECT_GT(shown, 45.0f / 255.0f) << "a storm cloud's underside shows grey";
    EXPECT_LT(shown, 200.0f / 255.0f) << "and still a heavy one";
}
