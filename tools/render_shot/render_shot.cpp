// Renders a showcase scene of the drawing layer (sky, sun and shadows, fog,
// glow, instanced plants, particles, a 3D label and canvas text) for a few
// frames and saves the last one as a PNG.
//   render_shot [out.png] [frames]
#include <cstdlib>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/files/user_paths.h"
#include "engine/scene/window.h"
#include "engine/render/camera_3d.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/environment.h"
#include "engine/render/label_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_material.h"

using namespace engine;

namespace {

// Makes a new material on each call, so a caller may go on changing the result, as the glowing
// capsule does, without touching other objects.
std::shared_ptr<StandardMaterial> colour(glm::vec3 c, float roughness = 0.8f) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = glm::vec4(c, 1.0f);
    m->roughness = roughness;
    return m;
}

// The returned root owns the whole tree; the raw pointers kept here are only for setting the nodes
// up. The label and the canvas text share the given font.
std::unique_ptr<Node> build_scene(const std::shared_ptr<Font>& font) {
    auto root = std::make_unique<Node>("Demo");
    auto* env_node = root->make_child<WorldEnvironment>("Environment");
    Environment& env = *env_node->environment;
    env.background = BackgroundMode::Sky;
    env.ambient_energy = 0.42f;
    env.exposure = 0.95f;
    env.white = 6.0f;
    env.adjustments_enabled = true;
    env.contrast = 1.06f;
    env.saturation = 0.94f;
    env.glow_enabled = true;
    env.glow_intensity = 0.35f;
    env.glow_bloom = 0.04f;
    // Set above 1 so that the capsule's emission of 4.0 and the fresh sparks at 3 clear it easily.
    env.glow_hdr_threshold = 1.1f;
    env.fog_enabled = true;
    env.fog_light_color = {0.7f, 0.82f, 0.95f};
    // The near objects stand about 12 m from the camera and stay clear of the fog. The far boxes
    // run from about 60 m to 97 m, so they show the fog thickening up to its end and past it.
    env.fog_begin = 30.0f;
    env.fog_end = 90.0f;
    env.fog_curve = 1.4f;
    env.fog_sky_affect = 0.0f;
    env.fog_aerial_perspective = 0.55f;

    auto* cam = root->make_child<Camera3D>("Camera");
    cam->position = {0, 4, 12};
    // Aimed after the position is set, since the direction depends on where the camera stands.
    cam->look_at({0, 1, 0});
    cam->make_current();

    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->energy = 1.05f;
    sun->look_at({-0.5f, -1.0f, -0.6f});
    sun->shadow_enabled = true;
    sun->shadow_max_distance = 60.0f;

    auto* ground = root->make_child<MeshInstance3D>("Ground");
    ground->mesh = PrimitiveMeshes::make(PrimitiveMeshes::plane({400, 400}), colour({0.25f, 0.5f, 0.2f}));
    auto* box = root->make_child<MeshInstance3D>("Box");
    box->mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({2, 2, 2}), colour({0.8f, 0.6f, 0.4f}));
    box->position = {-3, 1, 0};
    box->rotate({0, 1, 0}, 0.5f);
    auto* ball = root->make_child<MeshInstance3D>("Ball");
    ball->mesh = PrimitiveMeshes::make(PrimitiveMeshes::sphere(1, 2, 32, 16), colour({0.3f, 0.4f, 0.9f}, 0.2f));
    ball->position = {0.5f, 1, 1};
    auto* lamp = root->make_child<MeshInstance3D>("Glow");
    auto hot = colour({1, 0.5f, 0.2f});
    // Only the emission differs from a plain material; it is set here through the pointer kept for
    // that purpose.
    hot->emission = {4.0f, 1.6f, 0.5f};
    lamp->mesh = PrimitiveMeshes::make(PrimitiveMeshes::capsule(0.3f, 1.6f, 16, 8), hot);
    lamp->position = {3, 0.8f, 1};
    auto* light = root->make_child<OmniLight3D>("LampLight");
    // Stands 1 m in front of the capsule, whose radius is 0.3, so the light is outside the mesh.
    light->position = {3, 1.0f, 2};
    light->color = {1, 0.6f, 0.3f};
    light->energy = 2.0f;
    light->range = 4.0f;
    for (int i = 0; i < 6; ++i) {
        auto* far_box = root->make_child<MeshInstance3D>("Far");
        // Reuses the first box's mesh and material, so that box has to be set up before this loop.
        // Scaled by 4, the 2 m cube becomes 8 m high, and y = 4 puts it on the ground.
        far_box->mesh = box->mesh;
        far_box->position = {-30.0f + 12.0f * float(i), 4, -40.0f - 8.0f * float(i)};
        far_box->scale = glm::vec3(4.0f);
    }

    // A field of swaying grass tufts as one multimesh.
    auto grass_shader = std::make_shared<Shader>(ShaderMode::Spatial, R"(
uniform vec4 tint = vec4(0.35, 0.7, 0.25, 1.0);
void vertex() {
    float f = clamp((VERTEX.y + 0.15) / 0.9, 0.0, 1.0);
    VERTEX.x += sin(2.1 * TIME + INSTANCE_ORIGIN.x * 0.41 + INSTANCE_ORIGIN.z * 0.37) * 0.09 * f;
    NORMAL = vec3(0.0, 1.0, 0.0);
}
void fragment() {
    // Lit like the ground under it from both sides: undo the back-face flip.
    if (!FRONT_FACING) NORMAL = -NORMAL;
    ALBEDO = tint.rgb * (0.6 + 0.4 * UV.y);
    if (abs(UV.x - 0.5) > 0.45 * (1.0 - UV.y)) discard;
}
)");
    auto grass_mat = std::make_shared<ShaderMaterial>(grass_shader);
    // Both sides of a blade are drawn, which is why the shader has to deal with back faces at all.
    grass_mat->state.cull = CullMode::Disabled;
    grass_mat->state.specular = false;
    auto mm = std::make_shared<MultiMesh>();
    // The quad spans y from -0.15 to 0.75, and the shader's (y + 0.15) / 0.9 turns that into 0 at
    // the root and 1 at the tip. The root stays still and the tip sways by up to 0.09. A new quad
    // size needs new numbers in the shader.
    mm->mesh = PrimitiveMeshes::make(PrimitiveMeshes::quad({0.6f, 0.9f}, {0, 0.3f, 0}), grass_mat);
    std::vector<glm::mat4> ts;
    // A fixed seed, so that repeated runs plant the same field and their pictures can be compared.
    Rng rng(5);
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 p(float(rng.randf_range(-12, 12)), -0.15f, float(rng.randf_range(-10, 6)));
        // The turn applies first and the move second, so each tuft spins about its own root and
        // not about the middle of the scene.
        ts.push_back(glm::rotate(glm::translate(glm::mat4(1), p), float(rng.randf_range(0, 6.28)), glm::vec3(0, 1, 0)));
    }
    mm->set_instances(ts);
    auto* grass = root->make_child<MultiMeshInstance3D>("Grass0");
    grass->multimesh = mm;
    grass->cast_shadow = false;

    auto* sparks = root->make_child<CpuParticles3D>("Sparks", 9);
    sparks->position = {3, 1.8f, 1};
    sparks->amount = 200;
    // At 60 steps a second one lifetime takes 72 frames. The default 30 frames show the first half
    // second of the burst.
    sparks->lifetime = 1.2;
    sparks->direction = {0, 1, 0};
    sparks->spread_degrees = 30;
    sparks->initial_velocity_min = 2;
    sparks->initial_velocity_max = 4;
    sparks->gravity = {0, -4, 0};
    sparks->scale_curve = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    sparks->color_ramp = {{0.0f, {3, 2, 0.5f, 1}}, {1.0f, {1, 0.2f, 0.1f, 1}}};
    auto spark_mat = std::make_shared<StandardMaterial>();
    spark_mat->state.unshaded = true;
    // Lets the colour ramp reach the screen: the ramp colours the particles, and the material has
    // no colour of its own set here. Being unshaded, the sparks keep those colours whatever the
    // lights do.
    spark_mat->vertex_color_as_albedo = true;
    sparks->draw_mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({0.06f, 0.06f, 0.06f}), spark_mat);

    auto* label = root->make_child<Label3D>("Name");
    label->font = font;
    label->text = "Путник";
    label->font_size = 48;
    label->pixel_size = 0.01f;
    label->outline_size = 3;
    // Above the ball, whose top is at y = 2.
    label->position = {0.5f, 2.6f, 1};

    auto* hud = root->make_child<CanvasLayer>("Hud", 1);
    auto* bar = hud->make_child<CanvasItem>("Bar");
    bar->draw_rect({{16, 16}, {420, 44}}, {0, 0, 0, 0.5f});
    bar->draw_string(font, {28, 22}, "Здоровье: 100  Лумиварден ☀", 26, {1, 1, 1, 1}, 2.0f);
    // The bar starts at 16 and is 420 wide, so the line ends at 436 to match it, just under the
    // bar's lower edge at 60.
    bar->draw_line({16, 64}, {436, 64}, {1, 0.8f, 0.2f, 1}, 3);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "render_shot.png";
    // Text that is no number gives 0 from atoi, which is raised to 1, so at least one frame is
    // drawn before the screenshot.
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.hidden = true;
    // Window, renderer and scene are declared in the order they depend on each other, so they are
    // destroyed in reverse and the window goes last.
    std::unique_ptr<Window> window = create_sdl_window(cfg);
    if (!window) return 1;
    std::unique_ptr<Renderer> renderer = create_renderer(window.get());
    std::unique_ptr<Node> root = build_scene(Font::load_default());
    for (int i = 0; i < frames; ++i) {
        // Time comes from the frame number and not from a clock, so a slow machine gets the same
        // grass sway in frame 30 as a fast one.
        renderer->settings.fixed_time = double(i) / 60.0;
        // Steps only emitters directly under the root; one nested deeper would stand still.
        for (Node* n : root->children())
            if (auto* p = dynamic_cast<CpuParticles3D*>(n)) p->step(1.0 / 60.0);
        window->poll_events();
        renderer->render(root.get(), window->size());
        // The last frame is not swapped, which leaves it in place for save_screenshot below.
        if (i + 1 < frames) window->swap();
    }
    const RenderStats& s = renderer->stats();
    std::printf("draw calls %lld, primitives %lld, cpu %.2f ms\n", static_cast<long long>(s.draw_calls),
                static_cast<long long>(s.primitives), s.render_cpu_ms);
    return renderer->save_screenshot(out) ? 0 : 1;
}
