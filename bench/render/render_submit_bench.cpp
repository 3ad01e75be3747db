// CPU cost of one frame's submission: 300 chunk meshes and 50 multimeshes of
// 200 plants, walked, culled, sorted and (with a GL context) issued.
// BM_RenderSubmitNull: our side of it, chunk-sized meshes, no GPU.
// BM_RenderSubmit: the same scene through GL. Mesa's software rasteriser
// shades vertices on the calling thread, which would count GPU work as
// submission; so here every chunk is a single quad and the target tiny, and
// what remains is the per-draw cost of state, uniforms and draw calls.
// Arg: 1 with the sun's shadow map pass, 0 without.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/window.h"
#include "engine/render/camera_3d.h"
#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "engine/render/null_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/shader_material.h"

using namespace engine;

namespace {

// A chunk-like mesh: a cells x cells grid with some relief (16: about 1.5 k
// triangles), vertex colours and uvs.
std::shared_ptr<Mesh> chunk_mesh(std::shared_ptr<Material> mat, int cells) {
    SurfaceArrays a;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            a.vertices.emplace_back(float(i * 16 / cells) - 8.0f, float((i * 7 + j * 3) % 5) * 0.2f, float(j * 16 / cells) - 8.0f);
            a.normals.emplace_back(0, 1, 0);
            a.uvs.emplace_back(float(i) / float(cells), float(j) / float(cells));
            a.colors.emplace_back(0.5f, 0.8f, 0.4f, 1.0f);
        }
    const uint32_t row = uint32_t(cells) + 1;
    for (uint32_t j = 0; j < uint32_t(cells); ++j)
        for (uint32_t i = 0; i < uint32_t(cells); ++i) {
            const uint32_t v = j * row + i;
            for (int rep = 0; rep < 3; ++rep) a.indices.insert(a.indices.end(), {v, v + row, v + 1, v + 1, v + row, v + row + 1});
        }
    return PrimitiveMeshes::make(std::move(a), std::move(mat));
}

std::unique_ptr<Node> build_world(bool shadows, int cells) {
    auto root = std::make_unique<Node>("Root");
    auto* cam = root->make_child<Camera3D>("Camera");
    cam->position = {0, 30, 0};
    cam->look_at({0, 0, -60});
    cam->far_m = 400;
    auto* env = root->make_child<WorldEnvironment>("Env");
    env->environment->fog_enabled = true;
    env->environment->glow_enabled = true;
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({-0.3f, -1, -0.2f});
    sun->shadow_enabled = shadows;
    auto terrain = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(ShaderMode::Spatial, R"(
uniform sampler2D atlas;
uniform float wind = 1.0;
void vertex() { if (COLOR.a < 0.5) VERTEX.x += sin(TIME) * 0.04 * wind; }
void fragment() { ALBEDO = texture(atlas, UV).rgb * COLOR.rgb; }
)"));
    terrain->set_param("atlas", std::make_shared<Texture>(Image(64, 64, ImageFormat::RGBA8)));
    for (int i = 0; i < 300; ++i) {
        auto* chunk = root->make_child<MeshInstance3D>("Chunk");
        chunk->mesh = chunk_mesh(terrain, cells);
        chunk->position = {float(i % 20) * 16.0f - 160.0f, 0, -float(i / 20) * 16.0f};
    }
    auto grass_mat = std::make_shared<StandardMaterial>();
    grass_mat->state.transparency = Transparency::AlphaScissor;
    grass_mat->state.cull = CullMode::Disabled;
    auto grass = PrimitiveMeshes::make(PrimitiveMeshes::quad({1.9f, 0.9f}), grass_mat);
    for (int k = 0; k < 50; ++k) {
        auto mm = std::make_shared<MultiMesh>();
        mm->mesh = grass;
        std::vector<glm::mat4> ts;
        for (int n = 0; n < 200; ++n)
            ts.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(float(n % 16) - 8.0f, 0.3f, float(n / 16) - 8.0f)));
        mm->set_instances(std::move(ts));
        auto* node = root->make_child<MultiMeshInstance3D>("Grass");
        node->multimesh = mm;
        node->cast_shadow = false;
        node->position = {float(k % 10) * 16.0f - 80.0f, 0, -float(k / 10) * 16.0f};
    }
    return root;
}

void BM_RenderSubmitNull(benchmark::State& state) {
    auto root = build_world(true, 16);
    NullRenderer r;
    for (auto _ : state) {
        r.render(root.get(), {1280, 720});
        benchmark::DoNotOptimize(r.stats().draw_calls);
    }
    state.counters["draws"] = double(r.stats().draw_calls);
}
BENCHMARK(BM_RenderSubmitNull)->Unit(benchmark::kMicrosecond);

void BM_RenderSubmit(benchmark::State& state) {
    WindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.vsync = false;
    cfg.hidden = true;
    std::unique_ptr<Window> window = create_sdl_window(cfg);
    if (!window) {
        state.SkipWithError("no display with OpenGL 3.3");
        return;
    }
    std::unique_ptr<Renderer> r = create_renderer(window.get());
    // Tiny target: keep the software rasteriser's share of the wall time small.
    r->settings.render_scale = 0.1f;
    auto root = build_world(state.range(0) != 0, 1);
    // Uploads, and the software driver's shader compiles for each new state,
    // happen in the first frames: keep them out of the timing.
    for (int i = 0; i < 30; ++i) {
        r->render(root.get(), {64, 36});
        window->swap();
    }
    for (auto _ : state) {
        r->render(root.get(), {64, 36});
        state.PauseTiming();
        window->swap();
        state.ResumeTiming();
    }
    state.counters["draws"] = double(r->stats().draw_calls);
    state.counters["cpu_ms"] = r->stats().render_cpu_ms;
}
BENCHMARK(BM_RenderSubmit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
