// BM_RenderSubmitNullSpawnView: what the frame of a new game's first view asks
// the renderer to draw — every World part, as in the game, streamed in around
// the spawn, seen level from the hero's eye — walked, culled and sorted with
// no GPU. Counters: draws (the view's and the shadow cascades', as the GL
// backend issues them), the view's and the cascades' shares, shadow casters,
// triangles and the nodes walked. The hero, its props and the HUD come on top in the game.
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_tree.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

namespace {

void BM_RenderSubmitNullSpawnView(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>();  // every World part, as in the game
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    World* world = game->world();
    const glm::dvec3 spawn = world->get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    game->camera()->place(spawn + up * 1.6, east);
    for (int n = 0; n < 20000 && (n < 60 || world->pending_count() > 0 || world->pipeline().pending_records() > 0); ++n) {
        tree.frame(1.0 / 60.0);
        world->pipeline().finish_running();
    }
    engine::NullRenderer r;
    // The first frame joins the chunk batches the streaming left to join; the
    // loop times the settled frame of a player standing still.
    r.render(tree.root(), {1280, 720});
    for (auto _ : state) {
        r.render(tree.root(), {1280, 720});
        benchmark::DoNotOptimize(r.stats().draw_calls);
    }
    state.counters["draws"] = double(r.stats().draw_calls);  // the view's and the shadow cascades', as GL draws
    state.counters["view_draws"] = double(r.stats().draw_calls - r.stats().shadow_draws);
    state.counters["shadow_draws"] = double(r.stats().shadow_draws);
    state.counters["shadow_casters"] = double(r.last_packet().shadow_casters.size());
    state.counters["triangles"] = double(r.stats().primitives);
    state.counters["nodes"] = double(r.stats().nodes);
}
BENCHMARK(BM_RenderSubmitNullSpawnView)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
